/*
 * Opens a plugin library with dlopen and finds its plugMain and optional SetLogCallback. Every
 * request then goes through one guarded Call, which turns a missing entry point or a thrown
 * exception into a failure result. Load runs the description steps in order: initialise, identity
 * and type checks, extended info and caps, then parameters. If any step fails it unloads again.
 * The per-instance methods each wrap one code and report only whether the plugin answered with
 * success. Log messages go to one process-wide sink.
 */
#include "host/PluginLoader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace vexhost {

namespace {

using ffgl::FF_FAIL;
using ffgl::FF_SUCCESS;
using ffgl::FFMixed;

// Upper bounds on what the host reads from a plugin, so a broken one cannot make
// it loop or allocate without end.
constexpr uint32_t kMaxParams = 4096;
// Too many parameters makes Load fail outright, whereas kMaxElements only cuts an option's list
// short.
constexpr uint32_t kMaxElements = 4096;
constexpr size_t kMaxText = 4096;

// Created on first use and shared by every loader. Its default prefixes each message with "plugin:
// " and writes it to standard error.
PluginLoader::LogSink& Sink() {
  static PluginLoader::LogSink sink = [](const char* message) { std::fprintf(stderr, "plugin: %s\n", message); };
  return sink;
}

// The plugin calls this from inside its own calls: nothing may be thrown back into it.
void HostLogCallback(char* message) {
  try {
    // An empty sink tests false, so an empty sink silences messages instead of throwing
    // bad_function_call.
    if (message && Sink()) Sink()(message);
  } catch (...) {
  }
}

bool IsFailPointer(const void* p) { return p == nullptr || reinterpret_cast<uintptr_t>(p) == 0xFFFFFFFFu; }

// strnlen bounds the read at max bytes, so a string with no terminator within that span is cut
// there.
std::string SafeText(const char* p, size_t max = kMaxText) {
  if (IsFailPointer(p)) return std::string();
  return std::string(p, strnlen(p, max));
}

std::string FixedText(const char* p, size_t size) { return std::string(p, strnlen(p, size)); }

}  // namespace

const char* ParamTypeName(uint32_t type) {
  switch (type) {
    case ffgl::FF_TYPE_BOOLEAN: return "boolean";
    case ffgl::FF_TYPE_EVENT: return "event";
    case ffgl::FF_TYPE_RED: return "red";
    case ffgl::FF_TYPE_GREEN: return "green";
    case ffgl::FF_TYPE_BLUE: return "blue";
    case ffgl::FF_TYPE_XPOS: return "x";
    case ffgl::FF_TYPE_YPOS: return "y";
    case ffgl::FF_TYPE_STANDARD: return "range";
    case ffgl::FF_TYPE_OPTION: return "option";
    case ffgl::FF_TYPE_BUFFER: return "buffer";
    case ffgl::FF_TYPE_INTEGER: return "integer";
    case ffgl::FF_TYPE_FILE: return "file";
    case ffgl::FF_TYPE_TEXT: return "text";
    case ffgl::FF_TYPE_HUE: return "hue";
    case ffgl::FF_TYPE_SATURATION: return "saturation";
    case ffgl::FF_TYPE_BRIGHTNESS: return "brightness";
    case ffgl::FF_TYPE_ALPHA: return "alpha";
    default: return "unknown";
  }
}

const char* PluginTypeName(uint32_t type) {
  switch (type) {
    case ffgl::FF_EFFECT: return "effect";
    case ffgl::FF_SOURCE: return "source";
    case ffgl::FF_MIXER: return "mixer";
    default: return "unknown";
  }
}

void PluginLoader::SetLogSink(LogSink sink) { Sink() = std::move(sink); }

PluginLoader::LogSink PluginLoader::CurrentLogSink() { return Sink(); }

PluginLoader::~PluginLoader() { Unload(); }

FFMixed PluginLoader::Call(uint32_t code, FFMixed input, ffgl::FFInstanceID instance) const {
  // A plugin that is not loaded, or one that throws, answers with FF_FAIL as its integer value,
  // the same as a refused code.
  const FFMixed result = ffgl::MixedUInt(FF_FAIL);
  if (!plugMain_) return result;
  // plugMain must not throw; if a broken plugin does, the host reports a failure
  // instead of terminating.
  try {
    return plugMain_(code, input, instance);
  } catch (...) {
    return result;
  }
}

