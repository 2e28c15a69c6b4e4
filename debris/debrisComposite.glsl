#version 410 core
// The frame's last draw when debris is on: every live piece, shaped by the
// material, lit like a small object in the room and placed in front of or behind
// the look, over the look scaled to the host's viewport. Pieces flying towards
// the camera (z < -0.05) lie over the look; all others lie behind it and show only
// where the look leaves the background visible. Output is premultiplied.
//
// Drawn tile by tile over the screen tiles some piece can touch, it visits only the
// pieces the tile pass listed for the pixel's tile, in ascending order as the
// layering needs; the rest cannot touch the pixel. Inside the per-piece loop control
// flow differs between neighbouring pixels, so every lookup there takes level 0
// explicitly (the textures have no other level).
//
// Compiled once per shape with PIECE_SHAPE defined, so the program holds only the
// branch it draws; without it the shape comes from the uniform.

in vec2 uv;
flat in uvec3 tileSet;  // the pieces that can touch this pixel's tile, never none
out vec4 fragColor;

uniform sampler2D fxTex;     // the look at the render size, premultiplied
uniform sampler2D atlasTex;  // 12 x 8 tiles, one per piece
uniform sampler2D s0Tex;     // pos.xy, vel.xy
uniform sampler2D s1Tex;     // life, grav, ang, spin
uniform sampler2D s2Tex;     // size, sd, spawned, lifeS
uniform sampler2D s3Tex;     // z, vz, tilt, tspd

uniform float aspect;
uniform float ptime;
uniform float lastDt;
uniform float mLife;
uniform float mStretch;
uniform float mExpand;
uniform float mTwinkle;
uniform float mAdditive;
uniform float mQuant;
uniform float mFlutA;
uniform float mFlutW;
#ifdef PIECE_SHAPE
const int mShape = PIECE_SHAPE;
#else
uniform int mShape;
#endif

#include "debris/pieces/pieceReach.glsl"
#include "debris/pieces/compositeLayers.glsl"

const vec3 Lk = vec3(-0.4472, 0.6202, 0.6202);     // key light, deliberately unnormalised
const vec3 kUp = vec3(0.0, 0.0, 1.0);

float h21(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}

// Straight colour of a premultiplied one, or d where there is no colour to recover.
vec3 unpm(vec4 c, vec3 d) { return c.a > 1e-3 ? c.rgb / c.a : d; }

float satan(float y, float x) { return abs(x) + abs(y) < 1e-20 ? 0.0 : atan(y, x); }

vec4 atlasAt(int i, vec2 t) {
  vec2 tile = vec2(float(i % 12), float(i / 12));
  return textureLod(atlasTex, (tile + t) / vec2(12.0, 8.0), 0.0);
}

