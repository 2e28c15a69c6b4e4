#version 410 core
// Advances every debris piece by one frame. Piece i is texel column i of the four
// 96x1 state textures:
//   s0 (pos.xy, vel.xy)   uv of the render and uv per second, y up
//   s1 (life, grav, ang, spin)
//   s2 (size, sd, spawned, lifeS)
//   s3 (z, vz, tilt, tspd)
// One draw writes all four, one output each, into the other set of textures: a
// piece's new state depends only on its old state and this frame's inputs, and
// every random comes from a stateless hash.

in vec2 uv;
layout(location = 0) out vec4 s0Out;
layout(location = 1) out vec4 s1Out;
layout(location = 2) out vec4 s2Out;
layout(location = 3) out vec4 s3Out;

uniform sampler2D fxTex;      // this frame's look, premultiplied
uniform sampler2D s0Tex;
uniform sampler2D s1Tex;
uniform sampler2D s2Tex;
uniform sampler2D s3Tex;
uniform sampler2D physTex;    // rg body velocity, uv per second
uniform sampler2D fieldTex;   // r mask, g small blur, b large blur
uniform sampler2D motionTex;  // r motion trail

// DebrisUpdateUniforms (debris/DebrisUniforms.h): the frame's values, then the
// material row as the C++ record holds it (the collision strength with Collide
// applied); the update reads only some of the row.
layout(std140) uniform DebrisUpdateUniforms {
  float stepTime;   // seconds
  float amount;
  float inertia;
  float seed;
  float aspect;
  float useMotion;
  float mFloor;     // the Ground parameter
#include "debris/pieces/materialRow.glsl"
};

const float kGradStep = 0.004;  // central differences of the large blur, uv

#include "debris/pieces/pieceHash.glsl"

#include "debris/pieces/finiteBits.glsl"

float largeBlur(vec2 p) { return textureLod(fieldTex, p, 0.0).b; }

vec2 largeBlurGradient(vec2 p) {
  return vec2(largeBlur(p + vec2(kGradStep, 0.0)) - largeBlur(p - vec2(kGradStep, 0.0)),
              largeBlur(p + vec2(0.0, kGradStep)) - largeBlur(p - vec2(0.0, kGradStep)));
}

// One piece, as its four texels hold it.
struct Piece {
  vec2 pos;       // uv of the render, y up
  vec2 vel;       // uv per second
  float life;     // 1 when it breaks off, 0 when free
  float grav;     // its own gravity
  float ang;      // turn in the picture plane
  float spin;     // turn per second
  float size;     // frame heights
  float sd;       // seed of its shape and shading
  float spawned;  // 1 in the frame it broke off
  float lifeS;    // its own share of the material's life
  float z;        // depth in front of (< 0) or behind the body's plane
  float vz;       // depth per second
  float tilt;     // turn about its own axis
  float tspd;     // tilt per second
};

Piece readPiece(ivec2 texel) {
  vec4 S0 = texelFetch(s0Tex, texel, 0);
  vec4 S1 = texelFetch(s1Tex, texel, 0);
  vec4 S2 = texelFetch(s2Tex, texel, 0);
  vec4 S3 = texelFetch(s3Tex, texel, 0);
  // Only a newly broken-off piece is marked spawned.
  return Piece(S0.xy, S0.zw, S1.x, S1.y, S1.z, S1.w, S2.x, S2.y, 0.0, S2.w > 0.1 ? S2.w : 1.0, S3.x, S3.y, S3.z,
               S3.w);
}

// Drag and gravity integrated exactly, so the path does not depend on the frame
// rate. A bigger piece is heavier for its area and gets a longer time constant.
// Returns the frame's drag factor, which slows the depth travel as well.
float fly(inout Piece p, float fi, float asp) {
  float sizeMid = 0.5 * (mSizeMin + mSizeMax);
  float tau = max(mTau * clamp(p.size / max(sizeMid, 1e-4), 0.35, 2.8), 1e-4);
  float k = exp(-stepTime / tau);
  vec2 gv = vec2(0.0, -p.grav * tau);
  vec2 v0 = p.vel;
  p.vel = gv + (v0 - gv) * k;
  p.vel += vec2(h21(vec2(fi, seed)) - 0.5, h21(vec2(seed, fi + 5.0)) - 0.5) * mTurb * vec2(1.0 / asp, 1.0) *
           sqrt(stepTime) * 4.0;
  // The position follows the exact integral from v0; the turbulence kick acts
  // from the next frame on.
  p.pos += gv * stepTime + (v0 - gv) * tau * (1.0 - k);
  return k;
}

