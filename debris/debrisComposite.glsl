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
// What depends on the piece and the moment only (its place, reach, turn, light and
// shape's constants) comes worked out once a frame in poseTex, so the loop does
// only what depends on the pixel.
//
// Compiled once per shape with PIECE_SHAPE defined: mShape is then a constant, so
// pieceShape's choice folds away and the program holds only that shape's function
// (with PIECE_ADDITIVE and PIECE_QUANT, see materialAdditive).
// Without it the shape comes from the block (the program for any shape).

in vec2 uv;
flat in uvec3 tileSet;  // the pieces that can touch this pixel's tile, never none
out vec4 fragColor;

uniform sampler2D fxTex;     // the look at the render size, premultiplied
uniform sampler2D atlasTex;  // 12 x 8 tiles, one per piece
uniform sampler2D poseTex;   // per piece (x) the rows of debris/pieces/poseRows.glsl (y)

// DebrisCompositeUniforms (debris/DebrisUniforms.h), as the vertex stage
// (debris/debrisTileQuad.glsl) declares it, from the same pieces.
layout(std140) uniform DebrisCompositeUniforms {
#include "debris/pieces/compositeFrame.glsl"
#include "debris/pieces/materialRow.glsl"
};
#ifdef PIECE_SHAPE
// The block's mShape is this program's shape; the constant lets the choice fold away.
#define mShape PIECE_SHAPE
#endif

// Whether the material's glow weighs half or more (a gas cloud glows by mAdditive,
// and is lit by the room below that) and whether its pieces snap to the size grid.
// A per-shape program is compiled for its material's answers (PIECE_ADDITIVE,
// PIECE_QUANT), so a material skips the work of the other answer; a rasteriser
// that runs both sides of a branch would pay for it at every piece and pixel.
#ifdef PIECE_SHAPE
bool materialAdditive() { return PIECE_ADDITIVE != 0; }
bool materialQuantised() { return PIECE_QUANT != 0; }
#else
bool materialAdditive() { return mAdditive >= 0.5; }
bool materialQuantised() { return mQuant > 0.5; }
#endif

#include "debris/pieces/floorShadow.glsl"
#include "debris/pieces/compositeLayers.glsl"
#include "debris/pieces/pieceBasics.glsl"
#include "debris/pieces/poseRows.glsl"

vec4 poseRow(int i, int row) { return texelFetch(poseTex, ivec2(i, row), 0); }

float satan(float y, float x) { return abs(x) + abs(y) < 1e-20 ? 0.0 : atan(y, x); }

// Light from the surroundings and from the floor below, the same for every piece at
// this pixel.
struct Surroundings {
  vec3 env;
  vec3 floorLight;  // what the floor bounces onto a piece right on it
};

Surroundings surroundings(float asp) {
  Surroundings s;
  vec4 envS = texture(fxTex, uv + vec2(0.05 / asp, 0.0)) + texture(fxTex, uv - vec2(0.05 / asp, 0.0)) +
              texture(fxTex, uv + vec2(0.0, 0.05)) + texture(fxTex, uv - vec2(0.0, 0.05));
  s.env = unpm(envS / 4.0, vec3(0.0)) * min(envS.a / 4.0 + 0.15, 1.0);
  s.floorLight = unpm(textureLod(fxTex, vec2(uv.x, 0.04), 0.0), s.env) * 0.25;
  return s;
}

// Where the pixel lies in a piece's own frame at this moment.
struct PiecePose {
  int i;         // the piece
  float ph;      // its own phase, from its seed
  float endB;    // 0, rising to 1 over the last half of its life
  float szSafe;  // size, kept off zero for division
  vec2 travel;   // direction of travel (droplets and sparks: also standing still)
  vec2 dp;       // the pixel from the centre in P, after sway, shutter and quantising
  vec2 l;        // dp in the piece's turned frame, in sizes
  vec2 lf;       // l with the tilt's foreshortening undone
  float fore;    // that foreshortening
  vec2 tuv;      // where the pixel falls on its atlas tile
  vec4 shape;    // the shape's own values (kRowShape)
  float area;    // a gas cloud's grown area
};

// The pixel's offset from the piece's centre: swayed by the flutter, shortened
// along the travel by one frame of shutter (droplets and sparks stretch by their
// own rules), snapped to the size grid for quantised materials.
vec2 pieceOffset(vec2 P, vec2 dp0, vec4 frame, vec4 travel, int i) {
  vec2 dp = dp0 - vec2(frame.z, 0.0);
  if (travel.z != 0.0) dp -= travel.xy * dot(dp, travel.xy) * travel.z;
  if (materialQuantised()) dp = P - poseRow(i, kRowQuant).xy;
  return dp;
}

