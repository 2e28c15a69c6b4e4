// ---------------------------------------------------------------- Orvane common
// The library every look is written with. It sits between the framework header
// and the look's own text, so everything here is in scope for the look and for
// the wrapper main that runs after it.
//
// Positions handed to these functions are frame positions: 0..1 over the visible
// image, (0, 0) at the bottom-left. Every accessor keeps its read inside the
// picture's own texels, so reads beyond the frame repeat the frame's edge instead of
// picking up the unused margin of a larger hardware texture (which a host may fill
// with an earlier, larger clip).

#define PI 3.14159265359
#define TAU 6.28318530718

// Set by the frame pipeline for every draw of the main program, and declared by the
// framework header before this library. The samplers are generated from the one
// table of their texture units (framework/MainPassUnits.h): maskField (r mask, g soft
// blur, b wide blur, a luma), motionField (r motion history, g raw motion, b luma),
// physField (rg body velocity uv/s, ba spring displacement uv), and the input. The
// frame values are one block (framework/shaders/pieces/mainUniforms.glsl): maxUV
// (visible part of the input texture), inputRect (its texels' centres, half a texel
// in), fieldTexel (the unit of field-based sizes, see below), resolution (the size
// drawn at) and beatClock (host bars elapsed, fractional).

float luma(vec3 c) { return dot(c, kLuma); }  // kLuma: library/formulas.glsl

// ---- input picture

// The input as stored: premultiplied.
vec4 srcPM(vec2 p) { return texture(inputTexture, clamp(p * maxUV, inputRect.xy, inputRect.zw)); }

// The same read at the input's first level, for reads that only some pixels take
// (inside a branch or a loop with a per-pixel count), where implicit derivatives
// are undefined. The input has that one level (the host's frame, or the
// stabilised copy), so both reads give the same value.
vec4 srcPMLod(vec2 p) { return textureLod(inputTexture, clamp(p * maxUV, inputRect.xy, inputRect.zw), 0.0); }

// Straight colour; a transparent texel has no colour to recover, so it is black.
vec3 straightRGB(vec4 c) { return c.a > 1e-4 ? c.rgb / c.a : vec3(0.0); }
vec3 srcRGB(vec2 p) { return straightRGB(srcPM(p)); }
vec3 srcRGBLod(vec2 p) { return straightRGB(srcPMLod(p)); }

// The person mask at full resolution: the same per-tap rule the mask field is
// built with, so crisp edges drawn from it line up with the field.
float maskAt(vec2 p) {
    vec4 c = srcPM(p);
    if (Scope < 0.5) return 1.0;  // "Full Frame": the whole picture is the person
    int m = int(Mask_Source + 0.5);
    if (m == 1) {
        // A transparent texel never counts, whatever colour it carries.
        vec3 s = c.a > 1e-4 ? c.rgb / c.a : vec3(0.0);
        float keyed = smoothstep(Luma_Key - 0.04, Luma_Key + 0.04, luma(s));
        return c.a >= 1e-4 ? keyed : 0.0;
    }
    if (m == 2) return 1.0;
    return c.a;
}

// ---- analysis fields
//
// fieldTexel is one texel of the field a 480-texel long side gives the frame: the
// unit every size stated in field texels is measured in, so such a size stays the
// same share of the picture on any frame. On frames smaller than that the field
// itself is coarser and such sizes fall between its texels; the reads filter.
//
// The fields are the framework's own targets, with a single level: the explicit
// level 0 is what an implicit lookup returns, and it stays defined where only some
// pixels read (inside a branch or a loop with a per-pixel count).

vec4 field(vec2 p) { return textureLod(maskField, clamp(p, 0.0, 1.0), 0.0); }

// The four field reads at p + ex, p - ex, p + ey and p - ey, in that order, or
// zeros where `need` is false. The reads are the rounds of a loop whose count is
// zero where they are not needed: a rasteriser that runs both sides of every branch
// for a batch of pixels (Mesa's llvmpipe does) still leaves a loop as soon as no
// pixel of the batch wants another round, so the pixels that skip the reads save
// them there too. A constant `need` unrolls to the four plain reads.
void fieldCross(vec2 p, vec2 ex, vec2 ey, bool need, out vec4 r, out vec4 l, out vec4 u, out vec4 d) {
    r = vec4(0.0);
    l = vec4(0.0);
    u = vec4(0.0);
    d = vec4(0.0);
    int reads = need ? 4 : 0;
    for (int k = 0; k < reads; ++k) {
        vec2 o = k < 2 ? ex : ey;
        vec4 v = field((k & 1) == 0 ? p + o : p - o);
        if (k == 0) r = v;
        else if (k == 1) l = v;
        else if (k == 2) u = v;
        else d = v;
    }
}

