#version 410 core
// Body velocity and the inertial costume in one draw with two outputs: the spring
// pair (spring velocity, and the tracked signal for the next frame's comparison)
// and the physics pair (body velocity, displacement), both from the previous
// frame's copies.
uniform sampler2D fieldTex;  // mask field of this frame
uniform sampler2D physTex;   // previous: rg body velocity (uv/s), ba displacement (uv)
uniform sampler2D physVTex;  // previous: rg spring velocity (uv/s), b soft mask, a luma
uniform sampler2D flowTex;   // flow inputs of this frame, with their margin (flowInputs)
uniform sampler2D flowReachTex;  // per cell of 8 x 8 texels, the window's largest differences (flowReach)
uniform sampler2D spreadTex;     // rg physTex's body velocity, b fieldTex's soft mask (spreadSource)
layout(std140) uniform PhysicsUniforms {
  vec2 fieldTexel;  // the look's unit, in uv: the window's and the spread's spacing
  vec2 gridTexel;   // one texel of the field, in uv: the flow inputs' differences span two
  float stepTime;   // seconds
  float warm;       // 0 while the previous copies are not real yet
  float inertia;    // drive of the spring
  float flowReach;  // 1: flowReachTex holds this frame's cells
};
in vec2 uv;
layout(location = 0) out vec4 springOut;
layout(location = 1) out vec4 physOut;
layout(location = 2) out vec4 displacementOut;  // rg: physOut's ba again, for the inertia disc

const float kSpring = 101.0;                   // about 1.6 Hz
const float kDamping = 2.0 * 0.35 * sqrt(101.0);  // damping ratio 0.35: visible overshoot
const float TAU = 6.28318530718;

// The flow inputs at the window tap (i, j), 1.5 of the look's unit apart around
// texel c of the flow inputs, read as a clamp-to-edge bilinear read would read them
// but weighted here: the inputs are single-precision floats, and whether a sampler
// filters those is up to the GPU (Apple's GL on Apple silicon, for one, need not).
vec3 flowFetch(ivec2 t) { return texelFetch(flowTex, clamp(t, ivec2(0), textureSize(flowTex, 0) - 1), 0).rgb; }

