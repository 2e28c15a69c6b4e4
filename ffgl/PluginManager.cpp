/*
 * Stores one ParamInfo per parameter in a vector whose position is the parameter index. The
 * protected setters build it up in index order. The public getters answer host codes, each first
 * checking the index and returning null, FF_FAIL or an empty optional when it is out of range.
 * Event flags build up per parameter from the setters and RaiseParamEvent until TakeParamEvents
 * hands them out and clears them.
 */
#include "ffgl/PluginManager.h"

using ffgl::FF_FAIL;

const char* CFFGLPluginManager::GetParamName(uint32_t index) const {
  // The pointer points into the stored name and stays valid only until that entry changes or the
  // vector grows.
  return IsValidParam(index) ? params_[index].name.c_str() : nullptr;
}

uint32_t CFFGLPluginManager::GetParamType(uint32_t index) const {
  return IsValidParam(index) ? params_[index].type : FF_FAIL;
}

std::optional<float> CFFGLPluginManager::GetParamDefault(uint32_t index) const {
  if (!IsValidParam(index)) return std::nullopt;
  return params_[index].defaultValue;
}

std::optional<ffgl::RangeStruct> CFFGLPluginManager::GetParamRange(uint32_t index) const {
  if (!IsValidParam(index)) return std::nullopt;
  // Parameters without a declared range travel as 0..1.
  return params_[index].hasRange ? params_[index].range : ffgl::RangeStruct{0.0f, 1.0f};
}

uint32_t CFFGLPluginManager::GetNumParamElements(uint32_t index) const {
  if (!IsValidParam(index)) return FF_FAIL;
  return static_cast<uint32_t>(params_[index].elements.size());
}

const char* CFFGLPluginManager::GetParamElementName(uint32_t index, uint32_t element) const {
  if (!IsValidParam(index) || element >= params_[index].elements.size()) return nullptr;
  return params_[index].elements[element].name.c_str();
}

std::optional<float> CFFGLPluginManager::GetParamElementValue(uint32_t index, uint32_t element) const {
  if (!IsValidParam(index) || element >= params_[index].elements.size()) return std::nullopt;
  return params_[index].elements[element].value;
}

uint32_t CFFGLPluginManager::GetParamUsage(uint32_t index) const {
  // Every valid parameter reports standard usage; no per-parameter usage is stored.
  return IsValidParam(index) ? ffgl::FF_USAGE_STANDARD : FF_FAIL;
}

uint32_t CFFGLPluginManager::GetParamVisibility(uint32_t index) const {
  if (!IsValidParam(index)) return FF_FAIL;
  return params_[index].visible ? ffgl::FF_TRUE : ffgl::FF_FALSE;
}

const std::string* CFFGLPluginManager::GetParamGroup(uint32_t index) const {
  return IsValidParam(index) ? &params_[index].group : nullptr;
}

const std::string* CFFGLPluginManager::GetParamDisplayName(uint32_t index) const {
  return IsValidParam(index) ? &params_[index].displayName : nullptr;
}

ffgl::FFResult CFFGLPluginManager::TakeParamEvents(ffgl::GetParamEventsStruct* request) {
  if (!request) return FF_FAIL;
  // The count is taken before any flags are cleared, so a query with a null array changes nothing.
  uint32_t pending = 0;
  for (const ParamInfo& p : params_)
    if (p.pendingEvents) ++pending;
  if (!request->events) {
    request->numEvents = pending;
    return ffgl::FF_SUCCESS;
  }
  uint32_t written = 0;
  // Parameters are handed out in index order and the loop stops at numEvents. With events pending
  // on 0 and 2 and room for one, only 0 is written and cleared, numEvents becomes 1, and 2 waits
  // for the next call.
  for (uint32_t i = 0; i < params_.size() && written < request->numEvents; ++i) {
    if (!params_[i].pendingEvents) continue;
    request->events[written].ParameterNumber = i;
    request->events[written].eventFlags = params_[i].pendingEvents;
    params_[i].pendingEvents = 0;
    ++written;
  }
  request->numEvents = written;
  return ffgl::FF_SUCCESS;
}

void CFFGLPluginManager::SetParamInfo(uint32_t index, const std::string& name, uint32_t type, float defaultValue) {
  // With two parameters, index 2 appends a third and index 3 is ignored. Index 1 overwrites the
  // second's name, type and default, and its range, elements and other fields stay.
  if (index > params_.size()) return;  // indices are assigned in order; a gap is a programming error
  if (index == params_.size()) params_.emplace_back();
  ParamInfo& p = params_[index];
  p.name = name;
  p.type = type;
  p.defaultValue = defaultValue;
}

void CFFGLPluginManager::SetParamRange(uint32_t index, ffgl::RangeStruct range) {
  if (!IsValidParam(index)) return;
  params_[index].hasRange = true;
  params_[index].range = range;
}

void CFFGLPluginManager::SetParamElementInfo(uint32_t index, uint32_t element, const std::string& name,
                                             float value) {
  if (!IsValidParam(index)) return;
  auto& elements = params_[index].elements;
  // Elements follow the same rule: the next element index appends, an existing one is replaced,
  // and a larger one is ignored.
  if (element > elements.size()) return;
  if (element == elements.size()) elements.push_back({name, value});
  else elements[element] = {name, value};
}

void CFFGLPluginManager::SetParamDisplayName(uint32_t index, const std::string& displayName, bool raiseEvent) {
  if (!IsValidParam(index)) return;
  params_[index].displayName = displayName;
  // Flags are ORed in, so a display-name change and a visibility change made before the host asks
  // both arrive in one event.
  if (raiseEvent) params_[index].pendingEvents |= ffgl::FF_EVENT_FLAG_DISPLAY_NAME;
}

void CFFGLPluginManager::SetParamVisibility(uint32_t index, bool visible, bool raiseEvent) {
  if (!IsValidParam(index)) return;
  params_[index].visible = visible;
  if (raiseEvent) params_[index].pendingEvents |= ffgl::FF_EVENT_FLAG_VISIBILITY;
}

void CFFGLPluginManager::SetParamGroup(uint32_t index, const std::string& group) {
  if (IsValidParam(index)) params_[index].group = group;
}

void CFFGLPluginManager::RaiseParamEvent(uint32_t index, uint64_t flags) {
  if (IsValidParam(index)) params_[index].pendingEvents |= flags;
}
