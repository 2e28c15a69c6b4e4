#include "ffgl/Params.h"

namespace ffglqs {

std::shared_ptr<ParamRange> ParamRange::Create(std::string name, float defaultValue, ffgl::RangeStruct range) {
  return std::shared_ptr<ParamRange>(new ParamRange(std::move(name), defaultValue, range));
}

std::shared_ptr<ParamOption> ParamOption::Create(std::string name, std::vector<std::string> labels,
                                                 int defaultIndex) {
  return std::shared_ptr<ParamOption>(new ParamOption(std::move(name), std::move(labels), defaultIndex));
}

}  // namespace ffglqs
