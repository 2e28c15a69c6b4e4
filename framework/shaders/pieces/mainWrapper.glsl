// The main program's own main: places the effect (renamed fxMainVex) on the
// displaced coordinate fxUV, then adds the framework's studio lighting and motion
// reveal on top of its result. Switched by the defines of the framework header so
// that an effect pays only for what it uses.
#if FX_GENERIC_INERTIA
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
#endif

void main()
{
    vec2 uv0 = i_uv / maxUV;
    fxUV = i_uv;
    fxUV0 = i_uv;  // stays undisplaced, for screen-fixed overlays

#if FX_GENERIC_INERTIA
    if (Inertia > 0.0) {
        vec2 Dm = vec2(0.0);
        bool moves = true;
        if (fxInertiaPre > 0.5) {
            // Large outputs: the framework has low-passed the displacement once
            // per field texel already.
            Dm = texture(inertiaField, clamp(uv0, 0.0, 1.0)).rg;
        } else {
            // The same golden-angle disc, per pixel, but not where the inertia reach
            // shows that it would fade to nothing below. The disc is the body of a
            // loop of one round or none: a rasteriser that runs neighbouring pixels
            // in lockstep leaves a loop as soon as none of them wants another round,
            // where it would run both sides of a branch.
            moves = !fxInertiaStill(uv0);
            for (int r = 0; r < (moves ? 1 : 0); ++r) {
                float aspYX = resolution.y / max(resolution.x, 1.0);
                vec2 sum = kInertiaDiscCentreWeight * fxDiscDisplacement(uv0);
                for (int k = 1; k <= kInertiaDiscTaps; ++k) {
                    sum += fxDiscDisplacement(uv0 + inertiaDiscTap(k, aspYX));
                }
                Dm = sum / kInertiaDiscTotalWeight;
            }
        }
        if (moves) {
            float dl = length(Dm);
            if (dl > 0.02) Dm *= 0.02 / dl;
            // Fade tiny displacements out so the picture does not shimmer at rest.
            Dm *= smoothstep(0.0015, 0.005, dl);
            fxUV = i_uv - Dm * Inertia * maxUV;
        }
    }
#endif

    fxMainVex();

#if FX_MAKE_3D
    if (Studio_3D > 0.001) {
        fragColor = make3DPM(fragColor, uv0, 0.9 * Studio_3D, 0.6 * Studio_3D, 0.7 * Studio_3D);
    }
#endif

#if FX_MOTION_REVEAL
    if (Motion_Mode > 0.5 && Motion > 0.001) {
        // revealField lives in the input texture's own coordinates, like the input.
        float mv = smoothstep(0.02, 0.5, texture(revealField, i_uv).r);
        fragColor = mix(srcPM(uv0), fragColor, mix(1.0, mv, Motion));
    }
#endif
}