// Central differences over +-1.5 texels, per uv. The mask rises towards the body,
// so the gradient points inside. The floor on the step only matters when the
// field size was never set; it keeps the result finite.
vec2 _gradFrom(vec4 r, vec4 l, vec4 u, vec4 d, vec2 e, int ch) {
    vec4 dx = r - l;
    vec4 dy = u - d;
    return vec2(dx[ch], dy[ch]) / max(2.0 * e, vec2(1e-6));
}

vec2 fieldGrad(vec2 p, int ch) {
    vec2 e = 1.5 * fieldTexel;
    vec4 r, l, u, d;
    fieldCross(p, vec2(e.x, 0.0), vec2(0.0, e.y), true, r, l, u, d);
    return _gradFrom(r, l, u, d, e, ch);
}

vec4 motionAt(vec2 p) { return textureLod(motionField, clamp(p, 0.0, 1.0), 0.0); }

// ---- P space: x stretched by the aspect so one unit is the frame height

float ASPECT() { return resolution.x / max(resolution.y, 1.0); }
float PX() { return 1.0 / max(resolution.y, 1.0); }
vec2 toP(vec2 uv) { return vec2(uv.x * ASPECT(), uv.y); }
vec2 toUV(vec2 P) { return vec2(P.x / ASPECT(), P.y); }

// Counter-clockwise; GLSL matrices are built column by column.
mat2 rot2(float a) {
    float c = cos(a), s = sin(a);
    return mat2(c, s, -s, c);
}

// ---- hashes and noise: stateless, so every random value is reproducible

float hash11(float p) {
    p = fract(p * 0.1031);
    p *= p + 33.33;
    p *= p + p;
    return fract(p);
}

float hash21(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

vec2 hash22(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * vec3(0.1031, 0.1030, 0.0973));
    q += dot(q, q.yzx + 33.33);
    return fract(vec2((q.x + q.y) * q.z, (q.x + q.z) * q.y));
}

vec3 hash32(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * vec3(0.1031, 0.1030, 0.0973));
    q += dot(q, q.yxz + 33.33);
    return fract(vec3((q.x + q.y) * q.z, (q.x + q.z) * q.y, (q.y + q.z) * q.x));
}

// Value noise on a unit lattice; at a lattice point it is that point's hash.
float vnoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    float a = hash21(i);
    float b = hash21(i + vec2(1.0, 0.0));
    float c = hash21(i + vec2(0.0, 1.0));
    float d = hash21(i + vec2(1.0, 1.0));
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

// 3D simplex noise in its widely published form.
vec3 _m289(vec3 x) { return x - floor(x * (1.0 / 289.0)) * 289.0; }
vec4 _m289(vec4 x) { return x - floor(x * (1.0 / 289.0)) * 289.0; }
vec4 _perm(vec4 x) { return _m289(((x * 34.0) + 1.0) * x); }
vec4 _tis(vec4 r) { return 1.79284291400159 - 0.85373472095314 * r; }