#if defined(FX_OFF_GRID) && defined(FX_NEAR_WINDOW)
// On a field so coarse that the whole window lies within FX_NEAR_WINDOW texels of its
// centre (thumbnails and small previews), every tap blends texels of the square of
// that reach around it. They are fetched once, each window column's horizontal
// blends of their rows are made once, and a tap picks two of those and blends them:
// the blends the four-texel read below makes, of the same texels, by the same
// fractions, with a fraction of its fetches.
const int kNear = FX_NEAR_WINDOW;
const int kNearSpan = 2 * kNear + 1;
vec3 nearRows[5 * kNearSpan];  // column i's blend of row r (-kNear .. kNear) at [kNearSpan * (i + 2) + r + kNear]
float nearFy[5];               // row j's fraction
int nearBelow[5];              // the texel row at or below row j's taps, from the centre's
void prepareWindow(ivec2 c) {
  vec3 n[kNearSpan * kNearSpan];
  for (int y = -kNear; y <= kNear; ++y)
    for (int x = -kNear; x <= kNear; ++x) n[kNearSpan * (y + kNear) + x + kNear] = flowFetch(c + ivec2(x, y));
  for (int i = -2; i <= 2; ++i) {
    // Tap (i, i): its x is column i's, its y row i's, computed as the four-texel read does.
    vec2 p = vec2(c) + vec2(i, i) * 1.5 * fieldTexel / gridTexel;  // texel c's centre at c
    ivec2 t = ivec2(floor(p));
    vec2 f = p - floor(p);
    int left = t.x - c.x;  // -kNear .. kNear - 1
    for (int r = 0; r < kNearSpan; ++r) {
      vec3 a = n[kNearSpan * r];
      vec3 b = n[kNearSpan * r + 1];
      for (int k = 1; k < 2 * kNear; ++k) {
        if (left == k - kNear) {
          a = n[kNearSpan * r + k];
          b = n[kNearSpan * r + k + 1];
        }
      }
      nearRows[kNearSpan * (i + 2) + r] = mix(a, b, f.x);
    }
    nearFy[i + 2] = f.y;
    nearBelow[i + 2] = t.y - c.y;
  }
}
vec3 flowTap(ivec2 c, int i, int j) {
  int column = kNearSpan * (i + 2);
  int below = nearBelow[j + 2];
  vec3 lo = nearRows[column];
  vec3 hi = nearRows[column + 1];
  for (int k = 1; k < 2 * kNear; ++k) {
    if (below == k - kNear) {
      lo = nearRows[column + k];
      hi = nearRows[column + k + 1];
    }
  }
  return mix(lo, hi, nearFy[j + 2]);
}
#elif defined(FX_OFF_GRID)
void prepareWindow(ivec2 c) {}
// On a field coarser than the look's unit (small frames) the window's spacing is a
// fraction of a texel and its taps fall anywhere between texels: each is weighted
// from the four around it, as a bilinear read would.
vec3 flowTap(ivec2 c, int i, int j) {
  vec2 p = vec2(c) + vec2(i, j) * 1.5 * fieldTexel / gridTexel;  // texel c's centre at c
  ivec2 t = ivec2(floor(p));
  vec2 f = p - floor(p);
  vec3 below = mix(flowFetch(t), flowFetch(t + ivec2(1, 0)), f.x);
  vec3 above = mix(flowFetch(t + ivec2(0, 1)), flowFetch(t + ivec2(1, 1)), f.x);
  return mix(below, above, f.y);
}
#else
void prepareWindow(ivec2 c) {}
// Where the look's unit is the field's own texel, the tap is 3 * (i, j) half texels
// away: on a texel where that count is even, halfway between two where it is odd, so
// a tap takes one, two or four fetches, known once the loop is unrolled.
vec3 flowTap(ivec2 c, int i, int j) {
  ivec2 halves = 3 * ivec2(i, j);
  ivec2 t = c + (halves >> 1);  // >> sign-extends: the texel at or below the tap
  bool betweenX = (halves.x & 1) != 0;
  bool betweenY = (halves.y & 1) != 0;
  vec3 v = flowFetch(t);
  if (betweenX) v = 0.5 * (v + flowFetch(t + ivec2(1, 0)));
  if (betweenY) {
    vec3 w = flowFetch(t + ivec2(0, 1));
    if (betweenX) w = 0.5 * (w + flowFetch(t + ivec2(1, 1)));
    v = 0.5 * (v + w);
  }
  return v;
}
#endif

// The velocity the 5 x 5 window around this texel measures (uv per second), and in
// `structure` how much edge it had to go on.
//
// Lucas-Kanade over the window: a window sees edges of several directions, which
// resolves the aperture problem of a single edge's normal flow. The tracked signal
// is the soft mask with a quarter of luminance, so texture inside the body gives
// the flow something to hold on to; its differences come precomputed, one read per
// window point.
vec2 windowFlow(out float structure) {
  // A field position in the flow inputs, whose margin keeps every read of the
  // window away from their clamped edge.
  vec2 fieldSize = vec2(textureSize(fieldTex, 0));
  vec2 flowSize = vec2(textureSize(flowTex, 0));
  vec2 margin = 0.5 * (flowSize - fieldSize);

  float sxx = 0.0, sxy = 0.0, syy = 0.0, sxt = 0.0, syt = 0.0;
  // This texel of the field (the step is drawn at its size) in the flow inputs.
  ivec2 centre = ivec2(gl_FragCoord.xy) + ivec2(margin);
  prepareWindow(centre);
  for (int j = -2; j <= 2; ++j) {
    for (int i = -2; i <= 2; ++i) {
      vec3 flow = flowTap(centre, i, j);
      vec2 g = flow.rg / (2.0 * gridTexel);
      float t = flow.b / stepTime;
      float w = exp(-float(i * i + j * j) * 0.25);
      sxx += g.x * g.x * w;
      sxy += g.x * g.y * w;
      syy += g.y * g.y * w;
      sxt += g.x * t * w;
      syt += g.y * t * w;
    }
  }
  float tr = sxx + syy;
  float lambda = 0.02 * tr + 0.001;
  float det = (sxx + lambda) * (syy + lambda) - sxy * sxy;
  vec2 vn = -vec2((syy + lambda) * sxt - sxy * syt, (sxx + lambda) * syt - sxy * sxt) / max(det, 1e-6);
  vn = clamp(vn, -4.0, 4.0);
  // Slower apparent motion is keying and sensor noise.
  vn *= smoothstep(0.03, 0.09, length(vn));
  structure = tr;
  return vn;
}

