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
// Compiled once per shape with PIECE_SHAPE defined: mShape is then a constant, so
// pieceShape's choice folds away and the program holds only that shape's function.
// Without it the shape comes from the uniform (the program for any shape).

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

// Light from the surroundings, the same for every piece at this pixel.
vec3 surroundingLight(float asp) {
  vec4 envS = texture(fxTex, uv + vec2(0.05 / asp, 0.0)) + texture(fxTex, uv - vec2(0.05 / asp, 0.0)) +
              texture(fxTex, uv + vec2(0.0, 0.05)) + texture(fxTex, uv - vec2(0.0, 0.05));
  return unpm(envS / 4.0, vec3(0.0)) * min(envS.a / 4.0 + 0.15, 1.0);
}

// Where the pixel lies in a piece's own frame at this moment, and how the piece
// faces the key light.
struct PiecePose {
  float age;       // seconds since it broke off
  float ph;        // its own phase, from its seed
  float endB;      // 0, rising to 1 over the last half of its life
  float szSafe;    // size, kept off zero for division
  float blurLen;   // one frame of travel, in sizes
  vec2 vP;         // velocity in P after perspective
  float spd;       // |vP|
  vec2 dp;         // the pixel from the centre in P, after sway, shutter and quantising
  vec2 l;          // dp in the piece's turned frame, in sizes
  vec2 lf;         // l with the tilt's foreshortening undone
  float fore;      // that foreshortening
  vec3 n;          // its face's normal
  float dif;       // key light on the face, either side
  float backside;  // dimming when the back faces the camera
  vec2 tuv;        // where the pixel falls on its atlas tile
};

// The pixel's offset from the piece's centre: swayed by the flutter, shortened
// along the travel by one frame of shutter (droplets and sparks stretch by their
// own rules), snapped to the size grid for quantised materials.
vec2 pieceOffset(vec2 P, vec2 dp0, PieceReach reach, PiecePose p, float sz) {
  vec2 dp = dp0 - vec2(mFlutA / max(mFlutW, 1e-3) * sin(mFlutW * p.age + p.ph), 0.0) * reach.persp;

  if (mShape != 3 && mShape != 6 && p.spd > 1e-4) {
    vec2 e = p.vP / p.spd;
    dp -= e * dot(dp, e) * (1.0 - 1.0 / (1.0 + p.blurLen));
  }

  if (mQuant > 0.5) {
    float q = max(sz, 0.004);
    dp = P - (floor(reach.cp / q) + 0.5) * q;
  }
  return dp;
}

// The piece turned by its angle and tilted about its axis, both swaying with the
// flutter; the pixel in its frame and its face towards the key light.
void orientPiece(inout PiecePose p, vec4 S1, vec4 S3) {
  float angP = S1.z + (mFlutW > 0.0 ? 0.7 * sin(mFlutW * p.age + 1.3 * p.ph) : 0.0);
  float tilt = S3.z + (mFlutW > 0.0 ? 0.9 * sin(0.7 * mFlutW * p.age + p.ph) : 0.0);
  float ct = cos(tilt);
  p.fore = max(abs(ct), mShape == 2 ? 0.38 : 0.2);
  float ca = cos(angP);
  float sa = sin(angP);
  p.l = vec2(ca * p.dp.x + sa * p.dp.y, -sa * p.dp.x + ca * p.dp.y) / p.szSafe;
  p.lf = vec2(p.l.x / p.fore, p.l.y);

  p.n = normalize(vec3(ca * sin(tilt), sa * sin(tilt), ct));
  p.dif = abs(dot(p.n, Lk));
  p.backside = ct < 0.0 ? 0.62 : 1.0;

  p.tuv = clamp(0.5 * p.lf + 0.5, 0.02, 0.98);
}

PiecePose piecePose(vec2 P, vec2 dp0, PieceReach reach, float life, vec4 S1, vec4 S2, vec4 S3) {
  PiecePose p;
  p.age = (1.0 - life) * mLife;
  p.ph = S2.y;
  p.endB = 1.0 - smoothstep(0.0, 0.5, life);
  float sz = reach.sz0 * (1.0 + mExpand * (1.0 - life)) * (1.0 + 0.35 * p.endB);
  p.szSafe = max(sz, 1e-6);
  p.vP = reach.vP;
  p.spd = reach.spd;
  p.blurLen = 0.5 * p.spd * lastDt / max(sz, 1e-4);
  p.dp = pieceOffset(P, dp0, reach, p, sz);
  orientPiece(p, S1, S3);
  return p;
}

