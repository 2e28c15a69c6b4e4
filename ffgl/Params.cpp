#include "ffgl/Params.h"

#include <algorithm>
#include <cmath>

namespace ffglqs {

std::shared_ptr<ParamRange> ParamRange::Create(std::string name, float defaultValue, ffgl::RangeStruct range) {
  return std::shared_ptr<ParamRange>(new ParamRange(std::move(name), defaultValue, range));
}

std::shared_ptr<ParamOption> ParamOption::Create(std::string name, std::vector<std::string> labels,
                                                 int defaultIndex) {
  return std::shared_ptr<ParamOption>(new ParamOption(std::move(name), std::move(labels), defaultIndex));
}

void ParamRange::SetValue(float v) {
  // A NaN has no nearest end; the value the parameter had stays.
  if (std::isnan(v)) return;
  const float lo = std::min(range_.min, range_.max);
  const float hi = std::max(range_.min, range_.max);
  Param::SetValue(std::clamp(v, lo, hi));
}

void ParamOption::SetValue(float v) {
  if (std::isnan(v)) return;
  const float last = labels_.empty() ? 0.0f : static_cast<float>(labels_.size() - 1);
  // Clamped before rounding, so no value is too large for the rounding to hold.
  Param::SetValue(std::round(std::clamp(v, 0.0f, last)));
}

}  // namespace ffglqs
