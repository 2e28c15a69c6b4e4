// CFFGLPluginManager: the host-facing bookkeeping of one plugin object: its
// parameter descriptions (name, type, default, range, option elements, display
// name, visibility, group), its input counts and capabilities, and the parameter
// events waiting for the host. Every query takes an index that may be out of
// range; the answer then says so instead of touching memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ffgl/FfglAbi.h"

class CFFGLPluginManager {
 public:
  CFFGLPluginManager() = default;
  virtual ~CFFGLPluginManager() = default;
  CFFGLPluginManager(const CFFGLPluginManager&) = delete;
  CFFGLPluginManager& operator=(const CFFGLPluginManager&) = delete;

  uint32_t GetNumParams() const { return static_cast<uint32_t>(params_.size()); }
  bool IsValidParam(uint32_t index) const { return index < params_.size(); }
  const char* GetParamName(uint32_t index) const;                    // null when out of range
  uint32_t GetParamType(uint32_t index) const;                       // FF_FAIL when out of range
  std::optional<float> GetParamDefault(uint32_t index) const;
  std::optional<ffgl::RangeStruct> GetParamRange(uint32_t index) const;
  uint32_t GetNumParamElements(uint32_t index) const;                // FF_FAIL when out of range
  const char* GetParamElementName(uint32_t index, uint32_t element) const;  // null when out of range
  std::optional<float> GetParamElementValue(uint32_t index, uint32_t element) const;
  uint32_t GetParamUsage(uint32_t index) const;                      // FF_FAIL when out of range
  uint32_t GetParamVisibility(uint32_t index) const;                 // FF_FAIL when out of range
  const std::string* GetParamGroup(uint32_t index) const;            // null when out of range
  const std::string* GetParamDisplayName(uint32_t index) const;      // null when out of range

  int GetMinInputs() const { return minInputs_; }
  int GetMaxInputs() const { return maxInputs_; }
  bool GetTimeSupported() const { return timeSupported_; }
  bool GetTopLeftSupported() const { return topLeftSupported_; }

  // Code 46: with a null array, reports how many parameters have pending events;
  // otherwise hands out (and forgets) at most numEvents of them.
  ffgl::FFResult TakeParamEvents(ffgl::GetParamEventsStruct* request);

 protected:
  void SetMinInputs(int n) { minInputs_ = n; }
  void SetMaxInputs(int n) { maxInputs_ = n; }
  void SetTimeSupported(bool on) { timeSupported_ = on; }

  // Registers parameter `index` (which must be the next index or an existing one).
  void SetParamInfo(uint32_t index, const std::string& name, uint32_t type, float defaultValue);
  void SetParamRange(uint32_t index, ffgl::RangeStruct range);
  void SetParamElementInfo(uint32_t index, uint32_t element, const std::string& name, float value);
  void SetParamDisplayName(uint32_t index, const std::string& displayName, bool raiseEvent);
  void SetParamVisibility(uint32_t index, bool visible, bool raiseEvent);
  // The section a host shows the parameter under (code 50); empty for none. Hosts
  // read groups once, when they list the plugin, so there is no change notice.
  void SetParamGroup(uint32_t index, const std::string& group);
  void RaiseParamEvent(uint32_t index, uint64_t flags);

 private:
  struct Element {
    std::string name;
    float value;
  };
  struct ParamInfo {
    std::string name;
    uint32_t type = ffgl::FF_TYPE_STANDARD;
    float defaultValue = 0.0f;
    bool hasRange = false;
    ffgl::RangeStruct range{0.0f, 1.0f};
    std::vector<Element> elements;
    std::string displayName;
    std::string group;
    bool visible = true;
    uint64_t pendingEvents = 0;
  };
  std::vector<ParamInfo> params_;
  int minInputs_ = 0;
  int maxInputs_ = 0;
  bool timeSupported_ = true;
  bool topLeftSupported_ = false;
};
