// The plugin as a host sees it: the module's exports, its identity, its 21
// parameters with their descriptions, values and display names, and every wrong
// question answered with failure instead of a crash.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/ModuleFixture.h"
#include "tests/support/HostParamTable.h"

using namespace ffgl;

namespace {

float Bits2Float(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// An integer argument as some hosts pass it: the value in the low bytes and garbage
// above it, which the plugin must ignore.
FFMixed WithUpperBytes(uint64_t bits) {
  static_assert(sizeof(FFMixed) == sizeof bits, "a 64-bit host");
  FFMixed m;
  std::memcpy(&m, &bits, sizeof m);
  return m;
}

using vextest::HostParamRow;
const std::vector<HostParamRow>& ExpectedParams() { return vextest::HostParamTable(); }

// The module loaded as a host loads it: the loader has initialised it and read its
// description before a test asks anything.
class PluginModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(loader.Load(VEX_PLUGIN_PATH, &error)) << error;
  }
  void TearDown() override {
    loader.Unload();
    EXPECT_FALSE(e2e::ModuleResident()) << "the module stays loaded after the test";
  }
  vexhost::PluginLoader loader;
};

}  // namespace

TEST(PluginExports, OnlyPlugMainAndSetLogCallbackAreExported) {
  std::string command = std::string("nm -D --defined-only '") + VEX_PLUGIN_PATH + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> functions, others;
  char line[1024];
  while (fgets(line, sizeof line, pipe)) {
    char address[64], kind[8], name[512];
    if (sscanf(line, "%63s %7s %511s", address, kind, name) != 3) continue;
    std::string k = kind, n = name;
    if (k == "T" || k == "t" || k == "W" || k == "i") functions.insert(n);
    else if (k != "A") others.insert(n);  // A: version nodes, not symbols of ours
  }
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(functions, (std::set<std::string>{"plugMain", "SetLogCallback"}));
  EXPECT_TRUE(others.empty()) << "data exported: " << *others.begin();
}

TEST_F(PluginModuleTest, IdentityRecords) {
  // The loader gave the module its log callback; a host may also take it away again.
  // The entry is looked up in the module the loader holds, which keeps it mapped.
  void* module = dlopen(VEX_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr);
  auto setLogCallback = reinterpret_cast<SetLogCallbackFunc>(dlsym(module, "SetLogCallback"));
  dlclose(module);
  ASSERT_NE(setLogCallback, nullptr);
  setLogCallback(nullptr);
  auto* info = static_cast<const PluginInfoStruct*>(loader.CallInt(FF_GET_INFO, 0, nullptr).PointerValue);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->APIMajorVersion, 2u);
  EXPECT_EQ(info->APIMinorVersion, 1u);
  EXPECT_EQ(std::string(info->PluginUniqueID, 4), "VX9Q");
  EXPECT_STREQ(std::string(info->PluginName, 16).c_str(), "Vex Lumenshade");
  EXPECT_EQ(info->PluginType, FF_EFFECT);
  auto* ext =
      static_cast<const PluginExtendedInfoStruct*>(loader.CallInt(FF_GET_EXTENDED_INFO, 0, nullptr).PointerValue);
  ASSERT_NE(ext, nullptr);
  EXPECT_EQ(ext->PluginMajorVersion, 1u);
  EXPECT_EQ(ext->PluginMinorVersion, 0u);
  EXPECT_STREQ(ext->Description, vextest::kHostDescription);
  EXPECT_STREQ(ext->About, vextest::kHostAbout);
  EXPECT_EQ(loader.CallInt(FF_INITIALISE_V2, 0, nullptr).UIntValue, FF_SUCCESS);
  EXPECT_EQ(loader.CallInt(FF_GET_PLUGIN_CAPS, FF_CAP_MIN_INPUT_FRAMES, nullptr).UIntValue, 1u);
  EXPECT_EQ(loader.CallInt(FF_GET_PLUGIN_CAPS, FF_CAP_MAX_INPUT_FRAMES, nullptr).UIntValue, 1u);
  EXPECT_EQ(loader.CallInt(FF_GET_PLUGIN_CAPS, FF_CAP_SET_TIME, nullptr).UIntValue, 1u);
  EXPECT_EQ(loader.CallInt(FF_GET_PLUGIN_CAPS, FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION, nullptr).UIntValue, 0u);
  EXPECT_EQ(loader.CallInt(FF_INITIALISE, 0, nullptr).UIntValue, FF_FAIL);
}

