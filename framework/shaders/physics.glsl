#version 410 core
// Body velocity and the inertial costume. Stage 0 writes the spring pair
// (spring velocity, and the tracked signal for the next frame's comparison),
// stage 1 the physics pair (body velocity, displacement). Both stages compute the
// whole step from the same previous-frame inputs.
uniform sampler2D fieldTex;  // mask field of this frame
uniform sampler2D physTex;   // previous: rg body velocity (uv/s), ba displacement (uv)
uniform sampler2D physVTex;  // previous: rg spring velocity (uv/s), b soft mask, a luma
uniform vec2 fieldTexel;
uniform float dt;       // step time in seconds
uniform float warm;     // 0 while the previous copies are not real yet
uniform float inertia;  // drive of the spring
uniform float stage;    // 0: spring pair, 1: physics pair
in vec2 uv;
out vec4 fragColor;

const float kSpring = 101.0;                   // about 1.6 Hz
const float kDamping = 2.0 * 0.35 * sqrt(101.0);  // damping ratio 0.35: visible overshoot
const float TAU = 6.28318530718;

// The tracked signal: the soft mask with a quarter of luminance, so texture inside
// the body gives the flow something to hold on to.
float sig(vec2 q) {
  vec4 f = texture(fieldTex, q);
  return 0.75 * f.g + 0.25 * f.a;
}

float prevSig(vec2 q) {
  vec4 v = texture(physVTex, q);
  return 0.75 * v.b + 0.25 * v.a;
}

void main() {
  vec2 e = fieldTexel;
  vec4 F = texture(fieldTex, uv);
  vec4 P = texture(physTex, uv);
  vec4 V = texture(physVTex, uv);

  // Lucas-Kanade over a 5 x 5 window: a window sees edges of several directions,
  // which resolves the aperture problem of a single edge's normal flow.
  float sxx = 0.0, sxy = 0.0, syy = 0.0, sxt = 0.0, syt = 0.0;
  for (int j = -2; j <= 2; ++j) {
    for (int i = -2; i <= 2; ++i) {
      vec2 q = uv + vec2(i, j) * e * 1.5;
      vec2 g = vec2(sig(q + vec2(e.x, 0.0)) - sig(q - vec2(e.x, 0.0)),
                    sig(q + vec2(0.0, e.y)) - sig(q - vec2(0.0, e.y))) / (2.0 * e);
      float t = (sig(q) - prevSig(q)) / dt;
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
  // The measurement counts only where there is structure to track.
  float w = smoothstep(20.0, 200.0, tr) * warm;

  // Neighbour spread so that limbs move as a whole, preferring velocities from
  // inside the body.
  vec2 nbr = vec2(0.0);
  float nbrWeight = 0.0;
  for (int k = 0; k < 8; ++k) {
    float angle = TAU * float(k) / 8.0;
    vec2 q = uv + vec2(cos(angle), sin(angle)) * e * 2.5;
    float wk = 0.3 + texture(fieldTex, q).g;
    nbr += texture(physTex, q).rg * wk;
    nbrWeight += wk;
  }
  nbr /= nbrWeight;

  // The body keeps its velocity longer (1.5 per second) than empty space (4).
  float inside = smoothstep(0.3, 0.7, F.g);
  float keep = exp(-dt * mix(4.0, 1.5, inside));
  vec2 vel = mix(mix(nbr, P.rg, 0.35) * keep, vn, 0.6 * w) * warm;
  vec2 acc = clamp((vel - P.rg) / dt, -6.0, 6.0);

  // The costume is pushed against the body's acceleration; semi-implicit Euler.
  vec2 sv = V.rg + (-kSpring * P.ba - kDamping * V.rg - 3.0 * inertia * acc) * dt;
  vec2 d = clamp(P.ba + sv * dt, -0.08, 0.08);

  // The spring pair records this frame's signal even while warming up, so the
  // first real step has a valid comparison.
  fragColor = stage < 0.5 ? vec4(sv * warm, F.g, F.a) : vec4(vel, d * warm);
}