// A piece moving into the body, relative to the body's own motion there, bounces
// off its outline (outward normal n, in P) with the material's restitution and
// friction.
void bounceOffBody(inout Piece p, vec2 n, float asp) {
  vec2 vP = vec2(p.vel.x * asp, p.vel.y);
  vec2 bP = textureLod(physTex, p.pos, 0.0).rg * 1.6;
  bP.x *= asp;
  vec2 vr = vP - bP;
  float vn = dot(vr, n);
  if (vn < 0.0) {
    vec2 vt = vr - vn * n;
    float r = mRest * mCollide;
    float fr = mFric * mCollide;
    vr = -r * vn * n + vt * (1.0 - fr);
    p.spin += (vt.x * n.y - vt.y * n.x) * 40.0 * fr;  // grazing hits tumble
    p.tspd += abs(vn) * 6.0 * fr;
    vP = bP + vr;
    p.vel = vec2(vP.x / asp, vP.y);
  }
}

// The body: only pieces old enough to have left it and at its depth bounce off it
// and are pushed back out of it.
void hitBody(inout Piece p, float asp) {
  float age = (1.0 - p.life) * mLife;
  if (mCollide > 0.0 && age > 0.08 && abs(p.z) < 0.28) {
    vec4 Fc = textureLod(fieldTex, p.pos, 0.0);
    if (Fc.r > 0.5) {
      vec2 gn = largeBlurGradient(p.pos);
      vec2 gP = vec2(gn.x / asp, gn.y);
      float gl = length(gP);
      if (gl > 1e-6) {
        vec2 n = -gP / gl;  // the blur rises inwards: its downhill is outwards
        bounceOffBody(p, n, asp);
        float pen = max((Fc.g - 0.5) * 0.03, 0.0) + 0.004;
        p.pos += vec2(n.x / asp, n.y) * pen * mCollide;
      }
    }
  }
}

// The floor catches falling pieces only; drifting and rising ones pass.
void hitFloor(inout Piece p) {
  if (mFloor > 0.5 && mCollide > 0.0 && p.grav > 0.05) {
    float fy = 0.03 + 0.5 * p.size;
    if (p.pos.y < fy) {
      p.pos.y = fy;
      if (p.vel.y < 0.0) {
        p.vel.y = -p.vel.y * mRest;
        if (p.vel.y < 0.06) p.vel.y = 0.0;  // settled
        p.vel.x *= 1.0 - 0.7 * mFric;
        p.spin *= 0.4;
        p.tspd *= 0.3;
      }
      p.vel.x *= exp(-stepTime * 6.0 * mFric);
      p.tilt = mix(p.tilt, floor(p.tilt / 3.14159 + 0.5) * 3.14159, 0.25);  // lies down flat
    }
  }
}

// The sides of the frame send pieces moving out back in.
void hitSides(inout Piece p) {
  if (mCollide > 0.0) {
    if (p.pos.x < 0.0 && p.vel.x < 0.0) {
      p.pos.x = 0.0;
      p.vel.x = -p.vel.x * mRest;
    }
    if (p.pos.x > 1.0 && p.vel.x > 0.0) {
      p.pos.x = 1.0;
      p.vel.x = -p.vel.x * mRest;
    }
  }
}

// Depth travel slowed by the drag factor k, spin and tumble dying away, and the
// life running out, at once for a piece that has left the frame.
void turnAndAge(inout Piece p, float k) {
  p.vz *= k;
  p.z = clamp(p.z + p.vz * stepTime, -1.1, 3.0);

  p.ang += p.spin * stepTime;
  p.spin *= exp(-stepTime / 1.5);
  p.tilt += p.tspd * stepTime;
  p.tspd *= exp(-stepTime / 2.0);

  p.life -= stepTime / max(mLife * p.lifeS, 1e-3);
  if (p.pos.x < -0.2 || p.pos.x > 1.2 || p.pos.y < -0.2 || p.pos.y > 1.35) p.life = 0.0;
}

void moveLivePiece(inout Piece p, float fi, float asp) {
  float k = fly(p, fi, asp);
  hitBody(p, asp);
  hitFloor(p);
  hitSides(p);
  turnAndAge(p, k);
}

// A place on the outline where a piece can break off.
struct BreakPoint {
  vec2 c;      // uv
  vec2 bv;     // the body's velocity there, uv per second
  float spd;   // its speed in P
  vec2 nout;   // outwards from the body
  bool drip;   // slow and facing down: a drip falls from there
};

// The first of 24 candidates on the moving outline where the look is nearly
// opaque; false when there is none.
bool findBreakPoint(float fi, float asp, out BreakPoint b) {
  b = BreakPoint(vec2(0.0), vec2(0.0), 0.0, vec2(0.0), false);
  float dripDraw = h21(vec2(fi + 3.0, 2.3 * seed));
  for (int kk = 0; kk < 24; ++kk) {
    float fk = float(kk);
    vec2 c = vec2(h21(vec2(1.37 * fi + fk, 1.1 * seed)), h21(vec2(2.11 * fk + fi, 1.7 * seed + 3.0)));
    vec2 bv = textureLod(physTex, c, 0.0).rg * 1.6;
    float spd = length(bv * vec2(asp, 1.0));
    float edge = 1.0 - 2.0 * abs(largeBlur(c) - 0.5);
    float mot = useMotion > 0.5 ? textureLod(motionTex, c, 0.0).r : 1.0;
    if (edge < 0.35 || mot < 0.3 || textureLod(fxTex, c, 0.0).a < 0.6) continue;
    vec2 gn = largeBlurGradient(c);
    float gl = length(gn);
    vec2 nout = gl > 1e-5 ? -gn / gl : vec2(0.0);
    bool drip = mDrip > 0.0 && nout.y < -0.55 && spd < 0.15;
    if (spd < 0.15 && !drip) continue;
    // Independent of the candidate: in a given frame a piece takes drips or not.
    if (drip && dripDraw > 0.25) continue;
    b = BreakPoint(c, bv, spd, nout, drip);
    return true;
  }
  return false;
}