TEST_F(PluginModuleTest, TheTwentyOneParametersAsTheHostSeesThem) {
  const auto& rows = ExpectedParams();
  ASSERT_EQ(loader.CallInt(FF_GET_NUM_PARAMETERS, 0, nullptr).UIntValue, rows.size());
  for (uint32_t i = 0; i < rows.size(); ++i) {
    const HostParamRow& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(static_cast<const char*>(loader.CallInt(FF_GET_PARAMETER_NAME, i, nullptr).PointerValue), row.name);
    EXPECT_EQ(loader.CallInt(FF_GET_PARAMETER_TYPE, i, nullptr).UIntValue, row.type);
    EXPECT_FLOAT_EQ(Bits2Float(loader.CallInt(FF_GET_PARAMETER_DEFAULT, i, nullptr).UIntValue), row.def);
    GetRangeStruct range{i, {-9, -9}};
    EXPECT_EQ(loader.CallPtr(FF_GET_RANGE, &range, nullptr).UIntValue, FF_SUCCESS);
    EXPECT_FLOAT_EQ(range.range.min, row.min);
    EXPECT_FLOAT_EQ(range.range.max, row.max);
    EXPECT_EQ(loader.CallInt(FF_GET_PARAMETER_VISIBILITY, i, nullptr).UIntValue, 1u);
    if (row.type == FF_TYPE_OPTION) {
      ASSERT_EQ(loader.CallInt(FF_GET_NUM_PARAMETER_ELEMENTS, i, nullptr).UIntValue, row.labels.size());
      for (uint32_t k = 0; k < row.labels.size(); ++k) {
        GetListElementStruct pair{i, k};
        EXPECT_STREQ(static_cast<const char*>(loader.CallPtr(FF_GET_PARAM_ELEMENT_NAME, &pair, nullptr).PointerValue),
                     row.labels[k]);
        EXPECT_FLOAT_EQ(Bits2Float(loader.CallPtr(FF_GET_PARAM_ELEMENT_VALUE, &pair, nullptr).UIntValue),
                        static_cast<float>(k));
      }
    }
  }
}

// The group as a host reads it (code 50): a 64-byte buffer it may or may not have
// zeroed, and a maximum that keeps a byte for the terminator.
static std::string GroupOf(const vexhost::PluginLoader& loader, uint32_t index, FFInstanceID instance) {
  char buffer[64];
  std::memset(buffer, 0x5A, sizeof buffer);  // a reused buffer: no zeros to rely on
  GetStringStruct request{index, buffer, sizeof buffer - 1};
  if (loader.CallPtr(FF_GET_PARAMETER_GROUP, &request, instance).UIntValue != FF_SUCCESS) return "(failed)";
  buffer[sizeof buffer - 1] = '\0';
  return buffer;
}

TEST_F(PluginModuleTest, GroupsAsAHostReadsThemBeforeAnyInstance) {
  const auto& rows = ExpectedParams();
  for (uint32_t i = 0; i < rows.size(); ++i) EXPECT_EQ(GroupOf(loader, i, nullptr), rows[i].group) << rows[i].name;

  // A host that allows fewer bytes than the name gets that many and nothing past them.
  char buffer[8];
  std::memset(buffer, 0x5A, sizeof buffer);
  GetStringStruct shortRequest{14, buffer, 3};  // Material: "Debris"
  EXPECT_EQ(loader.CallPtr(FF_GET_PARAMETER_GROUP, &shortRequest, nullptr).UIntValue, FF_SUCCESS);
  EXPECT_EQ(std::string(buffer, 3), "Deb");
  for (size_t k = 3; k < sizeof buffer; ++k) EXPECT_EQ(buffer[k], 0x5A) << "byte " << k << " written";
  // Exactly as long as the group: the text without a terminator, as the host allowed.
  std::memset(buffer, 0x5A, sizeof buffer);
  GetStringStruct exact{20, buffer, 6};  // Render_Scale: "Output"
  EXPECT_EQ(loader.CallPtr(FF_GET_PARAMETER_GROUP, &exact, nullptr).UIntValue, FF_SUCCESS);
  EXPECT_EQ(std::string(buffer, 6), "Output");
  EXPECT_EQ(buffer[6], 0x5A);
  // Every group leaves room for a terminator in the 64 bytes hosts hand over.
  for (const HostParamRow& row : rows) EXPECT_LT(std::strlen(row.group), 64u) << row.name;
}