FFMixed PluginLoader::CallInt(uint32_t code, uint32_t input, ffgl::FFInstanceID instance) const {
  return Call(code, ffgl::MixedUInt(input), instance);
}

FFMixed PluginLoader::CallPtr(uint32_t code, const void* input, ffgl::FFInstanceID instance) const {
  return Call(code, ffgl::MixedPointer(input), instance);
}

bool PluginLoader::Load(const std::string& path, std::string* error) {
  // Unloading and clearing info_ first means a failed Load leaves neither the previous library nor
  // its description behind.
  Unload();
  info_ = PluginInfo();
  info_.path = path;
  struct stat st;
  // A missing, unreadable or folder path is reported with the system's error text or a plain
  // sentence before dlopen is tried.
  if (stat(path.c_str(), &st) != 0) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    *error = path + ": is a folder, not a plugin library";
    return false;
  }
  if (access(path.c_str(), R_OK) != 0) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  // dlopen searches the library path for names without a slash; a plugin named on
  // the command line is always a file, so make the name a path.
  const std::string openPath = path.find('/') == std::string::npos ? "./" + path : path;
  // Clears any pending error, so the dlerror call after a failed dlopen reports this attempt.
  dlerror();
  // RTLD_NOW resolves all symbols at once, so an unresolved dependency fails here rather than
  // later. RTLD_LOCAL keeps the plugin's symbols from resolving references in libraries loaded
  // afterwards.
  handle_ = dlopen(openPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    *error = path + ": cannot load as a library (" + (why ? why : "unknown reason") + ")";
    return false;
  }
  plugMain_ = reinterpret_cast<ffgl::PlugMainFunc>(dlsym(handle_, "plugMain"));
  if (!plugMain_) {
    *error = path + ": not an FFGL plugin (no plugMain entry point)";
    dlclose(handle_);
    handle_ = nullptr;
    return false;
  }
  // Installed before Describe, so messages the plugin sends while initialising already reach the
  // sink.
  if (auto setLog = reinterpret_cast<ffgl::SetLogCallbackFunc>(dlsym(handle_, "SetLogCallback")))
    setLog(&HostLogCallback);
  if (!Describe(error)) {
    Unload();
    return false;
  }
  return true;
}

bool PluginLoader::Describe(std::string* error) {
  if (!ReadIdentity(error)) return false;
  ReadExtendedInfoAndCaps();
  return ReadParameters(error);
}

bool PluginLoader::ReadIdentity(std::string* error) {
  const std::string& path = info_.path;
  // Initialisation must succeed before the info record is asked for.
  if (CallInt(ffgl::FF_INITIALISE_V2, 0, nullptr).UIntValue != FF_SUCCESS) {
    *error = path + ": the plugin failed to initialise (code 34); not an FFGL 2 plugin?";
    return false;
  }
  const auto* record = static_cast<const ffgl::PluginInfoStruct*>(CallInt(ffgl::FF_GET_INFO, 0, nullptr).PointerValue);
  if (IsFailPointer(record)) {
    *error = path + ": the plugin gives no plugin information (code 0)";
    return false;
  }
  info_.apiMajor = record->APIMajorVersion;
  info_.apiMinor = record->APIMinorVersion;
  info_.id = FixedText(record->PluginUniqueID, sizeof record->PluginUniqueID);
  info_.name = FixedText(record->PluginName, sizeof record->PluginName);
  // Name and type are stored before the version and type checks, so both error messages can name
  // the plugin.
  info_.type = record->PluginType;
  if (info_.apiMajor != 2) {
    *error = path + ": '" + info_.name + "' is an FFGL " + std::to_string(info_.apiMajor) + "." +
             std::to_string(info_.apiMinor) + " plugin; vexhost runs FFGL 2.x effects";
    return false;
  }
  if (info_.type != ffgl::FF_EFFECT) {
    *error = path + ": '" + info_.name + "' is a " + PluginTypeName(info_.type) + " plugin, not an effect";
    return false;
  }
  return true;
}

