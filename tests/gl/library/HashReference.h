// The library's hashes in single-precision C++, step for step, as references for
// the GPU results.
#pragma once

#include <array>
#include <cmath>

namespace vextest {
namespace hashref {

inline float Fract(float x) { return x - std::floor(x); }

inline float Hash11(float p) {
  p = Fract(p * 0.1031f);
  p *= p + 33.33f;
  p *= p + p;
  return Fract(p);
}

struct F3 {
  float x, y, z;
};

// q += dot(q, swizzle + 33.33), the step all three vector hashes share.
inline F3 HashMix(F3 q, F3 s) {
  const float d = q.x * (s.x + 33.33f) + q.y * (s.y + 33.33f) + q.z * (s.z + 33.33f);
  return {q.x + d, q.y + d, q.z + d};
}

inline float Hash21(float px, float py) {
  F3 q{Fract(px * 0.1031f), Fract(py * 0.1031f), Fract(px * 0.1031f)};
  q = HashMix(q, {q.y, q.z, q.x});
  return Fract((q.x + q.y) * q.z);
}

inline F3 Hash3Seed(float px, float py) { return {Fract(px * 0.1031f), Fract(py * 0.1030f), Fract(px * 0.0973f)}; }

inline std::array<float, 2> Hash22(float px, float py) {
  F3 q = Hash3Seed(px, py);
  q = HashMix(q, {q.y, q.z, q.x});
  return {Fract((q.x + q.y) * q.z), Fract((q.x + q.z) * q.y)};
}

inline F3 Hash32(float px, float py) {
  F3 q = Hash3Seed(px, py);
  q = HashMix(q, {q.y, q.x, q.z});
  return {Fract((q.x + q.y) * q.z), Fract((q.x + q.z) * q.y), Fract((q.y + q.z) * q.x)};
}

}  // namespace hashref
}  // namespace vextest