float snoise(vec3 v) {
    const vec2 C = vec2(1.0 / 6.0, 1.0 / 3.0);
    const vec4 D = vec4(0.0, 0.5, 1.0, 2.0);

    // First corner, then the other three from the order of the offset's components.
    vec3 i = floor(v + dot(v, C.yyy));
    vec3 x0 = v - i + dot(i, C.xxx);
    vec3 g = step(x0.yzx, x0.xyz);
    vec3 l = 1.0 - g;
    vec3 i1 = min(g.xyz, l.zxy);
    vec3 i2 = max(g.xyz, l.zxy);
    vec3 x1 = x0 - i1 + C.xxx;
    vec3 x2 = x0 - i2 + C.yyy;
    vec3 x3 = x0 - D.yyy;

    i = _m289(i);
    vec4 p = _perm(_perm(_perm(i.z + vec4(0.0, i1.z, i2.z, 1.0)) + i.y + vec4(0.0, i1.y, i2.y, 1.0)) + i.x +
                   vec4(0.0, i1.x, i2.x, 1.0));

    // Gradients from a 7x7 grid folded onto an octahedron.
    float n_ = 0.142857142857;
    vec3 ns = n_ * D.wyz - D.xzx;
    vec4 j = p - 49.0 * floor(p * ns.z * ns.z);
    vec4 x_ = floor(j * ns.z);
    vec4 y_ = floor(j - 7.0 * x_);
    vec4 x = x_ * ns.x + ns.yyyy;
    vec4 y = y_ * ns.x + ns.yyyy;
    vec4 h = 1.0 - abs(x) - abs(y);
    vec4 b0 = vec4(x.xy, y.xy);
    vec4 b1 = vec4(x.zw, y.zw);
    vec4 s0 = floor(b0) * 2.0 + 1.0;
    vec4 s1 = floor(b1) * 2.0 + 1.0;
    vec4 sh = -step(h, vec4(0.0));
    vec4 a0 = b0.xzyw + s0.xzyw * sh.xxyy;
    vec4 a1 = b1.xzyw + s1.xzyw * sh.zzww;
    vec3 p0 = vec3(a0.xy, h.x);
    vec3 p1 = vec3(a0.zw, h.y);
    vec3 p2 = vec3(a1.xy, h.z);
    vec3 p3 = vec3(a1.zw, h.w);
    vec4 nrm = _tis(vec4(dot(p0, p0), dot(p1, p1), dot(p2, p2), dot(p3, p3)));
    p0 *= nrm.x;
    p1 *= nrm.y;
    p2 *= nrm.z;
    p3 *= nrm.w;

    vec4 m = max(0.6 - vec4(dot(x0, x0), dot(x1, x1), dot(x2, x2), dot(x3, x3)), 0.0);
    m = m * m;
    return 42.0 * dot(m * m, vec4(dot(p0, x0), dot(p1, x1), dot(p2, x2), dot(p3, x3)));
}

// Five octaves, each turned and shifted so the lattices do not line up; divided by
// the sum of the amplitudes to stay within 0..1. With `need` false no octave is
// computed and the result is 0 (a loop of no rounds, as in fieldCross).
float fbm2Where(vec2 p, bool need) {
    float s = 0.0, a = 0.5;
    int octaves = need ? 5 : 0;
    for (int k = 0; k < octaves; ++k) {
        s += a * vnoise(p);
        p = rot2(0.5) * p * 2.03 + 11.7;
        a *= 0.5;
    }
    return s / 0.96875;
}

float fbm2(vec2 p) { return fbm2Where(p, true); }

float fbm3(vec3 p) {
    float s = 0.0, a = 0.5;
    for (int k = 0; k < 4; ++k) {
        s += a * snoise(p);
        p = 2.02 * p + vec3(5.1, 1.7, 9.3);
        a *= 0.5;
    }
    return 0.5 + 0.5 * s / 0.9375;
}

// ---- colour and output

vec3 grad4(float t, vec3 a, vec3 b, vec3 c, vec3 d) {
    t = 3.0 * clamp(t, 0.0, 1.0);
    if (t < 1.0) return mix(a, b, t);
    if (t < 2.0) return mix(b, c, t - 1.0);
    return mix(c, d, t - 2.0);
}

vec3 hex(int h) { return vec3((h >> 16) & 255, (h >> 8) & 255, h & 255) / 255.0; }

vec4 outPM(vec3 c, float a) {
    float k = clamp(a, 0.0, 1.0);
    return vec4(clamp(c, 0.0, 1.0) * k, k);
}

// The last guard on a look's output. The non-finite test looks at the exponent
// bits, which no floating-point shortcut of the compiler can fold away. Colour is
// kept at or below coverage: more would add light in the host's compositing.
vec4 safePM(vec4 c) {
    uvec4 e = floatBitsToUint(c) & uvec4(0x7f800000u);
    if (any(equal(e, uvec4(0x7f800000u)))) return vec4(0.0);
    c = clamp(c, 0.0, 1.0);
    return vec4(min(c.rgb, vec3(c.a)), c.a);
}

vec4 over(vec4 top, vec4 under) { return top + under * (1.0 - top.a); }