// Many small bits, a few big chunks; stronger motion moves the size towards the
// material's large or small end.
float breakOffSize(float strong, vec4 hh) {
  float sMid = 0.5 * (mSizeMin + mSizeMax);
  float target = mSizeBy >= 0.0 ? mSizeMax : mSizeMin;
  float size = mix(sMid, target, strong * abs(mSizeBy)) * (0.65 + 0.7 * hh.z);
  size *= exp((hh.w - 0.5) * 1.9);
  return clamp(size, 0.4 * mSizeMin, 2.0 * mSizeMax);
}

// The launch: flung outwards and along with the body, harder the faster it moves,
// or a drip falling gently.
void launch(inout Piece p, BreakPoint b, float strong, vec4 hh, float asp) {
  vec2 inherited = b.bv * mInherit * inertia;
  if (b.drip) {
    p.vel = vec2(0.0, -0.05);
    p.vz = 0.0;
  } else {
    p.vel = inherited + b.nout * (mPop * (0.6 + 0.8 * hh.z) * (0.5 + strong)) * vec2(1.0 / asp, 1.0) * inertia +
            (hh.xy - 0.5) * vec2(0.14 / asp, 0.14) * (0.5 + strong);
    // Some pieces fly towards the camera, some away.
    p.vz = (hh.w - 0.5) * 2.0 * (1.8 * mPop + 0.15) * (0.4 + strong) * inertia;
  }
  p.grav = (mG >= 0.0 && mG < 0.5) ? 0.02 + 0.12 * hh.x : mG * (0.8 + 0.4 * hh.x);
  p.spin = (hh.y - 0.5) * 2.0 * mSpin * (0.5 + strong);
  p.tspd = (hh.z - 0.5) * 2.0 * (1.2 * mSpin + 0.4) * (0.4 + strong);

  p.size = breakOffSize(strong, hh);

  // Light pieces are flung harder, heavy ones lag behind the body.
  float sMid = 0.5 * (mSizeMin + mSizeMax);
  float massK = clamp(p.size / max(sMid, 1e-4), 0.4, 2.5);
  if (!b.drip) p.vel = (p.vel - inherited) / sqrt(massK) + inherited * (0.7 + 0.6 * fract(5.3 * hh.y));
}

// A free piece breaks off at b.
void breakOff(inout Piece p, BreakPoint b, float fi, float asp) {
  vec4 hh = vec4(h21(vec2(fi, seed + 7.0)), h21(vec2(fi + 9.0, seed)), h21(vec2(seed, 3.0 * fi)),
                 h21(vec2(0.7 * seed, fi + 11.0)));
  float strong = smoothstep(0.15, 1.2, b.spd);

  p.pos = b.c;
  p.z = 0.0;
  p.life = 1.0;
  p.ang = 0.0;
  p.tilt = 0.0;
  launch(p, b, strong, hh, asp);
  p.lifeS = 0.6 + 0.8 * fract(7.31 * hh.x + hh.w);
  p.sd = 97.0 * hh.x;
  p.spawned = 1.0;
}

void writePiece(Piece p) {
  vec4 o0 = vec4(p.pos, p.vel);
  vec4 o1 = vec4(max(p.life, 0.0), p.grav, p.ang, p.spin);
  vec4 o2 = vec4(p.size, p.sd, p.spawned, p.lifeS);
  vec4 o3 = vec4(p.z, p.vz, p.tilt, p.tspd);
  // A piece whose state stopped being a number (a bad field value) would never
  // leave the frame and would poison every pixel it is tested against: free it.
  if (!(finiteBits(o0) && finiteBits(o1) && finiteBits(o2) && finiteBits(o3))) {
    o0 = vec4(0.0);
    o1 = vec4(0.0);
    o2 = vec4(0.0, 0.0, 0.0, 1.0);
    o3 = vec4(0.0);
  }
  s0Out = o0;
  s1Out = o1;
  s2Out = o2;
  s3Out = o3;
}

void main() {
  int i = int(gl_FragCoord.x);
  float fi = float(i);
  Piece p = readPiece(ivec2(i, 0));
  float asp = max(aspect, 1e-4);

  if (p.life > 0.0) {
    moveLivePiece(p, fi, asp);
  } else if (h21(vec2(fi, seed)) < min(amount * 0.6 * mSpawn, 0.95)) {
    // A free piece looks for a place to break off.
    BreakPoint b;
    if (findBreakPoint(fi, asp, b)) breakOff(p, b, fi, asp);
  }
  writePiece(p);
}