// What a shape makes of the pixel.
struct PieceLook {
  float m;         // coverage
  vec4 c;          // colour, premultiplied
  float emissive;  // 1: glows instead of being lit
  float thick;     // 0 on the face, up to 1 on the side face at the edge
};

const PieceLook kNoLook = PieceLook(0.0, vec4(0.0), 0.0, 0.0);

// The pixel in the frame of the piece's travel (x along it, y across), in sizes;
// a piece standing still travels towards `still`.
vec2 alongTravel(PiecePose p, vec2 still) {
  vec2 e = p.spd > 1e-4 ? p.vP / p.spd : still;
  return vec2(dot(p.dp, e), e.x * p.dp.y - e.y * p.dp.x) / p.szSafe;
}

// Irregular shard.
PieceLook shardLook(PiecePose p, int i) {
  PieceLook k = kNoLook;
  float th = satan(p.lf.y, p.lf.x);
  float rr = 0.72 + 0.14 * sin(3.0 * th + p.ph) + 0.08 * sin(5.0 * th + 1.7 * p.ph);
  float r = length(p.lf);
  k.m = 1.0 - smoothstep(rr - 0.06, rr, r);
  k.thick = 0.35 * smoothstep(rr - 0.12 - 0.25 * (1.0 - p.fore), rr - 0.04, r);
  k.c = atlasAt(i, p.tuv);
  return k;
}

// Polygon with 3, 4 or 5 sides; the cut edge catches light.
PieceLook polygonLook(PiecePose p, int i) {
  PieceLook k = kNoLook;
  float nn = 3.0 + floor(3.0 * fract(0.37 * p.ph));
  float th = satan(p.lf.y, p.lf.x) + p.ph;
  float rp = cos(3.14159 / nn) / cos(mod(th, 6.28318 / nn) - 3.14159 / nn);
  float r = length(p.lf);
  k.m = 1.0 - smoothstep(0.82 * rp - 0.03, 0.82 * rp, r);
  k.thick = smoothstep(0.82 * rp - 0.1 - 0.35 * (1.0 - p.fore), 0.82 * rp - 0.02, r);
  k.c = atlasAt(i, p.tuv);
  k.c.rgb += 0.3 * k.thick * k.c.a;
  return k;
}

// Leaf with a midrib.
PieceLook leafLook(PiecePose p, int i) {
  PieceLook k = kNoLook;
  vec2 lf = p.lf;
  float w = 0.42 * pow(max(1.0 - lf.y * lf.y, 0.0), 0.7);
  k.m = abs(lf.y) <= 1.0 ? 1.0 - smoothstep(w - 0.05, w, abs(lf.x)) : 0.0;
  k.thick = 0.25 * smoothstep(w - 0.1, w - 0.02, abs(lf.x));
  k.c = atlasAt(i, p.tuv);
  k.c.rgb *= 0.85 + 0.3 * smoothstep(-0.4, 0.4, lf.x);
  k.c.rgb += vec3(0.12, 0.14, 0.05) * exp(-90.0 * lf.x * lf.x) * k.c.a;
  return k;
}

// Droplet: a small sphere stretched along its travel, lit by its own rules.
PieceLook dropletLook(PiecePose p, int i, vec3 env) {
  PieceLook k = kNoLook;
  vec2 q = alongTravel(p, vec2(0.0, -1.0));
  q.x /= 1.0 + 8.0 * mStretch * p.spd + p.blurLen;
  k.m = 1.0 - smoothstep(0.85, 1.0, length(q));
  vec3 body = unpm(atlasAt(i, vec2(0.5)), vec3(0.6));
  vec3 nd = vec3(0.9 * q, sqrt(max(1.0 - 0.81 * dot(q, q), 0.0)));
  float fr = pow(1.0 - nd.z, 3.0);
  vec3 colour = mix(1.05 * body + 0.08, env + 0.6 * body + 0.25, fr) +
                pow(max(dot(reflect(-Lk, nd), kUp), 0.0), 50.0) * 1.6;
  k.c = vec4(colour, 0.85 + 0.15 * fr);
  return k;
}

// A small cloud of three soft lobes rolling round each other.
PieceLook gasLook(PiecePose p, int i) {
  PieceLook k = kNoLook;
  vec2 l = p.l;
  float rot = p.age * (0.6 + 0.4 * fract(p.ph));
  vec2 o1 = 0.45 * vec2(cos(p.ph + rot), sin(p.ph + rot));
  vec2 o2 = 0.4 * vec2(cos(1.7 * p.ph - rot), sin(1.7 * p.ph - rot));
  k.m = 0.32 * (exp(-2.2 * dot(l, l)) + 0.7 * exp(-3.0 * dot(l - o1, l - o1)) +
                0.6 * exp(-3.5 * dot(l - o2, l - o2)));
  k.c = vec4(unpm(atlasAt(i, clamp(0.15 * l + 0.5, 0.02, 0.98)), vec3(0.5)), 1.0);
  k.emissive = mAdditive;
  return k;
}