// Lays a premultiplied overlay onto a straight colour with coverage. Working on the
// combined coverage keeps an overlay's soft edge right over transparent areas,
// where a plain straight-colour mix would darken it.
void hudOver(inout vec3 col, inout float alpha, vec4 hud) {
    float na = hud.a + alpha * (1.0 - hud.a);
    if (na > 1e-4) col = (hud.rgb + col * alpha * (1.0 - hud.a)) / na;
    alpha = na;
}
// ---------------------------------------------------------------- end common

// ---- body physics

vec4 _phys(vec2 p) { return textureLod(physField, clamp(p, 0.0, 1.0), 0.0); }

vec2 bodyVel(vec2 p) { return _phys(p).rg; }   // uv per second
vec2 inertiaD(vec2 p) { return _phys(p).ba; }  // spring displacement, uv
vec2 bodyVelP(vec2 p) {
    vec2 v = bodyVel(p);
    return 1.6 * vec2(v.x * ASPECT(), v.y);
}
vec2 inertiaP(vec2 p) {
    vec2 d = inertiaD(p);
    return vec2(d.x * ASPECT(), d.y) * Inertia;
}

// ---- volume and studio lighting
//
// The soft and wide blurs of the mask rise from the outline towards the middle of
// the body like a cushion; that profile serves as a height field. z points at the
// viewer, the view vector is (0, 0, 1), and a normal tilts away from the side
// where the height rises.

float _height(vec4 f) { return 0.65 * f.b + 0.35 * f.g; }

// The four reads at +-2 field texels around uv, in the order right, left, up, down.
struct _Relief {
    vec4 c, r, l, u, d;
};

// The four around c are read only where `need` is set (zeros elsewhere).
_Relief _relief(vec4 c, vec2 uv, bool need) {
    _Relief s;
    s.c = c;
    fieldCross(uv, vec2(2.0 * fieldTexel.x, 0.0), vec2(0.0, 2.0 * fieldTexel.y), need, s.r, s.l, s.u, s.d);
    return s;
}

// Large-scale slope of the body, undivided (mask units per 4 texels).
vec2 _gB(_Relief s) { return vec2(_height(s.r) - _height(s.l), _height(s.u) - _height(s.d)); }
// Fine relief from the picture's luma, only inside the person.
vec2 _gL(_Relief s) { return vec2(s.r.a - s.l.a, s.u.a - s.d.a) * (s.c.r >= 0.2 ? 1.0 : 0.0); }
// The crisp mask's steep step at the outline, which makes the rim.
vec2 _gM(_Relief s) { return vec2(s.r.r - s.l.r, s.u.r - s.d.r); }

// Gentle volume: normalised so that a flat surface keeps its colour, and faded
// out where there is no person. Where the fade is complete the shading's weight is
// zero and col comes back as it is, so the slope is not read there. A program
// composed without the volume (FX_VOLUME 0, drawn only in frames whose amount is
// 0.001 or below) returns col at once: a software rasteriser would run all of the
// shading below the first return anyway.
vec3 vol3D(vec3 col, vec2 uv, float amt) {
#if defined(FX_VOLUME) && !FX_VOLUME
    return col;
#endif
    if (amt <= 0.001) return col;
    vec4 c = field(uv);
    float weight = amt * smoothstep(0.02, 0.25, c.r + 0.5 * c.g);
    _Relief s = _relief(c, uv, weight != 0.0);
    if (weight == 0.0) return col;
    vec3 N = normalize(vec3(-(7.0 * _gB(s) + 1.2 * _gM(s) + 1.8 * _gL(s)), 1.0));
    vec3 Ld = normalize(vec3(-0.45, 0.55, 0.7));
    vec3 H = normalize(Ld + vec3(0.0, 0.0, 1.0));

    float flatD = 0.3 + Ld.z;
    float flatS = pow(H.z, 40.0);
    float dif = (0.3 + clamp(dot(N, Ld), 0.0, 1.0)) / flatD;
    float rim = pow(1.0 - clamp(N.z, 0.0, 1.0), 1.6);
    float spc = max(pow(clamp(dot(N, H), 0.0, 1.0), 40.0) - flatS, 0.0);
    float ao = 0.55 + 0.45 * smoothstep(0.0, 0.6, s.c.b);

    vec3 lit = col * dif * ao + (0.6 * col + 0.4) * rim * 0.7 + vec3(0.55 * spc);
    return mix(col, lit, weight);
}

