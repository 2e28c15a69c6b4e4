// Parameter objects of the quick-start layer: a name that is also the GLSL uniform
// identifier, a kind (range or option), a float value and a default. The plugin
// owns them through shared references; a lookup by name hands out another one.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "ffgl/FfglAbi.h"

namespace ffglqs {

class Param {
 public:
  virtual ~Param() = default;

  const std::string& GetName() const { return name_; }
  uint32_t GetType() const { return type_; }
  // The value may be set from the host's interface thread (code 8) while a frame
  // reads it on the render thread, so it is one atomic word. A frame that reads a
  // parameter twice may see two values; each read is whole, and every decision a
  // frame takes from one keeps the value it read.
  float GetValue() const { return value_.load(std::memory_order_relaxed); }
  virtual void SetValue(float v) { value_.store(v, std::memory_order_relaxed); }
  float GetDefault() const { return default_; }
  virtual bool HasRange() const { return false; }
  virtual ffgl::RangeStruct GetRange() const { return {0.0f, 1.0f}; }

 protected:
  Param(std::string name, uint32_t type, float defaultValue)
      : name_(std::move(name)), type_(type), value_(defaultValue), default_(defaultValue) {}

 private:
  std::string name_;
  uint32_t type_;
  std::atomic<float> value_;
  float default_;
};

// A continuous parameter with a host-visible range; the value travels in real units.
// A value outside the range (a MIDI or OSC mapping that overshoots) is stored as the
// nearest end of it, so programs and the host's read-back only ever see the range.
class ParamRange : public Param {
 public:
  static std::shared_ptr<ParamRange> Create(std::string name, float defaultValue, ffgl::RangeStruct range);
  void SetValue(float v) override;
  bool HasRange() const override { return true; }
  ffgl::RangeStruct GetRange() const override { return range_; }

 private:
  ParamRange(std::string name, float defaultValue, ffgl::RangeStruct range)
      : Param(std::move(name), ffgl::FF_TYPE_STANDARD, defaultValue), range_(range) {}
  ffgl::RangeStruct range_;
};

// A drop-down: label k is element k and carries the value k; the parameter's
// value is the chosen index as a float. Any other value is stored as the nearest
// index that has a label (halves away from zero, as the native readers round).
class ParamOption : public Param {
 public:
  static std::shared_ptr<ParamOption> Create(std::string name, std::vector<std::string> labels,
                                             int defaultIndex);
  void SetValue(float v) override;
  const std::vector<std::string>& GetLabels() const { return labels_; }

 private:
  ParamOption(std::string name, std::vector<std::string> labels, int defaultIndex)
      : Param(std::move(name), ffgl::FF_TYPE_OPTION, static_cast<float>(defaultIndex)),
        labels_(std::move(labels)) {}
  std::vector<std::string> labels_;
};

}  // namespace ffglqs