// The pixel in the piece's frame, turned by its angle, with the tilt's
// foreshortening undone.
PiecePose piecePose(vec2 P, vec2 dp0, int i, vec4 frame, vec4 tone) {
  vec4 travel = poseRow(i, kRowTravel);
  vec4 turn = poseRow(i, kRowTurn);
  PiecePose p;
  p.i = i;
  p.ph = tone.z;
  p.endB = turn.w;
  p.szSafe = frame.w;
  p.travel = travel.xy;
  p.area = travel.w;
  p.dp = pieceOffset(P, dp0, frame, travel, i);
  float ca = turn.x;
  float sa = turn.y;
  p.l = vec2(ca * p.dp.x + sa * p.dp.y, -sa * p.dp.x + ca * p.dp.y) / p.szSafe;
  p.fore = turn.z;
  p.lf = vec2(p.l.x / p.fore, p.l.y);
  p.tuv = clamp(0.5 * p.lf + 0.5, 0.02, 0.98);
  p.shape = poseRow(i, kRowShape);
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

// The pixel in the frame of the piece's travel (x along it, y across), in sizes.
vec2 alongTravel(PiecePose p) {
  vec2 e = p.travel;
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
  float nn = p.shape.x;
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
  vec2 q = alongTravel(p);
  q.x /= p.shape.x;
  k.m = 1.0 - smoothstep(0.85, 1.0, length(q));
  vec3 body = poseRow(i, kRowColour).rgb;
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
  vec2 o1 = p.shape.xy;
  vec2 o2 = p.shape.zw;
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
  k.m = (exp(-14.0 * dot(l, l)) + 0.5 * (exp(-22.0 * abs(l.x)) * exp(-1.5 * l.y * l.y) +
                                         exp(-22.0 * abs(l.y)) * exp(-1.5 * l.x * l.x))) *
        p.shape.x;
  k.c = poseRow(i, kRowColour);
  k.emissive = 1.0;
  return k;
}

// A streak trailing behind its head, cooling from white-hot towards red.
PieceLook sparkLook(PiecePose p, int i) {
  PieceLook k = kNoLook;
  vec2 q = alongTravel(p);
  float len = p.shape.x;
  float along = clamp(q.x / len, -1.0, 0.3);
  k.m = exp(-6.0 * q.y * q.y) * smoothstep(-1.0, -0.2, along) * (1.0 - smoothstep(0.0, 0.3, q.x / len)) * p.shape.y;
  k.c = poseRow(i, kRowColour);
  k.emissive = 1.0;
  return k;
}

// A round grain.
PieceLook grainLook(PiecePose p, int i) {
  PieceLook k = kNoLook;
  k.m = 1.0 - smoothstep(0.7, 1.0, length(p.l));
  k.c = poseRow(i, kRowColour);
  return k;
}

// An axis-aligned pixel that blinks, decided afresh 15 times a second; false while
// it is off.
bool pixelLook(PiecePose p, int i, out PieceLook k) {
  k = kNoLook;
  if (p.shape.x < 0.5) return false;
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
vec4 litSolid(PieceLook k, PiecePose p, Surroundings s) {
  bool shiny = mShape == 1 || mShape == 3 || mShape == 8;
  vec4 light = poseRow(p.i, kRowLight);
  vec3 alb = unpm(k.c, vec3(0.5));
  float nearFloor = light.w;
  vec3 floorBounce = s.floorLight * nearFloor;
  vec3 colour = alb * light.x * light.y + 0.45 * s.env * alb + floorBounce * alb;
  colour = mix(colour, 0.55 * colour, k.thick);  // the side face is in shade
  if (shiny) colour += light.z;
  return vec4(min(colour, vec3(1.0)) * k.c.a, k.c.a);
}

// The coverage over the piece's life: gas keeps its mass as it grows, lights get a
// halo, in the last half of its life a piece softens into a fading blob, out of
// the body's plane it blurs, and a frame's travel spreads it thinner (the last two
// in the tone row's coverage factor).
float lifeCoverage(float m, PiecePose p, vec4 tone) {
  if (mShape == 4) {
    m /= p.area;  // the same mass over a growing area
  } else if (mShape == 5) {
    m += 0.18 / (1.0 + 10.0 * dot(p.l, p.l));  // halo
  }

  float rb = length(p.lf);
  float blob = 0.85 * exp(-1.6 * rb * rb);
  m = mix(m, min(m, blob) + 0.35 * blob, p.endB) * (1.0 - 0.85 * p.endB);
  return m * tone.w;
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
  Surroundings around = surroundings(asp);

  // The listed pieces, lowest index first. The test comes after the body (the set
  // is never empty here): a loop that tests first costs one more masked pass of
  // the body on rasterisers that run neighbouring pixels in lockstep.
  uvec3 left = tileSet;
  do {
    int i = takeLowest(left);  // before the body, whose `continue`s move to the next piece
    if (i < 0) break;
    vec4 reach = poseRow(i, kRowReach);
    vec4 frame = poseRow(i, kRowFrame);
    vec2 cp = reach.xy;
    float ext = reach.z;
    float life = reach.w;
    vec2 dp0 = P - cp;

    // Soft contact shadow on the floor strip, for pieces near the bottom.
    if (uv.y < kShadowStrip && frame.y >= 0.0) {
      vec2 sp = vec2(P.x - cp.x, 5.0 * (P.y - kFloorLine));
      shadow = max(shadow, exp(-dot(sp, sp) / frame.x) * frame.y * 0.5);
    }

    if (dot(dp0, dp0) > ext * ext) continue;
    if (life <= 0.0) continue;

    vec4 tone = poseRow(i, kRowTone);
    PiecePose pose = piecePose(P, dp0, i, frame, tone);
    PieceLook look;
    if (!pieceShape(pose, i, around.env, look)) continue;

    vec4 c = look.c;
    // Lit by the room where it glows less than half; droplets light themselves.
    bool lit = mShape == 4 ? !materialAdditive() : look.emissive < 0.5;
    if (lit && mShape != 3) c = litSolid(look, pose, around);
    c.rgb *= tone.x;  // brighter or darker by its seed, dimmer behind the body's plane

    float z = tone.y;
    float m = lifeCoverage(look.m, pose, tone);
    if (m <= 0.001) continue;
    layerPiece(c, m, look.emissive, z, layers);
  } while (any(notEqual(left, uvec3(0u))));

  fragColor = compositeLayers(f, layers.front, layers.back, layers.glowF, layers.glowB, shadow);
}