vec4 vol3DPM(vec4 pm, vec2 uv, float amt) {
    vec3 c = pm.a > 1e-4 ? pm.rgb / pm.a : vec3(0.0);
    return vec4(vol3D(c, uv, amt) * pm.a, pm.a);
}

// A glossy tube along the contour b = 0.5 + 0.2 inset of the wide mask, with
// lumps. The noise is offset by +0.1 time along its y, so the lumps drift slowly
// down the frame (one frame height in 70 s).
//
// The tube at one point: its half width hw and contour level cb in units of the
// wide mask b, the lumps nz, and w = 1 - |b - cb| / hw + nz, the profile, which is
// above 0 only on the tube. The lumps move w by at most 0.6 |lumpy| (fbm2 stays
// within 0..1), so where the rest of w lies further below 0 than that the point is
// off the tube whatever the noise, and the noise is not computed: w is then -1.
struct _Tube {
    float hw, cb, nz, w;
};

_Tube _tubeAt(vec2 uv, float b, float width, float inset, float lumpy) {
    _Tube t;
    t.hw = 0.05 + 0.14 * width;
    t.cb = 0.5 + 0.2 * inset;
    float rest = 1.0 - abs(b - t.cb) / t.hw;
    bool near = !(width <= 0.001) && !(rest + 0.6001 * abs(lumpy) + 1e-4 <= 0.0);
    t.nz = (fbm2Where(7.0 * toP(uv) + vec2(0.0, 0.1 * time), near) - 0.5) * 1.2 * lumpy;
    t.w = near ? rest + t.nz : -1.0;
    return t;
}

// The tube's colour where w > 0, from b at the four points 1.5 field texels right,
// left, above and below: the slope across the tube comes from the distance to the
// contour on either side.
vec4 _tubeShade(_Tube t, float br, float bl, float bu, float bd, vec3 c0, vec3 c1, vec3 hi, float gloss) {
    float wx = abs(br - t.cb) - abs(bl - t.cb);
    float wy = abs(bu - t.cb) - abs(bd - t.cb);
    float prof = sqrt(clamp(t.w, 0.0, 1.0));
    vec3 N = normalize(vec3(vec2(wx, wy) / t.hw * 5.0 / max(prof, 0.2) + 0.6 * vec2(t.nz), 1.0));

    vec3 Lt = normalize(vec3(-0.4, 0.6, 0.7));
    float df = max(dot(N, Lt), 0.0);
    float sp = pow(max(dot(reflect(-Lt, N), vec3(0.0, 0.0, 1.0)), 0.0), 20.0 + 60.0 * gloss);
    float fr = (1.0 - N.z) * (1.0 - N.z);

    vec3 col = mix(c0, c1, df) * (0.45 + 0.7 * df) + hi * sp * (0.4 + gloss) + c1 * fr * 0.35;
    float al = smoothstep(0.0, 0.15, t.w);
    return vec4(col * al, al);
}

vec4 rimTube3(vec2 uv, float width, vec3 c0, vec3 c1, vec3 hi, float gloss, float inset, float lumpy) {
    if (width <= 0.001) return vec4(0.0);
    _Tube t = _tubeAt(uv, field(uv).b, width, inset, lumpy);
    vec2 e = 1.5 * fieldTexel;
    vec4 r, l, u, d;
    fieldCross(uv, vec2(e.x, 0.0), vec2(0.0, e.y), t.w > 0.0, r, l, u, d);
    if (t.w <= 0.0) return vec4(0.0);
    return _tubeShade(t, r.b, l.b, u.b, d.b, c0, c1, hi, gloss);
}

