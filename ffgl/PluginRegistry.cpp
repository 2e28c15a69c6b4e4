#include "ffgl/PluginRegistry.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>

#include "gl/ContextIdentity.h"
#include "gl/GLContextKey.h"
#include "gl/GLLoader.h"
#include "gl/GLRelease.h"
#include "ffgl/InstanceTable.h"
#include "gl/Log.h"

using namespace ffgl;

namespace ffglkit {

namespace {

struct Registry {
  // Written once by the registration while the library loads, before any call can
  // arrive; only read afterwards, from any thread.
  bool registered = false;
  PluginDescription description;
  PluginInfoStruct info{};
  PluginExtendedInfoStruct extendedInfo{};
  InstanceTable table;  // the query instance and the rendering instances handed out by code 18
};

Registry& R() {
  static Registry registry;
  return registry;
}

constexpr auto UInt = &MixedUInt;
constexpr auto Pointer = &MixedPointer;
constexpr auto Float = &MixedFloat;

// The failure marker for codes whose result is normally a pointer.
FFMixed FailPointer() { return UInt(FF_FAIL); }

InstancePtr Query() {
  Registry& r = R();
  if (!r.registered || !r.description.factory) return nullptr;
  return r.table.Query(r.description.factory);
}

// A live rendering instance, or null for an id we never handed out (or already took back).
InstancePtr Instance(FFInstanceID id) { return R().table.Find(id); }

// For the codes that are global but may be asked of a particular instance.
InstancePtr InstanceOrQuery(FFInstanceID id) {
  InstancePtr p = Instance(id);
  return p ? p : Query();
}

FFMixed CopyString(const std::string* text, GetStringStruct* request) {
  if (!request || !request->buffer || request->maxToWrite == 0 || !text) return UInt(FF_FAIL);
  const size_t n = std::min<size_t>(request->maxToWrite, text->size());
  std::memcpy(request->buffer, text->data(), n);
  // Hosts hand over a zeroed buffer and keep a byte for the terminator themselves;
  // one that reuses a buffer without zeroing it still reads the right text, as
  // long as the terminator fits inside what it allowed us to write.
  if (n < request->maxToWrite) request->buffer[n] = '\0';
  return UInt(FF_SUCCESS);
}

// After a host call: a context that holds nothing of the plugin any more (no
// instance of its group, no name waiting to be deleted) gets its probe objects back.
void ForgetContextIfUnused() {
  const ContextId current = CurrentContext();
  if (!current.valid() || R().table.AnyInGroup(current.group) || WaitingGLObjectCount() != 0) return;
  ForgetCurrentContext();
}

FFMixed InstantiateGL(const FFGLViewportStruct* viewport) {
  Registry& r = R();
  if (!viewport || !r.registered || !r.description.factory) return FailPointer();
  // Without a current context there is nowhere to create GL objects.
  if (!CurrentGLContextKey() || !EnsureGLLoaded()) return FailPointer();
  const ContextScope context;
  if (!context.id().valid()) return FailPointer();
  DeleteWaitingGLObjects();
  // Built and set up before anyone else can see it; only then is it published.
  InstancePtr plugin(r.description.factory());
  if (!plugin) return FailPointer();
  plugin->SetOwnerContext(context.id());
  for (uint32_t i = 0; i < plugin->GetNumParams(); ++i) {
    if (auto value = plugin->GetParamDefault(i)) plugin->SetFloatParameter(i, *value);
  }
  if (plugin->InitGL(viewport) != FF_SUCCESS) {
    plugin.reset();
    ForgetContextIfUnused();
    return FailPointer();
  }
  r.table.Add(plugin);
  return Pointer(plugin.get());
}

// From any context, or none: each of the instance's objects is deleted where it can
// be, and what the current context cannot reach waits for a context that can (see
// GLRelease). The id is gone for the host at once.
FFMixed DeinstantiateGL(FFInstanceID id) {
  InstancePtr plugin = R().table.Take(id);
  if (!plugin) return UInt(FF_FAIL);
  const ContextScope context(plugin->GetOwnerContext().group);
  DeleteWaitingGLObjects();
  {
    std::lock_guard<std::mutex> gl(plugin->GLMutex());
    plugin->DeInitGL();
  }
  plugin.reset();
  ForgetContextIfUnused();
  return UInt(FF_SUCCESS);
}

// A frame in any context of the instance's share group; in any other it fails
// without a single GL call on the instance's objects and without making one there.
FFMixed ProcessOpenGL(const InstancePtr& plugin, ProcessOpenGLStruct* gl) {
  if (!plugin || !gl) return UInt(FF_FAIL);
  const ContextScope context(plugin->GetOwnerContext().group);
  if (!plugin->InCurrentShareGroup()) return UInt(FF_FAIL);
  DeleteWaitingGLObjects();
  std::lock_guard<std::mutex> lock(plugin->GLMutex());
  return UInt(plugin->ProcessOpenGL(gl));
}

uint32_t Capability(uint32_t cap) {
  InstancePtr q = Query();
  switch (cap) {
    case FF_CAP_SET_TIME:
      return q && q->GetTimeSupported() ? FF_TRUE : FF_FALSE;
    case FF_CAP_MIN_INPUT_FRAMES:
      return q ? static_cast<uint32_t>(std::max(0, q->GetMinInputs())) : 0;
    case FF_CAP_MAX_INPUT_FRAMES:
      return q ? static_cast<uint32_t>(std::max(0, q->GetMaxInputs())) : 0;
    case FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION:
      return q && q->GetTopLeftSupported() ? FF_TRUE : FF_FALSE;
    default:
      return FF_FALSE;
  }
}

// Codes about the plugin as a whole.
std::optional<FFMixed> DispatchPluginCode(uint32_t code, FFMixed input, FFInstanceID id) {
  Registry& r = R();
  const uint32_t arg = input.UIntValue;  // integer arguments: the upper bytes may be garbage
  (void)id;
  switch (code) {
    case FF_GET_INFO:
      return r.registered ? Pointer(&r.info) : FailPointer();
    case FF_DEINITIALISE:
      // Only the query instance goes; rendering instances stay usable until code 19.
      r.table.DropQuery();
      return UInt(r.registered ? FF_SUCCESS : FF_FAIL);
    case FF_INITIALISE_V2:
      return UInt(r.registered ? FF_SUCCESS : FF_FAIL);
    case FF_GET_PLUGIN_CAPS:
      return UInt(Capability(arg));
    case FF_GET_EXTENDED_INFO:
      return r.registered ? Pointer(&r.extendedInfo) : FailPointer();
    case FF_GET_PLUGIN_SHORT_NAME:
      return Pointer(nullptr);  // this plugin has no short name
    case FF_SET_PARAM_ELEMENT_VALUE:
      return UInt(FF_FAIL);  // no buffer parameters
    case FF_GET_THUMBNAIL: {
      auto* thumb = static_cast<GetThumbnailStruct*>(input.PointerValue);
      if (thumb) thumb->width = thumb->height = 0;
      return UInt(FF_FAIL);  // no thumbnail
    }
    case FF_GET_NUM_FILE_PARAMETER_EXTENSIONS:
    case FF_GET_NUM_PARAMETER_ELEMENT_SEPARATORS:
      return UInt(0);
    case FF_GET_FILE_PARAMETER_EXTENSION:
      return Pointer(nullptr);
    case FF_GET_PARAMETER_ELEMENT_SEPARATOR:
      return UInt(FF_FAIL);
    case FF_ENABLE_PLUGIN_CAP:
      return UInt(FF_FAIL);  // top-left textures are not supported
    default:
      return std::nullopt;
  }
}

// Codes that describe a parameter, answered by the query instance (or the instance named).
std::optional<FFMixed> DispatchParamDescription(uint32_t code, FFMixed input, FFInstanceID id) {
  const uint32_t arg = input.UIntValue;  // integer arguments: the upper bytes may be garbage
  switch (code) {
    case FF_GET_NUM_PARAMETERS: {
      InstancePtr q = Query();
      return UInt(q ? q->GetNumParams() : FF_FAIL);
    }
    case FF_GET_PARAMETER_NAME: {
      InstancePtr q = Query();
      return Pointer(q ? q->GetParamName(arg) : nullptr);
    }
    case FF_GET_PARAMETER_DEFAULT: {
      InstancePtr q = Query();
      auto value = q ? q->GetParamDefault(arg) : std::nullopt;
      return value ? Float(*value) : UInt(FF_FAIL);
    }
    case FF_GET_PARAMETER_TYPE: {
      InstancePtr q = Query();
      return UInt(q ? q->GetParamType(arg) : FF_FAIL);
    }
    case FF_GET_NUM_PARAMETER_ELEMENTS: {
      InstancePtr q = InstanceOrQuery(id);
      return UInt(q ? q->GetNumParamElements(arg) : FF_FAIL);
    }
    case FF_GET_PARAMETER_USAGE: {
      InstancePtr q = Query();
      return UInt(q ? q->GetParamUsage(arg) : FF_FAIL);
    }
    case FF_GET_PARAM_ELEMENT_NAME: {
      InstancePtr q = InstanceOrQuery(id);
      auto* pair = static_cast<const GetListElementStruct*>(input.PointerValue);
      if (!q || !pair) return Pointer(nullptr);
      return Pointer(q->GetParamElementName(pair->ParameterNumber, pair->ElementNumber));
    }
    case FF_GET_PARAM_ELEMENT_VALUE: {
      InstancePtr q = InstanceOrQuery(id);
      auto* pair = static_cast<const GetListElementStruct*>(input.PointerValue);
      if (!q || !pair) return UInt(FF_FAIL);
      auto value = q->GetParamElementValue(pair->ParameterNumber, pair->ElementNumber);
      return value ? Float(*value) : UInt(FF_FAIL);
    }
    case FF_GET_RANGE: {
      InstancePtr q = Query();
      auto* request = static_cast<GetRangeStruct*>(input.PointerValue);
      if (!q || !request) return UInt(FF_FAIL);
      auto range = q->GetParamRange(request->parameterNumber);
      if (!range) return UInt(FF_FAIL);
      request->range = *range;
      return UInt(FF_SUCCESS);
    }
    case FF_GET_PARAMETER_VISIBILITY: {
      InstancePtr q = InstanceOrQuery(id);
      return UInt(q ? q->GetParamVisibility(arg) : FF_FAIL);
    }
    case FF_GET_PARAMETER_GROUP: {
      InstancePtr q = Query();
      auto* request = static_cast<GetStringStruct*>(input.PointerValue);
      if (!q || !request) return UInt(FF_FAIL);
      return CopyString(q->GetParamGroup(request->parameterNumber), request);
    }
    default:
      return std::nullopt;
  }
}

// Codes that read or write an instance's parameter values.
std::optional<FFMixed> DispatchInstanceParam(uint32_t code, FFMixed input, FFInstanceID id) {
  const uint32_t arg = input.UIntValue;  // integer arguments: the upper bytes may be garbage
  switch (code) {
    case FF_GET_PARAMETER_DISPLAY: {
      InstancePtr p = Instance(id);
      if (!p) return FailPointer();
      return Pointer(p->GetParameterDisplay(arg));
    }
    case FF_SET_PARAMETER: {
      InstancePtr p = Instance(id);
      auto* record = static_cast<const SetParameterStruct*>(input.PointerValue);
      if (!p || !record || !p->IsValidParam(record->ParameterNumber)) return UInt(FF_FAIL);
      float value;
      std::memcpy(&value, &record->NewParameterValue.UIntValue, sizeof value);
      return UInt(p->SetFloatParameter(record->ParameterNumber, value));
    }
    case FF_GET_PARAMETER: {
      InstancePtr p = Instance(id);
      if (!p || !p->IsValidParam(arg)) return UInt(FF_FAIL);
      return Float(p->GetFloatParameter(arg));
    }
    case FF_GET_IN_PARAMETER_STATUS: {
      InstancePtr p = Instance(id);
      if (!p || static_cast<int64_t>(arg) >= p->GetMaxInputs()) return UInt(FF_FAIL);
      return UInt(1);
    }
    case FF_GET_PARAMETER_EVENTS: {
      InstancePtr p = Instance(id);
      auto* request = static_cast<GetParamEventsStruct*>(input.PointerValue);
      if (!p || !request) return UInt(FF_FAIL);
      return UInt(p->TakeParamEvents(request));
    }
    case FF_GET_PARAMETER_DISPLAY_NAME: {
      InstancePtr p = Instance(id);
      auto* request = static_cast<GetStringStruct*>(input.PointerValue);
      if (!p || !request) return UInt(FF_FAIL);
      return CopyString(p->GetParamDisplayName(request->parameterNumber), request);
    }

    default:
      return std::nullopt;
  }
}

// An instance's GL life, frames, clock and host information.
std::optional<FFMixed> DispatchInstanceLifecycle(uint32_t code, FFMixed input, FFInstanceID id) {
  const uint32_t arg = input.UIntValue;  // integer arguments: the upper bytes may be garbage
  switch (code) {
    case FF_PROCESS_OPENGL:
      return ProcessOpenGL(Instance(id), static_cast<ProcessOpenGLStruct*>(input.PointerValue));
    case FF_INSTANTIATE_GL:
      return InstantiateGL(static_cast<const FFGLViewportStruct*>(input.PointerValue));
    case FF_DEINSTANTIATE_GL:
      return DeinstantiateGL(id);
    case FF_SET_TIME: {
      InstancePtr p = Instance(id);
      auto* seconds = static_cast<const double*>(input.PointerValue);
      if (!p || !seconds) return UInt(FF_FAIL);
      p->SetTime(*seconds);
      return UInt(FF_SUCCESS);
    }
    case FF_CONNECT:
    case FF_DISCONNECT: {
      InstancePtr p = Instance(id);
      if (!p) return UInt(FF_FAIL);
      return UInt(code == FF_CONNECT ? p->Connect() : p->Disconnect());
    }
    case FF_RESIZE: {
      InstancePtr p = Instance(id);
      auto* viewport = static_cast<const FFGLViewportStruct*>(input.PointerValue);
      if (!p || !viewport) return UInt(FF_FAIL);
      return UInt(p->Resize(viewport));
    }
    case FF_SET_BEATINFO: {
      InstancePtr p = Instance(id);
      auto* beat = static_cast<const SetBeatinfoStruct*>(input.PointerValue);
      if (!p || !beat) return UInt(FF_FAIL);
      p->SetBeatInfo(beat->bpm, beat->barPhase);
      return UInt(FF_SUCCESS);
    }
    case FF_SET_HOSTINFO: {
      InstancePtr p = Instance(id);
      auto* info = static_cast<const SetHostinfoStruct*>(input.PointerValue);
      if (!p || !info) return UInt(FF_FAIL);
      p->SetHostInfo(info->name, info->version);
      return UInt(FF_SUCCESS);
    }
    case FF_SET_SAMPLERATE: {
      InstancePtr p = Instance(id);
      if (!p) return UInt(FF_FAIL);
      p->SetSampleRate(arg);
      return UInt(FF_SUCCESS);
    }
    default:
      return std::nullopt;
  }
}

FFMixed DispatchUnchecked(uint32_t code, FFMixed input, FFInstanceID id) {
  for (auto dispatch : {DispatchPluginCode, DispatchParamDescription, DispatchInstanceParam, DispatchInstanceLifecycle})
    if (std::optional<FFMixed> answer = dispatch(code, input, id)) return *answer;
  // Code 1 (FFGL 1.x initialise), the retired CPU codes and every unknown code.
  return UInt(FF_FAIL);
}

}  // namespace

PluginRegistration::PluginRegistration(const PluginDescription& d) {
  Registry& r = R();
  r.registered = true;
  r.description = d;
  r.info = PluginInfoStruct{};
  r.info.APIMajorVersion = d.apiMajor;
  r.info.APIMinorVersion = d.apiMinor;
  std::strncpy(r.info.PluginUniqueID, d.id ? d.id : "", sizeof r.info.PluginUniqueID);
  std::strncpy(r.info.PluginName, d.name ? d.name : "", sizeof r.info.PluginName);
  r.info.PluginType = d.type;
  r.extendedInfo = PluginExtendedInfoStruct{};
  r.extendedInfo.PluginMajorVersion = d.pluginMajor;
  r.extendedInfo.PluginMinorVersion = d.pluginMinor;
  r.extendedInfo.Description = d.description ? d.description : "";
  r.extendedInfo.About = d.about ? d.about : "";
  SetLogSource(d.name ? d.name : "");
}

const PluginInfoStruct* GetPluginInfo() { return R().registered ? &R().info : nullptr; }

FFMixed Dispatch(uint32_t functionCode, FFMixed input, FFInstanceID instance) {
  try {
    return DispatchUnchecked(functionCode, input, instance);
  } catch (...) {
    // Nothing may cross into the host; a failure code is the only way to say it.
    FFMixed m;
    m.PointerValue = nullptr;
    m.UIntValue = FF_FAIL;
    return m;
  }
}

bool HasQueryInstance() { return R().table.CurrentQuery() != nullptr; }
int LiveInstanceCount() { return R().table.Count(); }

}  // namespace ffglkit