void main() {
  float asp = max(aspect, 1e-4);
  vec4 f = texture(fxTex, uv);
  vec2 P = vec2(uv.x * asp, uv.y);
  vec4 front = vec4(0.0);
  vec4 back = vec4(0.0);
  vec3 glowF = vec3(0.0);
  vec3 glowB = vec3(0.0);
  float shadow = 0.0;
  bool shiny = mShape == 1 || mShape == 3 || mShape == 8;

  // Light from the surroundings, the same for every piece at this pixel.
  vec4 envS = texture(fxTex, uv + vec2(0.05 / asp, 0.0)) + texture(fxTex, uv - vec2(0.05 / asp, 0.0)) +
              texture(fxTex, uv + vec2(0.0, 0.05)) + texture(fxTex, uv - vec2(0.0, 0.05));
  vec3 env = unpm(envS / 4.0, vec3(0.0)) * min(envS.a / 4.0 + 0.15, 1.0);

  // The listed pieces, lowest index first. The test comes after the body (the set
  // is never empty here): a loop that tests first costs one more masked pass of
  // the body on rasterisers that run neighbouring pixels in lockstep.
  uvec3 left = tileSet;
  do {
    int word = left.x != 0u ? 0 : (left.y != 0u ? 1 : 2);
    uint bits = left[word];
    if (bits == 0u) break;
    int i = 32 * word + findLSB(bits);
    left[word] = bits & (bits - 1u);  // before the body, whose `continue`s move to the next piece
    ivec2 texel = ivec2(i, 0);
    vec4 S0 = texelFetch(s0Tex, texel, 0);
    vec4 S2 = texelFetch(s2Tex, texel, 0);
    vec4 S3 = texelFetch(s3Tex, texel, 0);
    vec2 pos = S0.xy;
    float z = S3.x;

    vec4 S1 = texelFetch(s1Tex, texel, 0);
    PieceReach reach = pieceReach(S0, S2, z, S1.x, asp);
    float persp = reach.persp;
    vec2 cp = reach.cp;
    vec2 vP = reach.vP;
    float spd = reach.spd;
    float sz0 = reach.sz0;
    float ext = reach.ext;
    vec2 dp0 = P - cp;

    // Soft contact shadow on the floor strip, for pieces near the bottom.
    float hgt = pos.y - kFloorLine;
    if (hgt < kShadowHeight && uv.y < kShadowStrip) {
      if (S1.x >= kShadowLife) {
        vec2 sp = vec2(P.x - cp.x, 5.0 * (P.y - kFloorLine));
        shadow = max(shadow, exp(-dot(sp, sp) / max(2.0 * sz0 * sz0, 1e-6)) * exp(-12.0 * max(hgt, 0.0)) * 0.5);
      }
    }

    if (dot(dp0, dp0) > ext * ext) continue;
    float life = S1.x;
    if (life <= 0.0) continue;

    float age = (1.0 - life) * mLife;
    float ph = S2.y;
    float endB = 1.0 - smoothstep(0.0, 0.5, life);
    float sz = sz0 * (1.0 + mExpand * (1.0 - life)) * (1.0 + 0.35 * endB);
    float szSafe = max(sz, 1e-6);

    vec2 dp = dp0 - vec2(mFlutA / max(mFlutW, 1e-3) * sin(mFlutW * age + ph), 0.0) * persp;

    // One frame of shutter. Droplets and sparks stretch by their own rules.
    float blurLen = 0.5 * spd * lastDt / max(sz, 1e-4);
    if (mShape != 3 && mShape != 6 && spd > 1e-4) {
      vec2 e = vP / spd;
      dp -= e * dot(dp, e) * (1.0 - 1.0 / (1.0 + blurLen));
    }

    if (mQuant > 0.5) {
      float q = max(sz, 0.004);
      dp = P - (floor(cp / q) + 0.5) * q;
    }

    float angP = S1.z + (mFlutW > 0.0 ? 0.7 * sin(mFlutW * age + 1.3 * ph) : 0.0);
    float tilt = S3.z + (mFlutW > 0.0 ? 0.9 * sin(0.7 * mFlutW * age + ph) : 0.0);
    float ct = cos(tilt);
    float fore = max(abs(ct), mShape == 2 ? 0.38 : 0.2);
    float ca = cos(angP);
    float sa = sin(angP);
    vec2 l = vec2(ca * dp.x + sa * dp.y, -sa * dp.x + ca * dp.y) / szSafe;
    vec2 lf = vec2(l.x / fore, l.y);

    vec3 n = normalize(vec3(ca * sin(tilt), sa * sin(tilt), ct));
    float dif = abs(dot(n, Lk));
    float backside = ct < 0.0 ? 0.62 : 1.0;

    vec2 tuv = clamp(0.5 * lf + 0.5, 0.02, 0.98);
    float m = 0.0;
    vec4 c = vec4(0.0);
    float emissive = 0.0;
    float thick = 0.0;

    if (mShape == 0) {
      // Irregular shard.
      float th = satan(lf.y, lf.x);
      float rr = 0.72 + 0.14 * sin(3.0 * th + ph) + 0.08 * sin(5.0 * th + 1.7 * ph);
      float r = length(lf);
      m = 1.0 - smoothstep(rr - 0.06, rr, r);
      thick = 0.35 * smoothstep(rr - 0.12 - 0.25 * (1.0 - fore), rr - 0.04, r);
      c = atlasAt(i, tuv);
    } else if (mShape == 1) {
      // Polygon with 3, 4 or 5 sides; the cut edge catches light.
      float nn = 3.0 + floor(3.0 * fract(0.37 * ph));
      float th = satan(lf.y, lf.x) + ph;
      float rp = cos(3.14159 / nn) / cos(mod(th, 6.28318 / nn) - 3.14159 / nn);
      float r = length(lf);
      m = 1.0 - smoothstep(0.82 * rp - 0.03, 0.82 * rp, r);
      thick = smoothstep(0.82 * rp - 0.1 - 0.35 * (1.0 - fore), 0.82 * rp - 0.02, r);
      c = atlasAt(i, tuv);
      c.rgb += 0.3 * thick * c.a;
    } else if (mShape == 2) {
      // Leaf with a midrib.
      float w = 0.42 * pow(max(1.0 - lf.y * lf.y, 0.0), 0.7);
      m = abs(lf.y) <= 1.0 ? 1.0 - smoothstep(w - 0.05, w, abs(lf.x)) : 0.0;
      thick = 0.25 * smoothstep(w - 0.1, w - 0.02, abs(lf.x));
      c = atlasAt(i, tuv);
      c.rgb *= 0.85 + 0.3 * smoothstep(-0.4, 0.4, lf.x);
      c.rgb += vec3(0.12, 0.14, 0.05) * exp(-90.0 * lf.x * lf.x) * c.a;
    } else if (mShape == 3) {
      // Droplet: a small sphere stretched along its travel, lit by its own rules.
      vec2 e = spd > 1e-4 ? vP / spd : vec2(0.0, -1.0);
      vec2 q = vec2(dot(dp, e), e.x * dp.y - e.y * dp.x) / szSafe;
      q.x /= 1.0 + 8.0 * mStretch * spd + blurLen;
      m = 1.0 - smoothstep(0.85, 1.0, length(q));
      vec3 body = unpm(atlasAt(i, vec2(0.5)), vec3(0.6));
      vec3 nd = vec3(0.9 * q, sqrt(max(1.0 - 0.81 * dot(q, q), 0.0)));
      float fr = pow(1.0 - nd.z, 3.0);
      vec3 colour = mix(1.05 * body + 0.08, env + 0.6 * body + 0.25, fr) +
                    pow(max(dot(reflect(-Lk, nd), kUp), 0.0), 50.0) * 1.6;
      c = vec4(colour, 0.85 + 0.15 * fr);
      n = nd;
      dif = 1.0;
      backside = 1.0;
    } else if (mShape == 4) {
      // A small cloud of three soft lobes rolling round each other.
      float rot = age * (0.6 + 0.4 * fract(ph));
      vec2 o1 = 0.45 * vec2(cos(ph + rot), sin(ph + rot));
      vec2 o2 = 0.4 * vec2(cos(1.7 * ph - rot), sin(1.7 * ph - rot));
      m = 0.32 * (exp(-2.2 * dot(l, l)) + 0.7 * exp(-3.0 * dot(l - o1, l - o1)) +
                  0.6 * exp(-3.5 * dot(l - o2, l - o2)));
      c = vec4(unpm(atlasAt(i, clamp(0.15 * l + 0.5, 0.02, 0.98)), vec3(0.5)), 1.0);
      emissive = mAdditive;
    } else if (mShape == 5) {
      // A point of light with a cross flare.
      float tw = 0.55 + 0.45 * sin(ptime * (14.0 + 10.0 * fract(ph)) + 5.0 * ph);
      m = (exp(-14.0 * dot(l, l)) + 0.5 * (exp(-22.0 * abs(l.x)) * exp(-1.5 * l.y * l.y) +
                                           exp(-22.0 * abs(l.y)) * exp(-1.5 * l.x * l.x))) *
          mix(1.0, tw, mTwinkle);
      c = vec4(1.6 * mix(unpm(atlasAt(i, vec2(0.5)), vec3(1.0)), vec3(1.0), 0.35), 1.0);
      emissive = 1.0;
    } else if (mShape == 6) {
      // A streak trailing behind its head, cooling from white-hot towards red.
      vec2 e = spd > 1e-4 ? vP / spd : vec2(0.0, 1.0);
      vec2 q = vec2(dot(dp, e), e.x * dp.y - e.y * dp.x) / szSafe;
      float len = 1.0 + 14.0 * mStretch * spd + blurLen;
      float along = clamp(q.x / len, -1.0, 0.3);
      m = exp(-6.0 * q.y * q.y) * smoothstep(-1.0, -0.2, along) * (1.0 - smoothstep(0.0, 0.3, q.x / len)) *
          mix(1.0, 0.7 + 0.3 * sin(30.0 * ptime + 7.0 * ph), mTwinkle);
      float cool = smoothstep(0.0, 1.0, age / max(mLife, 1e-3));
      vec3 hot = 1.8 * mix(unpm(atlasAt(i, vec2(0.5)), vec3(1.0, 0.7, 0.3)), vec3(1.0, 0.95, 0.8), 0.4);
      c = vec4(mix(hot, vec3(1.0, 0.35, 0.08), 0.6 * cool), 1.0);
      emissive = 1.0;
    } else if (mShape == 7) {
      // A round grain.
      m = 1.0 - smoothstep(0.7, 1.0, length(l));
      c = vec4(unpm(atlasAt(i, vec2(0.5)), vec3(0.7)) * (0.8 + 0.4 * h21(vec2(float(i), 3.0))), 1.0);
    } else {
      // An axis-aligned pixel that blinks, decided afresh 15 times a second.
      if (h21(vec2(float(i), floor(15.0 * ptime))) < 0.18) continue;
      vec2 lq = dp / szSafe;
      float mx = max(abs(lq.x), abs(lq.y));
      m = mx <= 0.7 ? 1.0 : 0.0;
      thick = mx >= 0.55 ? 0.4 : 0.0;
      c = atlasAt(i, clamp(0.5 * lq + 0.5, 0.02, 0.98));
    }

    // Lighting of solid pieces: key light, light from the surroundings and the floor.
    if (emissive < 0.5 && mShape != 3) {
      vec3 alb = unpm(c, vec3(0.5));
      float nearFloor = exp(-10.0 * max(pos.y - kFloorLine, 0.0));
      vec3 floorBounce = unpm(textureLod(fxTex, vec2(uv.x, 0.04), 0.0), env) * 0.25 * nearFloor;
      vec3 colour = alb * (0.34 + 0.8 * dif) * backside + 0.45 * env * alb + floorBounce * alb;
      colour = mix(colour, 0.55 * colour, thick);  // the side face is in shade
      if (shiny) colour += pow(max(dot(reflect(-Lk, n), kUp), 0.0), 40.0) * 0.8;
      c = vec4(min(colour, vec3(1.0)) * c.a, c.a);
    }

    c.rgb *= 0.72 + 0.56 * fract(3.17 * ph);

    if (mShape == 4) {
      float grow = 1.0 + mExpand * (1.0 - life);
      m /= grow * grow;  // the same mass over a growing area
    } else if (mShape == 5) {
      m += 0.18 / (1.0 + 10.0 * dot(l, l));  // halo
    }

    // In the last half of its life a piece softens into a fading blob.
    float rb = length(lf);
    float blob = 0.85 * exp(-1.6 * rb * rb);
    m = mix(m, min(m, blob) + 0.35 * blob, endB) * (1.0 - 0.85 * endB);

    float dof = clamp(0.35 * abs(z), 0.0, 0.6);
    m *= 1.0 - 0.35 * dof;
    c.rgb *= 1.0 - clamp(0.18 * z, 0.0, 0.45);  // behind the body's plane is dimmer

    m *= smoothstep(0.0, 0.3, life) / (1.0 + 0.3 * blurLen);
    if (m <= 0.001) continue;

    bool inFront = z < -0.05;
    if (emissive > 0.0) {
      vec3 glow = c.rgb * m * emissive;
      if (inFront) glowF += glow;
      else glowB += glow;
      c *= 1.0 - emissive;
    }
    c *= m;
    if (inFront) front = c + front * (1.0 - c.a);
    else back = c + back * (1.0 - c.a);
  } while (any(notEqual(left, uvec3(0u))));

  fragColor = compositeLayers(f, front, back, glowF, glowB, shadow);
}
