// The Windows DLL as a host first meets it, under Wine and with no display: loaded
// with LoadLibrary, its two entry points found by name, and its identity, its
// description and About texts and all 21 parameters with their groups read through
// plugMain alone, held to the same table as the Linux end-to-end tests.
//
// Usage: vex_param_check <path to Vex_Lumenshade.dll>
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/support/HostParamTable.h"
#include "tests/windows/CheckLog.h"
#include "tests/windows/PlugCalls.h"

using vexsmoke::CheckLog;
using vexsmoke::PlugCalls;

namespace {

// Copies exactly size bytes and cuts at the first NUL. A fixed-width field that fills all its
// bytes without a terminator is therefore still read without running past its end.
std::string FixedText(const char* text, size_t size) {
  std::string s(text, size);
  return s.substr(0, s.find('\0'));
}

// Reads the info and extended-info records before FF_INITIALISE_V2, and the capabilities after it.
// Each returned pointer is checked with IsFailPointer before it is dereferenced.
void CheckIdentity(const PlugCalls& plug, CheckLog& log) {
  auto* info = static_cast<const ffgl::PluginInfoStruct*>(plug.Int(ffgl::FF_GET_INFO, 0).PointerValue);
  if (!log.Expect(!PlugCalls::IsFailPointer(const_cast<ffgl::PluginInfoStruct*>(info)), "plugin info (code 0)")) return;
  log.ExpectEq(info->APIMajorVersion, 2u, "FFGL API major version");
  log.ExpectEq(info->APIMinorVersion, 1u, "FFGL API minor version");
  // The identifier is four bytes with no terminator, so the string is built with an explicit
  // length.
  log.ExpectEq(std::string(info->PluginUniqueID, 4), std::string("VX9Q"), "plugin identifier");
  log.ExpectEq(FixedText(info->PluginName, 16), std::string("Vex Lumenshade"), "plugin name");
  log.ExpectEq(info->PluginType, ffgl::FF_EFFECT, "plugin type");

  auto* ext = static_cast<const ffgl::PluginExtendedInfoStruct*>(plug.Int(ffgl::FF_GET_EXTENDED_INFO, 0).PointerValue);
  if (log.Expect(!PlugCalls::IsFailPointer(const_cast<ffgl::PluginExtendedInfoStruct*>(ext)),
                 "extended info (code 13)")) {
    log.ExpectEq(ext->PluginMajorVersion, 1u, "plugin major version");
    log.ExpectEq(ext->PluginMinorVersion, 0u, "plugin minor version");
    // A null Description or About is shown as "(null)", so no std::string is built from a null
    // pointer and the mismatch is reported.
    log.ExpectEq(std::string(ext->Description ? ext->Description : "(null)"), std::string(vextest::kHostDescription),
                 "description");
    log.ExpectEq(std::string(ext->About ? ext->About : "(null)"), std::string(vextest::kHostAbout), "about");
  }
  log.Expect(plug.Ok(plug.Int(ffgl::FF_INITIALISE_V2, 0)), "initialise (code 34)");
  const struct {
    uint32_t cap;
    uint32_t expected;
    const char* what;
  } caps[] = {{ffgl::FF_CAP_MIN_INPUT_FRAMES, 1, "minimum inputs"},
              {ffgl::FF_CAP_MAX_INPUT_FRAMES, 1, "maximum inputs"},
              {ffgl::FF_CAP_SET_TIME, 1, "set time supported"},
              {ffgl::FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION, 0, "top-left textures not requested"}};
  // Each capability is asked by code, and its answer is read from UIntValue.
  for (const auto& c : caps) log.ExpectEq(plug.Int(ffgl::FF_GET_PLUGIN_CAPS, c.cap).UIntValue, c.expected, c.what);
}

// Holds every parameter to the same table as the Linux tests. A wrong count stops the loop,
// because the table's indices would no longer line up with the plugin's.
void CheckParameters(const PlugCalls& plug, CheckLog& log) {
  const auto& rows = vextest::HostParamTable();
  if (!log.ExpectEq(plug.Int(ffgl::FF_GET_NUM_PARAMETERS, 0).UIntValue, static_cast<uint32_t>(rows.size()),
                    "parameter count"))
    return;
  for (uint32_t i = 0; i < rows.size(); ++i) {
    const vextest::HostParamRow& row = rows[i];
    const std::string p = std::string(row.name) + ": ";
    const char* name = static_cast<const char*>(plug.Int(ffgl::FF_GET_PARAMETER_NAME, i).PointerValue);
    log.ExpectEq(std::string(name ? name : "(null)"), std::string(row.name), p + "name");
    log.ExpectEq(plug.Int(ffgl::FF_GET_PARAMETER_TYPE, i).UIntValue, row.type, p + "type");
    log.ExpectEq(PlugCalls::AsFloat(plug.Int(ffgl::FF_GET_PARAMETER_DEFAULT, i).UIntValue), row.def, p + "default");
    // The range is filled with -9 first, so a query that writes nothing shows up as a mismatch
    // instead of passing by chance.
    ffgl::GetRangeStruct range{i, {-9, -9}};
    log.Expect(plug.Ok(plug.Ptr(ffgl::FF_GET_RANGE, &range)), p + "range query");
    log.ExpectEq(range.range.min, row.min, p + "range min");
    log.ExpectEq(range.range.max, row.max, p + "range max");
    char group[64] = {};  // as hosts ask: 64 bytes, one kept for the terminator
    // The buffer size is passed as 63, so even a full answer leaves the last zero byte as the
    // terminator.
    ffgl::GetStringStruct groupRequest{i, group, sizeof group - 1};
    log.Expect(plug.Ok(plug.Ptr(ffgl::FF_GET_PARAMETER_GROUP, &groupRequest)), p + "group query");
    log.ExpectEq(std::string(group), std::string(row.group), p + "group");
    // Only option parameters have elements. A wrong element count skips the labels, since their
    // indices would not match.
    if (row.type != ffgl::FF_TYPE_OPTION) continue;
    if (!log.ExpectEq(plug.Int(ffgl::FF_GET_NUM_PARAMETER_ELEMENTS, i).UIntValue,
                      static_cast<uint32_t>(row.labels.size()), p + "option count"))
      continue;
    for (uint32_t k = 0; k < row.labels.size(); ++k) {
      ffgl::GetListElementStruct pair{i, k};
      const char* label = static_cast<const char*>(plug.Ptr(ffgl::FF_GET_PARAM_ELEMENT_NAME, &pair).PointerValue);
      log.ExpectEq(std::string(label ? label : "(null)"), std::string(row.labels[k]), p + "option label");
      // Each option's value is expected to be its own index k, carried as a float in the integer
      // field.
      log.ExpectEq(PlugCalls::AsFloat(plug.Ptr(ffgl::FF_GET_PARAM_ELEMENT_VALUE, &pair).UIntValue),
                   static_cast<float>(k), p + "option value");
    }
  }
  // One past the end is a host's mistake the plugin answers with failure.
  log.Expect(plug.Int(ffgl::FF_GET_PARAMETER_NAME, static_cast<uint32_t>(rows.size())).PointerValue == nullptr,
             "name of parameter 21 is refused");
}

}  // namespace

