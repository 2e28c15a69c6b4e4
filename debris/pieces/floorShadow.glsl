// The soft contact shadow falls on the floor strip uv.y < kShadowStrip, cast by
// live pieces (life >= kShadowLife) whose height above the floor line is below
// kShadowHeight, whether or not the piece itself reaches the pixel.
const float kFloorLine = 0.03;
const float kShadowStrip = 0.08;
const float kShadowHeight = 0.2;
const float kShadowLife = 0.001;
