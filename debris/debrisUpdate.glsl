#version 410 core
// Advances every debris piece by one frame. Piece i is texel column i of the four
// 96x1 state textures:
//   s0 (pos.xy, vel.xy)   uv of the render and uv per second, y up
//   s1 (life, grav, ang, spin)
//   s2 (size, sd, spawned, lifeS)
//   s3 (z, vz, tilt, tspd)
// The program is drawn four times per frame with identical inputs; `stage` picks
// which of the four textures this draw writes. Every draw recomputes the whole new
// state deterministically (randoms come from a stateless hash), so the four draws
// agree without a multi-target pass.

in vec2 uv;
out vec4 fragColor;

uniform sampler2D fxTex;      // this frame's look, premultiplied
uniform sampler2D s0Tex;
uniform sampler2D s1Tex;
uniform sampler2D s2Tex;
uniform sampler2D s3Tex;
uniform sampler2D physTex;    // rg body velocity, uv per second
uniform sampler2D fieldTex;   // r mask, g small blur, b large blur
uniform sampler2D motionTex;  // r motion trail

uniform float stage;
uniform float dt;
uniform float amount;
uniform float inertia;
uniform float seed;
uniform float aspect;
uniform float useMotion;

uniform float mG;
uniform float mTau;
uniform float mInherit;
uniform float mPop;
uniform float mSpin;
uniform float mLife;
uniform float mSizeMin;
uniform float mSizeMax;
uniform float mSpawn;
uniform float mDrip;
uniform float mTurb;
uniform float mSizeBy;
uniform float mRest;
uniform float mFric;
uniform float mCollide;
uniform float mFloor;

const float kGradStep = 0.004;  // central differences of the large blur, uv

float h21(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}

#include "debris/pieces/finiteBits.glsl"

float largeBlur(vec2 p) { return textureLod(fieldTex, p, 0.0).b; }

vec2 largeBlurGradient(vec2 p) {
  return vec2(largeBlur(p + vec2(kGradStep, 0.0)) - largeBlur(p - vec2(kGradStep, 0.0)),
              largeBlur(p + vec2(0.0, kGradStep)) - largeBlur(p - vec2(0.0, kGradStep)));
}