// The structure below which the window's measurement has no weight.
const float kStructureFloor = 20.0;
// The sum of the window's tap weights exp(-(i^2 + j^2) / 4), rounded up.
const float kWindowWeights = 10.85;
const int kReachCell = 8;

// Whether the window's structure is below its floor for certain, by the flow
// reach's cell of this texel: each tap's squared difference is at most the cell's
// largest, so the window's sum stays under the weights' sum times that; 1% spares
// the rounding of the sums. Where it holds, the window's weight is zero and what
// it measured never reaches the velocity.
bool windowWithoutStructure() {
  if (flowReach < 0.5) return false;
  ivec2 cell = min(ivec2(gl_FragCoord.xy) / kReachCell, textureSize(flowReachTex, 0) - 1);
  vec2 g = texelFetch(flowReachTex, cell, 0).rg / (2.0 * gridTexel);
  return kWindowWeights * dot(g, g) < 0.99 * kStructureFloor;
}

// Neighbour spread so that limbs move as a whole, preferring velocities from
// inside the body. The velocity and the mask come from one texture holding both.
vec2 neighbourVelocity(vec2 e) {
  vec2 nbr = vec2(0.0);
  float nbrWeight = 0.0;
  for (int k = 0; k < 8; ++k) {
    float angle = TAU * float(k) / 8.0;
    vec2 q = uv + vec2(cos(angle), sin(angle)) * e * 2.5;
    vec4 n = texture(spreadTex, q);
    float wk = 0.3 + n.b;
    nbr += n.rg * wk;
    nbrWeight += wk;
  }
  return nbr / nbrWeight;
}

#ifdef FX_PHYSICS_MARK
// Marks (in the stencil, its colour writes masked) the texels that need the window.
void main() {
  if (windowWithoutStructure()) discard;
  springOut = vec4(0.0);
  physOut = vec4(0.0);
  displacementOut = vec4(0.0);
}
#else
void main() {
  vec2 e = fieldTexel;
  vec4 F = texture(fieldTex, uv);
  vec4 P = texture(physTex, uv);
  vec4 V = texture(physVTex, uv);

  float tr = 0.0;
  vec2 vn = vec2(0.0);
#ifndef FX_PHYSICS_STILL
  // The window is the body of a loop of one round or none: a GPU that runs
  // neighbouring texels in lockstep leaves a loop as soon as none of them wants
  // another round, where it would run both sides of a branch. A software
  // rasteriser runs the round regardless: there the step is split by a stencil
  // (FX_PHYSICS_STILL, the variant without the window, draws the texels where it
  // weighs nothing).
  for (int r = 0; r < (windowWithoutStructure() ? 0 : 1); ++r) vn = windowFlow(tr);
#endif
  // The measurement counts only where there is structure to track.
  float w = smoothstep(kStructureFloor, 200.0, tr) * warm;
  vec2 nbr = neighbourVelocity(e);

  // The body keeps its velocity longer (1.5 per second) than empty space (4).
  float inside = smoothstep(0.3, 0.7, F.g);
  float keep = exp(-stepTime * mix(4.0, 1.5, inside));
  vec2 vel = mix(mix(nbr, P.rg, 0.35) * keep, vn, 0.6 * w) * warm;
  vec2 acc = clamp((vel - P.rg) / stepTime, -6.0, 6.0);

  // The costume is pushed against the body's acceleration; semi-implicit Euler.
  vec2 sv = V.rg + (-kSpring * P.ba - kDamping * V.rg - 3.0 * inertia * acc) * stepTime;
  vec2 d = clamp(P.ba + sv * stepTime, -0.08, 0.08);

  // The spring pair records this frame's signal even while warming up, so the
  // first real step has a valid comparison.
  springOut = vec4(sv * warm, F.g, F.a);
  physOut = vec4(vel, d * warm);
  displacementOut = vec4(physOut.ba, 0.0, 0.0);
}
#endif
