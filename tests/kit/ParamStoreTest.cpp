// What a parameter keeps when a host sends a value it did not declare: a range keeps
// the nearest end of its range, an option the nearest index that has a label, so the
// programs, the plan and the host's read-back only ever see declared values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ffgl/Params.h"

namespace {

struct StoreCase {
  const char* what;
  float sent;
  float kept;
};

TEST(ParamStore, RangeValuesAreClampedToTheirRange) {
  auto inertia = ffglqs::ParamRange::Create("Inertia", 1.0f, {0.0f, 2.0f});
  const float inf = std::numeric_limits<float>::infinity();
  const StoreCase cases[] = {
      {"inside", 1.25f, 1.25f}, {"the top itself", 2.0f, 2.0f}, {"just above", 2.01f, 2.0f}, {"far above", 1e30f, 2.0f},
      {"below", -0.5f, 0.0f},   {"far below", -1e30f, 0.0f},    {"infinity", inf, 2.0f},     {"-infinity", -inf, 0.0f},
  };
  for (const StoreCase& c : cases) {
    inertia->SetValue(c.sent);
    EXPECT_FLOAT_EQ(inertia->GetValue(), c.kept) << c.what;
  }
  inertia->SetValue(0.5f);
  inertia->SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(inertia->GetValue(), 0.5f) << "a NaN leaves the value as it was";
}

TEST(ParamStore, OptionValuesBecomeTheNearestOption) {
  auto mode = ffglqs::ParamOption::Create("Mode", {"Fill", "Dots", "Both"}, 1);
  const StoreCase cases[] = {
      {"an option", 2.0f, 2.0f},
      {"between, nearer the lower", 1.4f, 1.0f},
      {"half way (away from zero)", 1.5f, 2.0f},
      {"past the last", 2.5f, 2.0f},
      {"far past the last", 7.0f, 2.0f},
      {"below the first", -0.6f, 0.0f},
      {"far below", -1e30f, 0.0f},
      {"huge", 1e30f, 2.0f},
      {"a small step", 0.49f, 0.0f},
  };
  for (const StoreCase& c : cases) {
    mode->SetValue(c.sent);
    EXPECT_FLOAT_EQ(mode->GetValue(), c.kept) << c.what;
  }
}

}  // namespace