// A point of light with a cross flare.
PieceLook lightLook(PiecePose p, int i) {
  PieceLook k = kNoLook;
  vec2 l = p.l;
  float tw = 0.55 + 0.45 * sin(ptime * (14.0 + 10.0 * fract(p.ph)) + 5.0 * p.ph);
  k.m = (exp(-14.0 * dot(l, l)) + 0.5 * (exp(-22.0 * abs(l.x)) * exp(-1.5 * l.y * l.y) +
                                         exp(-22.0 * abs(l.y)) * exp(-1.5 * l.x * l.x))) *
        mix(1.0, tw, mTwinkle);
  k.c = vec4(1.6 * mix(unpm(atlasAt(i, vec2(0.5)), vec3(1.0)), vec3(1.0), 0.35), 1.0);
  k.emissive = 1.0;
  return k;
}

// A streak trailing behind its head, cooling from white-hot towards red.
PieceLook sparkLook(PiecePose p, int i) {
  PieceLook k = kNoLook;
  vec2 q = alongTravel(p, vec2(0.0, 1.0));
  float len = 1.0 + 14.0 * mStretch * p.spd + p.blurLen;
  float along = clamp(q.x / len, -1.0, 0.3);
  k.m = exp(-6.0 * q.y * q.y) * smoothstep(-1.0, -0.2, along) * (1.0 - smoothstep(0.0, 0.3, q.x / len)) *
        mix(1.0, 0.7 + 0.3 * sin(30.0 * ptime + 7.0 * p.ph), mTwinkle);
  float cool = smoothstep(0.0, 1.0, p.age / max(mLife, 1e-3));
  vec3 hot = 1.8 * mix(unpm(atlasAt(i, vec2(0.5)), vec3(1.0, 0.7, 0.3)), vec3(1.0, 0.95, 0.8), 0.4);
  k.c = vec4(mix(hot, vec3(1.0, 0.35, 0.08), 0.6 * cool), 1.0);
  k.emissive = 1.0;
  return k;
}

// A round grain.
PieceLook grainLook(PiecePose p, int i) {
  PieceLook k = kNoLook;
  k.m = 1.0 - smoothstep(0.7, 1.0, length(p.l));
  k.c = vec4(unpm(atlasAt(i, vec2(0.5)), vec3(0.7)) * (0.8 + 0.4 * h21(vec2(float(i), 3.0))), 1.0);
  return k;
}

// An axis-aligned pixel that blinks, decided afresh 15 times a second; false while
// it is off.
bool pixelLook(PiecePose p, int i, out PieceLook k) {
  k = kNoLook;
  if (h21(vec2(float(i), floor(15.0 * ptime))) < 0.18) return false;
  vec2 lq = p.dp / p.szSafe;
  float mx = max(abs(lq.x), abs(lq.y));
  k.m = mx <= 0.7 ? 1.0 : 0.0;
  k.thick = mx >= 0.55 ? 0.4 : 0.0;
  k.c = atlasAt(i, clamp(0.5 * lq + 0.5, 0.02, 0.98));
  return true;
}

// The material's shape at this pixel; false where the piece is not drawn at all.
bool pieceShape(PiecePose p, int i, vec3 env, out PieceLook k) {
  if (mShape == 0) k = shardLook(p, i);
  else if (mShape == 1) k = polygonLook(p, i);
  else if (mShape == 2) k = leafLook(p, i);
  else if (mShape == 3) k = dropletLook(p, i, env);
  else if (mShape == 4) k = gasLook(p, i);
  else if (mShape == 5) k = lightLook(p, i);
  else if (mShape == 6) k = sparkLook(p, i);
  else if (mShape == 7) k = grainLook(p, i);
  else return pixelLook(p, i, k);
  return true;
}

// Lighting of solid pieces: key light, light from the surroundings and the floor.
vec4 litSolid(PieceLook k, PiecePose p, float posY, vec3 env) {
  bool shiny = mShape == 1 || mShape == 3 || mShape == 8;
  vec3 alb = unpm(k.c, vec3(0.5));
  float nearFloor = exp(-10.0 * max(posY - kFloorLine, 0.0));
  vec3 floorBounce = unpm(textureLod(fxTex, vec2(uv.x, 0.04), 0.0), env) * 0.25 * nearFloor;
  vec3 colour = alb * (0.34 + 0.8 * p.dif) * p.backside + 0.45 * env * alb + floorBounce * alb;
  colour = mix(colour, 0.55 * colour, k.thick);  // the side face is in shade
  if (shiny) colour += pow(max(dot(reflect(-Lk, p.n), kUp), 0.0), 40.0) * 0.8;
  return vec4(min(colour, vec3(1.0)) * k.c.a, k.c.a);
}