int main(int argc, char** argv) {
  CheckLog log;
  // A wrong argument count returns 2 without calling Finish, so no verdict is written and the
  // status differs from a failed check (1).
  if (argc != 2) {
    std::fprintf(stderr, "usage: vex_param_check <Vex_Lumenshade.dll>\n");
    return 2;
  }
  HMODULE module = LoadLibraryA(argv[1]);
  if (!log.Expect(module != nullptr, std::string("LoadLibrary ") + argv[1] + " (error " +
                                         std::to_string(GetLastError()) + ")"))
    return log.Finish("vex_param_check");
  auto plugMain = reinterpret_cast<ffgl::PlugMainFunc>(reinterpret_cast<void*>(GetProcAddress(module, "plugMain")));
  auto setLog =
      reinterpret_cast<ffgl::SetLogCallbackFunc>(reinterpret_cast<void*>(GetProcAddress(module, "SetLogCallback")));
  log.Expect(setLog != nullptr, "SetLogCallback exported");
  if (log.Expect(plugMain != nullptr, "plugMain exported")) {
    // The null callback is passed only when the export exists, and before any plugMain call.
    if (setLog) setLog(nullptr);
    PlugCalls plug(plugMain);
    CheckIdentity(plug, log);
    CheckParameters(plug, log);
    // Matches the FF_INITIALISE_V2 call made in CheckIdentity, after all the queries.
    log.Expect(plug.Ok(plug.Int(ffgl::FF_DEINITIALISE, 0)), "de-initialise (code 2)");
  }
  // FreeLibrary's result is checked too, so a failed unload counts as a failure.
  log.Expect(FreeLibrary(module) != 0, "FreeLibrary");
  return log.Finish("vex_param_check");
}
