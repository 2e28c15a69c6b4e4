// The inertia disc of smaller renders, shared word for word by the main program and
// the disc pass, so that the two compute the same bits: reading it in one place or
// the other never changes a pixel. Needs the main program's frame values
// (mainUniforms.glsl) and its physField, inertiaReach and inertiaDisplacement
// samplers.

// Whether no displacement the inertia disc can read at frame position p gets past
// its fade (0.0015, below which it comes out as exactly none), by the inertia
// reach's cell of p: the cells hold the largest displacement within the disc's
// reach, and 0.0014 leaves room for their 16-bit rounding. False without the reach.
const int kInertiaReachCell = 8;
// inertiaD(p) read from the displacement's own RG16F copy: the same half floats,
// filtered alike, for less work per read.
vec2 fxDiscDisplacement(vec2 p) { return textureLod(inertiaDisplacement, clamp(p, 0.0, 1.0), 0.0).rg; }
bool fxInertiaStill(vec2 p) {
    if (fxInertiaReach < 0.5) return false;
    ivec2 cells = textureSize(inertiaReach, 0);
    ivec2 cell = ivec2(clamp(p, 0.0, 1.0) * vec2(textureSize(physField, 0))) / kInertiaReachCell;
    return texelFetch(inertiaReach, clamp(cell, ivec2(0), cells - 1), 0).r < 0.0014;
}

// The golden-angle disc of the displacement around frame position p (uv0).
vec2 fxInertiaDiscAt(vec2 p) {
    float aspYX = resolution.y / max(resolution.x, 1.0);
    vec2 sum = kInertiaDiscCentreWeight * fxDiscDisplacement(p);
    for (int k = 1; k <= kInertiaDiscTaps; ++k) {
        sum += fxDiscDisplacement(p + inertiaDiscTap(k, aspYX));
    }
    return sum / kInertiaDiscTotalWeight;
}
