// Loads an FFGL 2.x plugin library and talks to it only through its exported
// plugMain (and SetLogCallback when present), in the order a VJ host uses. Used by
// vexhost and by the end-to-end tests alike.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ffgl/FfglAbi.h"

namespace vexhost {

struct ParamElement {
  std::string label;
  float value = 0.0f;
};

// A parameter as a host sees it.
struct ParamInfo {
  uint32_t index = 0;
  std::string name;
  std::string displayName;  // from an instance (code 51); empty means "show the name"
  uint32_t type = ffgl::FF_TYPE_STANDARD;
  float defaultValue = 0.0f;
  std::string defaultText;  // text and file parameters
  float min = 0.0f;
  float max = 1.0f;
  std::vector<ParamElement> elements;  // option entries
  std::string group;
  bool visible = true;

  bool IsOption() const { return type == ffgl::FF_TYPE_OPTION; }
  bool IsText() const { return type == ffgl::FF_TYPE_TEXT || type == ffgl::FF_TYPE_FILE; }
  const std::string& ShownName() const { return displayName.empty() ? name : displayName; }
};

struct PluginInfo {
  std::string path;
  std::string id;
  std::string name;
  uint32_t apiMajor = 0;
  uint32_t apiMinor = 0;
  uint32_t type = 0;
  uint32_t versionMajor = 0;
  uint32_t versionMinor = 0;
  std::string description;
  std::string about;
  uint32_t minInputs = 0;
  uint32_t maxInputs = 0;
  bool acceptsTime = false;
  bool topLeftCapable = false;
  std::vector<ParamInfo> params;
};

// Readable names for type codes, for listings and messages.
const char* ParamTypeName(uint32_t type);
const char* PluginTypeName(uint32_t type);

class PluginLoader {
 public:
  PluginLoader() = default;
  ~PluginLoader();  // Unload() if still loaded
  PluginLoader(const PluginLoader&) = delete;
  PluginLoader& operator=(const PluginLoader&) = delete;

  // Loads the library, installs the log callback, initialises it (34), checks that it
  // is an FFGL 2 effect and reads its description and parameters. On failure the
  // library is unloaded again and *error says why in one line.
  bool Load(const std::string& path, std::string* error);
  // De-initialises (2) and unloads the library. Instances must be gone.
  void Unload();
  bool IsLoaded() const { return handle_ != nullptr; }
  const PluginInfo& Info() const { return info_; }

  // The raw entry point. The input is zeroed beyond its integer member for integer codes.
  ffgl::FFMixed Call(uint32_t code, ffgl::FFMixed input, ffgl::FFInstanceID instance) const;
  ffgl::FFMixed CallInt(uint32_t code, uint32_t input, ffgl::FFInstanceID instance) const;
  ffgl::FFMixed CallPtr(uint32_t code, const void* input, ffgl::FFInstanceID instance) const;

  // Per-instance operations; each returns whether the plugin reported success.
  // Instantiate needs the GL context current and the host's framebuffer bound.
  ffgl::FFInstanceID Instantiate(const ffgl::FFGLViewportStruct& viewport, std::string* error);
  bool Deinstantiate(ffgl::FFInstanceID instance);
  // Reads the display names (code 51) into Info().params; a plugin without the code keeps them empty.
  void ReadDisplayNames(ffgl::FFInstanceID instance);
  bool SetParameter(ffgl::FFInstanceID instance, uint32_t index, float value);
  bool SetTextParameter(ffgl::FFInstanceID instance, uint32_t index, const std::string& text);
  bool GetParameter(ffgl::FFInstanceID instance, uint32_t index, float* value) const;
  bool SetTime(ffgl::FFInstanceID instance, double seconds);
  bool SetBeatInfo(ffgl::FFInstanceID instance, float bpm, float barPhase);
  bool Resize(ffgl::FFInstanceID instance, const ffgl::FFGLViewportStruct& viewport);
  bool Process(ffgl::FFInstanceID instance, ffgl::ProcessOpenGLStruct* record);

  // Where the messages the plugin sends through the host's log callback go: by
  // default "plugin: <message>" on standard error; an empty sink silences them. One
  // sink for the process, as the callback has no room for anything else.
  using LogSink = std::function<void(const char* message)>;
  static void SetLogSink(LogSink sink);
  static LogSink CurrentLogSink();

 private:
  // Reads what Load reports about the plugin, in the order a host asks.
  bool Describe(std::string* error);
  bool ReadIdentity(std::string* error);
  void ReadExtendedInfoAndCaps();
  bool ReadParameters(std::string* error);
  ParamInfo ReadParameter(uint32_t index) const;
  std::vector<ParamElement> ReadOptionElements(uint32_t index) const;

  void* handle_ = nullptr;
  ffgl::PlugMainFunc plugMain_ = nullptr;
  PluginInfo info_;
};

}  // namespace vexhost