void main() {
  int i = int(gl_FragCoord.x);
  float fi = float(i);
  ivec2 texel = ivec2(i, 0);
  vec4 S0 = texelFetch(s0Tex, texel, 0);
  vec4 S1 = texelFetch(s1Tex, texel, 0);
  vec4 S2 = texelFetch(s2Tex, texel, 0);
  vec4 S3 = texelFetch(s3Tex, texel, 0);

  vec2 pos = S0.xy;
  vec2 vel = S0.zw;
  float life = S1.x;
  float grav = S1.y;
  float ang = S1.z;
  float spin = S1.w;
  float size = S2.x;
  float sd = S2.y;
  float spawned = 0.0;
  float lifeS = S2.w > 0.1 ? S2.w : 1.0;
  float z = S3.x;
  float vz = S3.y;
  float tilt = S3.z;
  float tspd = S3.w;

  float asp = max(aspect, 1e-4);

  if (life > 0.0) {
    // Drag and gravity integrated exactly, so the path does not depend on the frame
    // rate. A bigger piece is heavier for its area and gets a longer time constant.
    float sizeMid = 0.5 * (mSizeMin + mSizeMax);
    float tau = max(mTau * clamp(size / max(sizeMid, 1e-4), 0.35, 2.8), 1e-4);
    float k = exp(-dt / tau);
    vec2 gv = vec2(0.0, -grav * tau);
    vec2 v0 = vel;
    vel = gv + (v0 - gv) * k;
    vel += vec2(h21(vec2(fi, seed)) - 0.5, h21(vec2(seed, fi + 5.0)) - 0.5) * mTurb *
           vec2(1.0 / asp, 1.0) * sqrt(dt) * 4.0;
    // The position follows the exact integral from v0; the turbulence kick acts
    // from the next frame on.
    pos += gv * dt + (v0 - gv) * tau * (1.0 - k);

    // The body: only pieces old enough to have left it and at its depth.
    float age = (1.0 - life) * mLife;
    if (mCollide > 0.0 && age > 0.08 && abs(z) < 0.28) {
      vec4 Fc = textureLod(fieldTex, pos, 0.0);
      if (Fc.r > 0.5) {
        vec2 gn = largeBlurGradient(pos);
        vec2 gP = vec2(gn.x / asp, gn.y);
        float gl = length(gP);
        if (gl > 1e-6) {
          vec2 n = -gP / gl;  // the blur rises inwards: its downhill is outwards
          vec2 vP = vec2(vel.x * asp, vel.y);
          vec2 bP = textureLod(physTex, pos, 0.0).rg * 1.6;
          bP.x *= asp;
          vec2 vr = vP - bP;
          float vn = dot(vr, n);
          if (vn < 0.0) {
            vec2 vt = vr - vn * n;
            float r = mRest * mCollide;
            float fr = mFric * mCollide;
            vr = -r * vn * n + vt * (1.0 - fr);
            spin += (vt.x * n.y - vt.y * n.x) * 40.0 * fr;  // grazing hits tumble
            tspd += abs(vn) * 6.0 * fr;
            vP = bP + vr;
            vel = vec2(vP.x / asp, vP.y);
          }
          float pen = max((Fc.g - 0.5) * 0.03, 0.0) + 0.004;
          pos += vec2(n.x / asp, n.y) * pen * mCollide;
        }
      }
    }

    // The floor catches falling pieces only; drifting and rising ones pass.
    if (mFloor > 0.5 && mCollide > 0.0 && grav > 0.05) {
      float fy = 0.03 + 0.5 * size;
      if (pos.y < fy) {
        pos.y = fy;
        if (vel.y < 0.0) {
          vel.y = -vel.y * mRest;
          if (vel.y < 0.06) vel.y = 0.0;  // settled
          vel.x *= 1.0 - 0.7 * mFric;
          spin *= 0.4;
          tspd *= 0.3;
        }
        vel.x *= exp(-dt * 6.0 * mFric);
        tilt = mix(tilt, floor(tilt / 3.14159 + 0.5) * 3.14159, 0.25);  // lies down flat
      }
    }

    if (mCollide > 0.0) {
      if (pos.x < 0.0 && vel.x < 0.0) {
        pos.x = 0.0;
        vel.x = -vel.x * mRest;
      }
      if (pos.x > 1.0 && vel.x > 0.0) {
        pos.x = 1.0;
        vel.x = -vel.x * mRest;
      }
    }

    vz *= k;
    z = clamp(z + vz * dt, -1.1, 3.0);

    ang += spin * dt;
    spin *= exp(-dt / 1.5);
    tilt += tspd * dt;
    tspd *= exp(-dt / 2.0);

    life -= dt / max(mLife * lifeS, 1e-3);
    if (pos.x < -0.2 || pos.x > 1.2 || pos.y < -0.2 || pos.y > 1.35) life = 0.0;
  } else if (h21(vec2(fi, seed)) < min(amount * 0.6 * mSpawn, 0.95)) {
    // A free piece looks for a place to break off: the first of 24 candidates on
    // the moving outline where the look is nearly opaque.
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

      vec4 hh = vec4(h21(vec2(fi, seed + 7.0)), h21(vec2(fi + 9.0, seed)), h21(vec2(seed, 3.0 * fi)),
                     h21(vec2(0.7 * seed, fi + 11.0)));
      float strong = smoothstep(0.15, 1.2, spd);

      pos = c;
      z = 0.0;
      life = 1.0;
      ang = 0.0;
      tilt = 0.0;
      vec2 inherited = bv * mInherit * inertia;
      if (drip) {
        vel = vec2(0.0, -0.05);
        vz = 0.0;
      } else {
        vel = inherited + nout * (mPop * (0.6 + 0.8 * hh.z) * (0.5 + strong)) * vec2(1.0 / asp, 1.0) * inertia +
              (hh.xy - 0.5) * vec2(0.14 / asp, 0.14) * (0.5 + strong);
        // Some pieces fly towards the camera, some away.
        vz = (hh.w - 0.5) * 2.0 * (1.8 * mPop + 0.15) * (0.4 + strong) * inertia;
      }
      grav = (mG >= 0.0 && mG < 0.5) ? 0.02 + 0.12 * hh.x : mG * (0.8 + 0.4 * hh.x);
      spin = (hh.y - 0.5) * 2.0 * mSpin * (0.5 + strong);
      tspd = (hh.z - 0.5) * 2.0 * (1.2 * mSpin + 0.4) * (0.4 + strong);

      float sMid = 0.5 * (mSizeMin + mSizeMax);
      float target = mSizeBy >= 0.0 ? mSizeMax : mSizeMin;
      size = mix(sMid, target, strong * abs(mSizeBy)) * (0.65 + 0.7 * hh.z);
      size *= exp((hh.w - 0.5) * 1.9);  // many small bits, a few big chunks
      size = clamp(size, 0.4 * mSizeMin, 2.0 * mSizeMax);

      // Light pieces are flung harder, heavy ones lag behind the body.
      float massK = clamp(size / max(sMid, 1e-4), 0.4, 2.5);
      if (!drip) vel = (vel - inherited) / sqrt(massK) + inherited * (0.7 + 0.6 * fract(5.3 * hh.y));

      lifeS = 0.6 + 0.8 * fract(7.31 * hh.x + hh.w);
      sd = 97.0 * hh.x;
      spawned = 1.0;
      break;
    }
  }

  vec4 o0 = vec4(pos, vel);
  vec4 o1 = vec4(max(life, 0.0), grav, ang, spin);
  vec4 o2 = vec4(size, sd, spawned, lifeS);
  vec4 o3 = vec4(z, vz, tilt, tspd);
  // A piece whose state stopped being a number (a bad field value) would never
  // leave the frame and would poison every pixel it is tested against: free it.
  if (!(finiteBits(o0) && finiteBits(o1) && finiteBits(o2) && finiteBits(o3))) {
    o0 = vec4(0.0);
    o1 = vec4(0.0);
    o2 = vec4(0.0, 0.0, 0.0, 1.0);
    o3 = vec4(0.0);
  }

  if (stage < 0.5) fragColor = o0;
  else if (stage < 1.5) fragColor = o1;
  else if (stage < 2.5) fragColor = o2;
  else fragColor = o3;
}
