// ---------------------------------------------------------------- shared formulas
// Formulas that several programs must compute alike. Whole programs include this
// text right after their #version line (expanded when the GLSL is embedded); the
// composed main program gets it in front of the common library.

// Rec. 601 luma weights, for straight or premultiplied colour.
const vec3 kLuma = vec3(0.299, 0.587, 0.114);

// The golden-angle inertia disc: the spring displacement is averaged over nine taps,
// the centre counted twice and eight more on a golden-angle spiral that covers the
// disc evenly, reaching 0.04 of the frame height. aspYX (frame height / width) keeps
// the disc round on screen. Use: centre weight times the centre tap, plus tap k for
// k = 1 .. kInertiaDiscTaps, divided by the total weight.
const int kInertiaDiscTaps = 8;
const float kInertiaDiscCentreWeight = 2.0;
const float kInertiaDiscTotalWeight = 10.0;

vec2 inertiaDiscTap(int k, float aspYX) {
  float angle = 2.39996 * float(k);
  float radius = 0.04 * sqrt(float(k) / 8.0);
  return vec2(cos(angle) * radius * aspYX, sin(angle) * radius);
}