// The look lit in the studio, premultiplied at the look's own coverage, from its
// straight colour c and the relief around the point.
vec4 _studioLit(vec4 fx, vec3 c, _Relief s, vec2 uv, float relief) {
    vec3 N = normalize(vec3(-(7.5 * _gB(s) + 2.2 * _gL(s)) * relief, 1.0));

    float cm = max(c.r, max(c.g, c.b));
    vec3 hueC = cm > 1e-3 ? c / cm : vec3(1.0);

    // Reflections slide across the body as it moves, as on a turning object.
    vec2 bv = 1.6 * bodyVel(uv);
    vec3 Lk = normalize(vec3(-0.45 - 0.5 * bv.x, 0.62 - 0.5 * bv.y, 0.62));
    vec3 Lr = normalize(vec3(0.75, 0.25, -0.35));
    vec3 Lf = normalize(vec3(0.5, -0.3, 0.8));
    vec3 V = vec3(0.0, 0.0, 1.0);

    float dk = max(dot(N, Lk), 0.0);
    float df = max(dot(N, Lf), 0.0);
    float wrapR = clamp((dot(N, Lr) + 0.55) / 1.55, 0.0, 1.0);
    float fres = pow(1.0 - max(N.z, 0.0), 2.5);
    vec3 Hk = normalize(Lk + V);
    float nh = max(dot(N, Hk), 0.0);
    float coat = pow(nh, 110.0);
    float broad = pow(nh, 14.0);
    float ao = mix(0.55, 1.0, smoothstep(0.45, 0.92, s.c.b));

    vec3 lit = c * (vec3(1.0, 0.96, 0.9) * dk + vec3(0.75, 0.85, 1.0) * 0.28 * df + 0.4) * ao +
               vec3(1.0, 0.97, 0.92) * (0.95 * coat + 0.18 * broad) +
               mix(vec3(0.65, 0.8, 1.0), hueC, 0.65) * fres * wrapR * 0.9;
    lit = 1.0 - exp(-1.7 * lit);
    lit = mix(vec3(luma(lit)), lit, 1.18);

    return vec4(mix(c, lit, clamp(1.1 * relief, 0.0, 1.0)) * fx.a, fx.a);
}

// Studio lighting of a flat look: a key light that swings with the body's
// motion, a cool fill, a rim in the look's hue, a clear coat and a filmic
// tone-map; then a glossy tube of the look's own colour along the outline and a
// drop shadow with a contact shadow that lift the figure off the background.
// Each part reads the fields only where it can show.
vec4 make3DPM(vec4 fx, vec2 uv, float relief, float edge, float shadow) {
    vec3 c = fx.a > 1e-4 ? fx.rgb / fx.a : vec3(0.0);
    vec4 centre = field(uv);

    // A transparent look stays transparent however it is lit: the slope and the
    // body's motion are read only where the look covers something.
    bool covered = fx.a != 0.0;
    _Relief s = _relief(centre, uv, covered);
    vec4 r = vec4(0.0);
    if (covered) r = _studioLit(fx, c, s, uv, relief);

    // The edge takes the look's colour, or over transparent parts the input's
    // colour a little inside the outline; off the tube neither is needed.
    _Tube t = _tubeAt(uv, centre.b, edge, 0.35, 0.55);
    bool onTube = !(edge <= 0.001) && t.w > 0.0;
    vec2 e = 1.5 * fieldTexel;
    vec4 tr, tl, tu, td;
    fieldCross(uv, vec2(e.x, 0.0), vec2(0.0, e.y), onTube, tr, tl, tu, td);
    vec4 tube = vec4(0.0);
    if (onTube) {
        vec2 g = _gradFrom(tr, tl, tu, td, e, 2);
        vec2 inward = length(g) > 1e-3 ? normalize(g) * 0.015 : vec2(0.0);
        vec4 s4 = srcPMLod(uv + inward);
        vec3 tint = fx.a > 0.25 ? c : (s4.a > 1e-3 ? s4.rgb / s4.a : vec3(0.6));
        tube = _tubeShade(t, tr.b, tl.b, tu.b, td.b, 0.3 * tint, 1.15 * tint + 0.05, vec3(1.0), 0.9);
    }
    vec4 res = over(tube, r);

    // A soft drop shadow cast 0.02 right of and 0.032 below the body and a tight
    // contact shadow, under the result only: where it covers fully they add nothing.
    float open = 1.0 - res.a;
    float sh = 0.0;
    int reads = shadow != 0.0 && open != 0.0 ? 2 : 0;
    for (int k = 0; k < reads; ++k) {
        float b = field(uv - (k == 0 ? vec2(0.02, -0.032) : vec2(0.004, -0.006))).b;
        sh += k == 0 ? 0.55 * smoothstep(0.05, 0.55, b) : 0.35 * smoothstep(0.3, 0.6, b);
    }
    // The tone-map's saturation boost and the tube's highlight can leave a colour
    // outside 0..coverage; the result goes straight to the host, so guard it.
    return safePM(over(res, vec4(0.0, 0.0, 0.0, clamp(sh * shadow, 0.0, 0.9) * open)));
}