TEST_F(PluginModuleTest, WrongQuestionsFailWithoutCrashing) {
  EXPECT_EQ(loader.CallInt(FF_GET_PARAMETER_NAME, 21, nullptr).PointerValue, nullptr);
  EXPECT_EQ(loader.Call(FF_GET_PARAMETER_NAME, WithUpperBytes(0xABCD000000000015ull), nullptr).PointerValue, nullptr);
  EXPECT_STREQ(static_cast<const char*>(
                   loader.Call(FF_GET_PARAMETER_NAME, WithUpperBytes(0xABCD000000000001ull), nullptr).PointerValue),
               "Hue");
  EXPECT_EQ(loader.CallInt(FF_GET_PARAMETER_DEFAULT, 21, nullptr).UIntValue, FF_FAIL);
  EXPECT_EQ(loader.CallInt(FF_GET_PARAMETER_TYPE, 400, nullptr).UIntValue, FF_FAIL);
  GetRangeStruct range{21, {0, 0}};
  EXPECT_EQ(loader.CallPtr(FF_GET_RANGE, &range, nullptr).UIntValue, FF_FAIL);
  EXPECT_EQ(loader.CallPtr(FF_GET_RANGE, nullptr, nullptr).UIntValue, FF_FAIL);
  GetListElementStruct pair{14, 12};
  EXPECT_EQ(loader.CallPtr(FF_GET_PARAM_ELEMENT_NAME, &pair, nullptr).PointerValue, nullptr);
  for (uint32_t code : {3u, 11u, 12u, 14u, 25u, 37u, 52u, 60u, 1000u})
    EXPECT_EQ(loader.CallInt(code, 0, nullptr).UIntValue, FF_FAIL) << code;
  // Per-instance codes with no instance.
  EXPECT_EQ(loader.CallInt(FF_GET_PARAMETER, 0, nullptr).UIntValue, FF_FAIL);
  SetParameterStruct set{0, {}};
  EXPECT_EQ(loader.CallPtr(FF_SET_PARAMETER, &set, nullptr).UIntValue, FF_FAIL);
  ProcessOpenGLStruct process{0, nullptr, 0};
  EXPECT_EQ(loader.CallPtr(FF_PROCESS_OPENGL, &process, nullptr).UIntValue, FF_FAIL);
  EXPECT_EQ(loader.CallInt(FF_DEINSTANTIATE_GL, 0, nullptr).UIntValue, FF_FAIL);
  char buffer[16] = {};
  GetStringStruct request{0, buffer, 15};
  EXPECT_EQ(loader.CallPtr(FF_GET_PARAMETER_DISPLAY_NAME, &request, nullptr).UIntValue, FF_FAIL);
  EXPECT_EQ(loader.CallInt(FF_DEINITIALISE, 0, nullptr).UIntValue, FF_SUCCESS);
}

// The rendering instance needs the host's GL context and framebuffer.
class PluginInstanceTest : public e2e::ModuleFixture {
 protected:
  PluginInstanceTest() : e2e::ModuleFixture(64, 36) {}
};

TEST_F(PluginInstanceTest, ValuesAndDisplayNamesOfARenderingInstance) {
  Instantiate();  // checks the host's state after creating the instance
  ASSERT_NE(instance_, nullptr);

  const auto& rows = ExpectedParams();
  for (uint32_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    // A new instance starts at the defaults.
    float value = -1.0f;
    EXPECT_TRUE(loader_.GetParameter(instance_, i, &value));
    EXPECT_FLOAT_EQ(value, rows[i].def);
    char buffer[64] = {};
    GetStringStruct request{i, buffer, 63};
    EXPECT_EQ(loader_.CallPtr(FF_GET_PARAMETER_DISPLAY_NAME, &request, instance_).UIntValue, FF_SUCCESS);
    EXPECT_STREQ(buffer, rows[i].display);
    // Groups are global, but a host may name the instance it is showing.
    EXPECT_EQ(GroupOf(loader_, i, instance_), rows[i].group);
  }
  GetParamEventsStruct events{0, nullptr};
  EXPECT_EQ(loader_.CallPtr(FF_GET_PARAMETER_EVENTS, &events, instance_).UIntValue, FF_SUCCESS);
  EXPECT_EQ(events.numEvents, 0u) << "display names must not raise change notices";

  // Set and read back: a range in real units (Inertia up to 2) and an option index.
  const std::vector<std::pair<uint32_t, float>> values = {{16, 2.0f}, {9, 0.5f}, {0, 2.0f}, {20, 3.0f}, {1, 0.0f}};
  for (auto [index, value] : values) {
    EXPECT_TRUE(loader_.SetParameter(instance_, index, value));
    float read = -1.0f;
    EXPECT_TRUE(loader_.GetParameter(instance_, index, &read));
    EXPECT_FLOAT_EQ(read, value);
  }
  SetParameterStruct bad{21, {}};
  EXPECT_EQ(loader_.CallPtr(FF_SET_PARAMETER, &bad, instance_).UIntValue, FF_FAIL);
  EXPECT_EQ(loader_.CallInt(FF_GET_PARAMETER, 21, instance_).UIntValue, FF_FAIL);
  EXPECT_STREQ(static_cast<const char*>(loader_.CallInt(FF_GET_PARAMETER_DISPLAY, 16, instance_).PointerValue),
               "2.000000");

  Deinstantiate();  // checks the plugin's success and the host's state after it
}
