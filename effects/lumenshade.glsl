// ---------------------------------------------------------------- DUDI helpers
// Small tools shared by the DUDI looks. Not every look uses every helper; the
// unused ones cost nothing.

// Opens a look's main: the frame position, P space, one render pixel in uv, and
// the input at this point (premultiplied, its coverage, straight colour, luma).
// One line: older GLSL compilers know no line continuation.
#define SETUP vec2 uv = i_uv / maxUV; vec2 P = toP(uv); vec2 tx = 1.0 / max(resolution, vec2(1.0)); vec4 s4 = srcPM(uv); float a = s4.a; vec3 s = s4.a > 1e-4 ? s4.rgb / s4.a : vec3(0.0); float L = luma(s);

vec3 S(vec2 p) { return srcRGB(p); }
float LU(vec2 p) { return luma(srcRGB(p)); }

// A counter that steps r times per second.
float tick(float r) { return floor(time * r); }

// Per-pixel grain that changes every frame.
float grain(float amt) { return (hash21(gl_FragCoord.xy + fract(time * 13.7) * 97.0) - 0.5) * amt; }

// Branchless conversions; the tiny terms keep grey and black finite.
vec3 rgb2hsv(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + 1e-10)), d / (q.x + 1e-10), q.x);
}

vec3 hsv2rgb(vec3 c) {
    vec3 p = abs(fract(c.x + vec3(0.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
    return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}

// Hue wraps, so 0 and 1 are the same red.
vec3 hueRGB(float h, float sat) { return hsv2rgb(vec3(fract(h), sat, 1.0)); }

float contrastF(float v, float c) { return clamp((v - 0.5) * (1.0 + 2.0 * c) + 0.5, 0.0, 1.0); }

// Sobel magnitude of the input's luma, taps r render pixels apart, where `need`
// is set; 0 elsewhere. The eight taps are the rounds of a loop whose count is zero
// where they are not needed (see fieldCross in the library for why a loop rather
// than a branch); inside it the reads take the input's first level, as implicit
// derivatives are undefined there.
float edgeMagWhere(vec2 uv, float r, bool need) {
    vec2 o = r / max(resolution, vec2(1.0));
    float gx = 0.0, gy = 0.0;
    int taps = need ? 8 : 0;
    for (int k = 0; k < taps; ++k) {
        // The 3x3 neighbourhood row by row from the top left, without its centre,
        // which weighs nothing in either sum.
        int q = k < 4 ? k : k + 1;
        int ix = q % 3 - 1;
        int iy = 1 - q / 3;
        float l = luma(srcRGBLod(uv + vec2(float(ix) * o.x, float(iy) * o.y)));
        gx += float(ix * (iy == 0 ? 2 : 1)) * l;
        gy += float(iy * (ix == 0 ? 2 : 1)) * l;
    }
    return length(vec2(gx, gy));
}

float edgeMag(vec2 uv, float r) { return edgeMagWhere(uv, r, true); }

// Ring blur of the straight input, r in render pixels: the centre twice, eight
// directions at r and, weighted more, at r / 2.
vec3 blurR(vec2 uv, float r) {
    vec2 px = 1.0 / max(resolution, vec2(1.0));
    vec3 acc = 2.0 * S(uv);
    for (int k = 0; k < 8; ++k) {
        float ang = float(k) * 0.785398 + 0.39;
        vec2 d = vec2(cos(ang), sin(ang)) * px;
        acc += S(uv + d * r) + 1.5 * S(uv + d * (0.5 * r));
    }
    return acc / 22.0;
}

// Cellular distances: (nearest, second nearest) feature point over the 3x3 cells
// around q.
vec2 vor(vec2 q) {
    vec2 base = floor(q);
    vec2 d = vec2(9.0);
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            vec2 id = base + vec2(float(x), float(y));
            float dist = length(q - (id + hash22(id)));
            if (dist < d.x) {
                d.y = d.x;
                d.x = dist;
            } else if (dist < d.y) {
                d.y = dist;
            }
        }
    }
    return d;
}

// Blends the look (straight colour, coverage) with the input by Mix, in colour and
// in coverage, after the optional volume shading, and guards the result. At Mix 0
// the look weighs nothing, so it is not shaded either.
vec4 finish(vec3 col, float alpha, vec2 uv) {
    vec4 o = srcPM(uv);
    vec3 orig = o.a > 1e-4 ? o.rgb / o.a : vec3(0.0);
    float volume = Mix != 0.0 ? Volume_3D : 0.0;
    vec3 c = mix(orig, clamp(vol3D(clamp(col, 0.0, 1.0), uv, volume), 0.0, 1.0), Mix);
    float a = mix(o.a, clamp(alpha, 0.0, 1.0), Mix);
    return safePM(vec4(c * a, a));
}
// ---------------------------------------------------------------- end DUDI helpers

// Lumenshade: a single-hue figure. A tinted fill, brightest at the bottom of the
// frame and following the source's brightness, a glowing band on the outline, and
// dots that flicker on the picture's edges in and around the body.
void main()
{
    SETUP
    int mode = int(Mode + 0.5);  // 0 Fill, 1 Dots, 2 Both
    float m = maskAt(uv);
    vec4 F = field(uv);
    vec3 gc = hueRGB(Hue, 0.85);

    vec3 col = vec3(0.0);
    float cov = 0.0;

    if (mode == 0 || mode == 2) {
        // Ramp from 1.0 at the bottom to 0.15 at the top, toned 0.4 (black) .. 1.0 (white).
        vec3 fill = gc * (0.15 + 0.85 * (1.0 - uv.y)) * (0.4 + 0.6 * L);
        col = fill * m;
        cov = 0.95 * m;
        // The soft mask crosses 0.5 on the outline: the band peaks there.
        float band = 1.0 - 2.0 * abs(F.g - 0.5);
        float g = band * Glow * 0.5;
        col += gc * g;
        cov = max(cov, g);
    }

    if (mode == 1 || mode == 2) {
        // 2x2-pixel cells, redrawn 8 times a second; Density / 2 of them light up.
        vec2 cell = floor(gl_FragCoord.xy / 2.0) + floor(time * 8.0);
        bool lit = hash21(cell) >= 1.0 - 0.5 * Density;
        // Picture edges, only on and near the body. A dot needs a lit cell there
        // (and a look that shows at all, Mix above 0); elsewhere it is zero whatever
        // the edges, so the edge taps are read only where all three hold.
        float near = smoothstep(0.1, 0.4, F.b);
        float e = smoothstep(0.15, 0.45, edgeMagWhere(uv, 1.5, lit && near != 0.0 && Mix != 0.0)) * near;
        float d = lit ? e : 0.0;
        col = mix(col, 1.2 * gc, d);
        cov = max(cov, d);
    }

    fragColor = finish(col, cov, uv);
}