void PluginLoader::ReadExtendedInfoAndCaps() {
  const auto* extended =
      static_cast<const ffgl::PluginExtendedInfoStruct*>(CallInt(ffgl::FF_GET_EXTENDED_INFO, 0, nullptr).PointerValue);
  // Extended info is optional: without it the version stays 0.0, and the description and About
  // stay empty.
  if (!IsFailPointer(extended)) {
    info_.versionMajor = extended->PluginMajorVersion;
    info_.versionMinor = extended->PluginMinorVersion;
    info_.description = SafeText(extended->Description);
    info_.about = SafeText(extended->About);
  }
  // A capability counts only when the plugin answers exactly 1. The input counts take whatever
  // integer comes back.
  info_.acceptsTime = CallInt(ffgl::FF_GET_PLUGIN_CAPS, ffgl::FF_CAP_SET_TIME, nullptr).UIntValue == 1;
  info_.minInputs = CallInt(ffgl::FF_GET_PLUGIN_CAPS, ffgl::FF_CAP_MIN_INPUT_FRAMES, nullptr).UIntValue;
  info_.maxInputs = CallInt(ffgl::FF_GET_PLUGIN_CAPS, ffgl::FF_CAP_MAX_INPUT_FRAMES, nullptr).UIntValue;
  info_.topLeftCapable =
      CallInt(ffgl::FF_GET_PLUGIN_CAPS, ffgl::FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION, nullptr).UIntValue == 1;
}

bool PluginLoader::ReadParameters(std::string* error) {
  const std::string& path = info_.path;
  const uint32_t count = CallInt(ffgl::FF_GET_NUM_PARAMETERS, 0, nullptr).UIntValue;
  if (count == FF_FAIL) {
    *error = path + ": the plugin cannot say how many parameters it has (code 4)";
    return false;
  }
  // Exceeding the bound fails the whole load, so no parameter of such a plugin is read.
  if (count > kMaxParams) {
    *error = path + ": the plugin claims " + std::to_string(count) + " parameters; refusing more than " +
             std::to_string(kMaxParams);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) info_.params.push_back(ReadParameter(i));
  return true;
}

ParamInfo PluginLoader::ReadParameter(uint32_t i) const {
  ParamInfo p;
  p.index = i;
  p.name = SafeText(static_cast<const char*>(CallInt(ffgl::FF_GET_PARAMETER_NAME, i, nullptr).PointerValue));
  // An empty or unreadable name becomes "Param" plus the index, e.g. "Param3", so every parameter
  // can still be named on the command line.
  if (p.name.empty()) p.name = "Param" + std::to_string(i);
  p.type = CallInt(ffgl::FF_GET_PARAMETER_TYPE, i, nullptr).UIntValue;
  const FFMixed def = CallInt(ffgl::FF_GET_PARAMETER_DEFAULT, i, nullptr);
  // The default arrives as a string pointer for text and file types and as float bits for all
  // others.
  if (p.IsText()) {
    p.defaultText = SafeText(static_cast<const char*>(def.PointerValue));
  } else {
    p.defaultValue = ffgl::FloatFromBits(def.UIntValue);
  }
  if (p.type == ffgl::FF_TYPE_STANDARD || p.type == ffgl::FF_TYPE_INTEGER) {
    // Only range and integer types ask for a range; when the call fails, the ParamInfo keeps its 0
    // to 1.
    ffgl::GetRangeStruct range{i, {0.0f, 1.0f}};
    if (CallPtr(ffgl::FF_GET_RANGE, &range, nullptr).UIntValue == FF_SUCCESS) {
      p.min = range.range.min;
      p.max = range.range.max;
    }
  }
  char group[64] = {};
  // The size passed is one less than the zeroed buffer, so the last byte stays zero whatever the
  // plugin writes.
  ffgl::GetStringStruct groupRequest{i, group, sizeof group - 1};
  if (CallPtr(ffgl::FF_GET_PARAMETER_GROUP, &groupRequest, nullptr).UIntValue == FF_SUCCESS)
    p.group = FixedText(group, sizeof group - 1);
  // Any non-zero answer marks the parameter visible, a failed call included.
  p.visible = CallInt(ffgl::FF_GET_PARAMETER_VISIBILITY, i, nullptr).UIntValue != 0;
  if (p.IsOption()) p.elements = ReadOptionElements(i);
  return p;
}

std::vector<ParamElement> PluginLoader::ReadOptionElements(uint32_t i) const {
  std::vector<ParamElement> elements;
  const uint32_t count = CallInt(ffgl::FF_GET_NUM_PARAMETER_ELEMENTS, i, nullptr).UIntValue;
  if (count == FF_FAIL) return elements;
  // A count of FF_FAIL gives an empty list, and counts beyond kMaxElements are cut off without
  // failing the load.
  for (uint32_t e = 0; e < count && e < kMaxElements; ++e) {
    ffgl::GetListElementStruct which{i, e};
    ParamElement element;
    element.label = SafeText(static_cast<const char*>(CallPtr(ffgl::FF_GET_PARAM_ELEMENT_NAME, &which, nullptr).PointerValue));
    element.value = ffgl::FloatFromBits(CallPtr(ffgl::FF_GET_PARAM_ELEMENT_VALUE, &which, nullptr).UIntValue);
    elements.push_back(element);
  }
  return elements;
}

