// Where a piece stands on screen and how far it can reach, shared by the composite
// and the tile pass that culls it: both must agree on the reach exactly, or the
// tile pass would leave out pieces the composite draws. P is the composite's
// aspect-scaled space, (uv.x * aspect, uv.y). The including program declares
// aspect, lastDt, mStretch, mExpand, mFlutA, mFlutW, mQuant and mShape.

const float DCAM = 2.0;  // camera distance, frame heights

struct PieceReach {
  float persp;  // nearer is bigger and further from the centre
  vec2 cp;      // centre in P after perspective
  vec2 vP;      // velocity in P after perspective
  float spd;    // |vP|
  float sz0;    // size after perspective
  float ext;    // radius of everything it can cover
};

// A gas cloud's three lobes and the blob it fades into all fall below the
// composite's cut-off (0.001) beyond 2 of its current sizes from its centre (1.96
// for the sum of their bounds), once the size has grown over the life and been
// stretched by one frame's travel. Its reach is cut down to that: the general one
// must allow for the full growth from birth and is several times wider while the
// cloud is young, and every pixel it lists the composite evaluates in full.
const float kCloudReach = 2.05;

PieceReach pieceReach(vec4 S0, vec4 S2, float z, float life, float asp) {
  PieceReach r;
  vec2 C = vec2(0.5 * asp, 0.5);
  // Perspective from depth.
  r.persp = DCAM / max(DCAM + z, 0.35);
  r.cp = C + (vec2(S0.x * asp, S0.y) - C) * r.persp;
  r.vP = vec2(S0.z * asp, S0.w) * r.persp;
  r.spd = length(r.vP);
  r.sz0 = S2.x * r.persp;
  // Reach: everything the piece can cover, including stretch, growth, flutter and
  // one frame of travel, so far pieces are rejected cheaply.
  r.ext = r.sz0 * (1.0 + 8.0 * mStretch * r.spd) * (1.0 + mExpand) * 1.7 + 0.2 * mFlutA + 1.5 * r.spd * lastDt;
  if (mShape == 4 && mQuant <= 0.5) {
    // The composite's size at this life, and the most its sway can shift it.
    float endB = 1.0 - smoothstep(0.0, 0.5, life);
    float sz = r.sz0 * (1.0 + mExpand * (1.0 - life)) * (1.0 + 0.35 * endB);
    float sway = abs(mFlutA) / max(mFlutW, 1e-3) * r.persp;
    r.ext = min(r.ext, kCloudReach * (max(sz, 1e-4) + 0.5 * r.spd * lastDt) + sway);
  }
  return r;
}

// The soft contact shadow falls on the floor strip uv.y < kShadowStrip, cast by
// live pieces (life >= kShadowLife) whose height above the floor line is below
// kShadowHeight, whether or not the piece itself reaches the pixel.
const float kFloorLine = 0.03;
const float kShadowStrip = 0.08;
const float kShadowHeight = 0.2;
const float kShadowLife = 0.001;