// The coverage over the piece's life: gas keeps its mass as it grows, lights get a
// halo, in the last half of its life a piece softens into a fading blob, out of
// the body's plane it blurs, and a frame's travel spreads it thinner.
float lifeCoverage(float m, PiecePose p, float life, float z) {
  if (mShape == 4) {
    float grow = 1.0 + mExpand * (1.0 - life);
    m /= grow * grow;  // the same mass over a growing area
  } else if (mShape == 5) {
    m += 0.18 / (1.0 + 10.0 * dot(p.l, p.l));  // halo
  }

  float rb = length(p.lf);
  float blob = 0.85 * exp(-1.6 * rb * rb);
  m = mix(m, min(m, blob) + 0.35 * blob, p.endB) * (1.0 - 0.85 * p.endB);

  float dof = clamp(0.35 * abs(z), 0.0, 0.6);
  m *= 1.0 - 0.35 * dof;

  return m * (smoothstep(0.0, 0.3, life) / (1.0 + 0.3 * p.blurLen));
}

// The pieces in front of the look and behind it, each with the glow of those
// that glow, premultiplied.
struct Layers {
  vec4 front;
  vec4 back;
  vec3 glowF;
  vec3 glowB;
};

// Lays a piece over those before it, in front of the look or behind it; what
// glows adds into the glow of its layer.
void layerPiece(vec4 c, float m, float emissive, float z, inout Layers layers) {
  bool inFront = z < -0.05;
  if (emissive > 0.0) {
    vec3 glow = c.rgb * m * emissive;
    if (inFront) layers.glowF += glow;
    else layers.glowB += glow;
    c *= 1.0 - emissive;
  }
  c *= m;
  if (inFront) layers.front = c + layers.front * (1.0 - c.a);
  else layers.back = c + layers.back * (1.0 - c.a);
}

// Takes the lowest piece left in the set out of it; -1 when none is left.
int takeLowest(inout uvec3 left) {
  int word = left.x != 0u ? 0 : (left.y != 0u ? 1 : 2);
  uint bits = left[word];
  if (bits == 0u) return -1;
  left[word] = bits & (bits - 1u);
  return 32 * word + findLSB(bits);
}

void main() {
  float asp = max(aspect, 1e-4);
  vec4 f = texture(fxTex, uv);
  vec2 P = vec2(uv.x * asp, uv.y);
  Layers layers = Layers(vec4(0.0), vec4(0.0), vec3(0.0), vec3(0.0));
  float shadow = 0.0;
  vec3 env = surroundingLight(asp);

  // The listed pieces, lowest index first. The test comes after the body (the set
  // is never empty here): a loop that tests first costs one more masked pass of
  // the body on rasterisers that run neighbouring pixels in lockstep.
  uvec3 left = tileSet;
  do {
    int i = takeLowest(left);  // before the body, whose `continue`s move to the next piece
    if (i < 0) break;
    ivec2 texel = ivec2(i, 0);
    vec4 S0 = texelFetch(s0Tex, texel, 0);
    vec4 S2 = texelFetch(s2Tex, texel, 0);
    vec4 S3 = texelFetch(s3Tex, texel, 0);
    vec2 pos = S0.xy;
    float z = S3.x;

    // Life before the reach: a gas cloud's reach follows its current size.
    vec4 S1 = texelFetch(s1Tex, texel, 0);
    PieceReach reach = pieceReach(S0, S2, z, S1.x, asp);
    vec2 cp = reach.cp;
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

    PiecePose pose = piecePose(P, dp0, reach, life, S1, S2, S3);
    PieceLook look;
    if (!pieceShape(pose, i, env, look)) continue;

    vec4 c = look.c;
    if (look.emissive < 0.5 && mShape != 3) c = litSolid(look, pose, pos.y, env);  // droplets light themselves
    c.rgb *= 0.72 + 0.56 * fract(3.17 * pose.ph);
    c.rgb *= 1.0 - clamp(0.18 * z, 0.0, 0.45);  // behind the body's plane is dimmer

    float m = lifeCoverage(look.m, pose, life, z);
    if (m <= 0.001) continue;
    layerPiece(c, m, look.emissive, z, layers);
  } while (any(notEqual(left, uvec3(0u))));

  fragColor = compositeLayers(f, layers.front, layers.back, layers.glowF, layers.glowB, shadow);
}