void PluginLoader::Unload() {
  // A second call returns here, as does the destructor after an explicit Unload.
  if (!handle_) return;
  // De-initialisation goes through plugMain, so it has to come before dlclose removes the
  // library's code.
  CallInt(ffgl::FF_DEINITIALISE, 0, nullptr);
  dlclose(handle_);
  handle_ = nullptr;
  plugMain_ = nullptr;
}

ffgl::FFInstanceID PluginLoader::Instantiate(const ffgl::FFGLViewportStruct& viewport, std::string* error) {
  void* instance = CallPtr(ffgl::FF_INSTANTIATE_GL, &viewport, nullptr).PointerValue;
  if (IsFailPointer(instance)) {
    *error = info_.path + ": '" + info_.name + "' failed to create an instance at " + std::to_string(viewport.width) +
             "x" + std::to_string(viewport.height) + " (code 18)";
    return nullptr;
  }
  return instance;
}

bool PluginLoader::Deinstantiate(ffgl::FFInstanceID instance) {
  return CallInt(ffgl::FF_DEINSTANTIATE_GL, 0, instance).UIntValue == FF_SUCCESS;
}

void PluginLoader::ReadDisplayNames(ffgl::FFInstanceID instance) {
  for (ParamInfo& p : info_.params) {
    // Display names come from an instance, so one must exist. A refused call leaves the display
    // name empty, and ShownName then falls back to the name.
    char buffer[256] = {};
    ffgl::GetStringStruct request{p.index, buffer, sizeof buffer - 1};
    if (CallPtr(ffgl::FF_GET_PARAMETER_DISPLAY_NAME, &request, instance).UIntValue == FF_SUCCESS)
      p.displayName = FixedText(buffer, sizeof buffer - 1);
  }
}

bool PluginLoader::SetParameter(ffgl::FFInstanceID instance, uint32_t index, float value) {
  ffgl::SetParameterStruct record;
  record.ParameterNumber = index;
  record.NewParameterValue = ffgl::MixedFloat(value);
  return CallPtr(ffgl::FF_SET_PARAMETER, &record, instance).UIntValue == FF_SUCCESS;
}

bool PluginLoader::SetTextParameter(ffgl::FFInstanceID instance, uint32_t index, const std::string& text) {
  ffgl::SetParameterStruct record;
  record.ParameterNumber = index;
  // The plugin receives a pointer into text's own buffer, which stays valid only for the duration
  // of the call.
  record.NewParameterValue.PointerValue = const_cast<char*>(text.c_str());
  return CallPtr(ffgl::FF_SET_PARAMETER, &record, instance).UIntValue == FF_SUCCESS;
}

bool PluginLoader::GetParameter(ffgl::FFInstanceID instance, uint32_t index, float* value) const {
  const FFMixed result = CallInt(ffgl::FF_GET_PARAMETER, index, instance);
  if (result.UIntValue == FF_FAIL) return false;
  *value = ffgl::FloatFromBits(result.UIntValue);
  return true;
}

bool PluginLoader::SetTime(ffgl::FFInstanceID instance, double seconds) {
  // The time is passed by address as a double, not packed into the integer input.
  return CallPtr(ffgl::FF_SET_TIME, &seconds, instance).UIntValue == FF_SUCCESS;
}

bool PluginLoader::SetBeatInfo(ffgl::FFInstanceID instance, float bpm, float barPhase) {
  ffgl::SetBeatinfoStruct beat{bpm, barPhase};
  return CallPtr(ffgl::FF_SET_BEATINFO, &beat, instance).UIntValue == FF_SUCCESS;
}

bool PluginLoader::Resize(ffgl::FFInstanceID instance, const ffgl::FFGLViewportStruct& viewport) {
  return CallPtr(ffgl::FF_RESIZE, &viewport, instance).UIntValue == FF_SUCCESS;
}

bool PluginLoader::Process(ffgl::FFInstanceID instance, ffgl::ProcessOpenGLStruct* record) {
  return CallPtr(ffgl::FF_PROCESS_OPENGL, record, instance).UIntValue == FF_SUCCESS;
}

}  // namespace vexhost
