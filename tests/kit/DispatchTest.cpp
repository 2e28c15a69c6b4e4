// The dispatcher's answers to global and per-instance codes, without a GL context:
// identity, parameter descriptions, capabilities and every way a host can ask wrongly.
#include <gtest/gtest.h>

#include <string>

#include "gl/Log.h"
#include "tests/kit/FixtureEffect.h"
#include "tests/kit/KitCalls.h"

using namespace ffgl;
using namespace kittest;

// The info record comes back as a pointer inside the FFMixed, so it is read through CallRaw. The
// ID and name are fixed-width arrays, so the test compares them with std::string(ptr, n) instead
// of treating them as terminated strings.
TEST(KitDispatch, InfoRecordCarriesTheRegisteredIdentity) {
  auto* info = static_cast<const PluginInfoStruct*>(CallRaw(FF_GET_INFO, 0).PointerValue);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->APIMajorVersion, 2u);
  EXPECT_EQ(info->APIMinorVersion, 1u);
  // Exactly the four characters of the id set in FixtureEffect.cpp's Describe are read.
  EXPECT_EQ(std::string(info->PluginUniqueID, 4), "KTST");
  // A 16-character name has no terminator; a longer one is cut at 16.
  EXPECT_EQ(std::string(info->PluginName, 16), "Kit Fixture Long");
  EXPECT_EQ(info->PluginType, FF_EFFECT);

  // The plugin version 3.2, the description and the about text come from the same registration.
  // These two texts are checked with EXPECT_STREQ, so the dispatcher must hand back terminated
  // strings.
  auto* ext = static_cast<const PluginExtendedInfoStruct*>(CallRaw(FF_GET_EXTENDED_INFO, 0).PointerValue);
  ASSERT_NE(ext, nullptr);
  EXPECT_EQ(ext->PluginMajorVersion, 3u);
  EXPECT_EQ(ext->PluginMinorVersion, 2u);
  EXPECT_STREQ(ext->Description, "fixture");
  EXPECT_STREQ(ext->About, "tests");
}

TEST(KitDispatch, RetiredAndUnknownCodesFail) {
  // Every code in the list, up to the full 32-bit maximum, must answer FF_FAIL. The streamed code
  // names any code that did not.
  for (uint32_t code : {1u, 3u, 11u, 12u, 14u, 24u, 27u, 30u, 37u, 48u, 49u, 52u, 99u, 0xFFFFFFFFu}) {
    EXPECT_EQ(Call(code, 0), FF_FAIL) << "code " << code;
  }
}

TEST(KitDispatch, InitialiseIgnoresItsArgumentsAndDeinitialiseDropsTheQueryInstance) {
  int viewport[4] = {0, 0, 64, 64};
  // The same array is passed as both the argument and the instance pointer. The only requirement
  // is FF_SUCCESS.
  EXPECT_EQ(CallPtr(FF_INITIALISE_V2, viewport, viewport).UIntValue, FF_SUCCESS);
  // The count is 2 because FixtureEffect's constructor adds Gain and Pick. Answering the count
  // leaves a query instance in place.
  EXPECT_EQ(Call(FF_GET_NUM_PARAMETERS), 2u);
  EXPECT_TRUE(ffglkit::HasQueryInstance());
  EXPECT_EQ(Call(FF_DEINITIALISE), FF_SUCCESS);
  EXPECT_FALSE(ffglkit::HasQueryInstance());
  // The next question builds it again.
  EXPECT_EQ(Call(FF_GET_NUM_PARAMETERS), 2u);
  EXPECT_TRUE(ffglkit::HasQueryInstance());
}

TEST(KitDispatch, QueryInstanceIsCreatedByTheFirstParameterQuery) {
  // Deinitialising first clears any query instance that earlier tests in this binary left behind.
  // The ASSERT stops the test if clearing did not work.
  Call(FF_DEINITIALISE);
  ASSERT_FALSE(ffglkit::HasQueryInstance());
  // FF_GET_INFO answers from the registration alone and must not build the query instance. The
  // first parameter-name query does build it.
  CallRaw(FF_GET_INFO, 0);
  EXPECT_FALSE(ffglkit::HasQueryInstance());
  EXPECT_STREQ(static_cast<const char*>(CallRaw(FF_GET_PARAMETER_NAME, 0).PointerValue), "Gain");
  EXPECT_TRUE(ffglkit::HasQueryInstance());
}

TEST(KitDispatch, ParameterDescriptions) {
  EXPECT_STREQ(static_cast<const char*>(CallRaw(FF_GET_PARAMETER_NAME, 0).PointerValue), "Gain");
  EXPECT_STREQ(static_cast<const char*>(CallRaw(FF_GET_PARAMETER_NAME, 1).PointerValue), "Pick");
  EXPECT_EQ(Call(FF_GET_PARAMETER_TYPE, 0), FF_TYPE_STANDARD);
  EXPECT_EQ(Call(FF_GET_PARAMETER_TYPE, 1), FF_TYPE_OPTION);
  // Defaults arrive as float bits in UIntValue, and AsFloat turns them back into floats. Pick's
  // default of 2 is the list index passed to ParamOption::Create.
  EXPECT_FLOAT_EQ(AsFloat(Call(FF_GET_PARAMETER_DEFAULT, 0)), 1.0f);
  EXPECT_FLOAT_EQ(AsFloat(Call(FF_GET_PARAMETER_DEFAULT, 1)), 2.0f);

  // The record's min and max start at -1, so if the dispatcher writes nothing the 0 and 2 checks
  // fail. Gain was created with the range {0, 2}.
  GetRangeStruct range{0, {-1, -1}};
  EXPECT_EQ(CallPtr(FF_GET_RANGE, &range).UIntValue, FF_SUCCESS);
  EXPECT_FLOAT_EQ(range.range.min, 0.0f);
  EXPECT_FLOAT_EQ(range.range.max, 2.0f);

  // Pick has three elements. Element k must be named Low, Mid and High in that order and carry k
  // as a float; for example, k 2 gives 2.0f.
  EXPECT_EQ(Call(FF_GET_NUM_PARAMETER_ELEMENTS, 1), 3u);
  const char* labels[] = {"Low", "Mid", "High"};
  for (uint32_t k = 0; k < 3; ++k) {
    GetListElementStruct pair{1, k};
    EXPECT_STREQ(static_cast<const char*>(CallPtr(FF_GET_PARAM_ELEMENT_NAME, &pair).PointerValue), labels[k]);
    EXPECT_FLOAT_EQ(AsFloat(CallPtr(FF_GET_PARAM_ELEMENT_VALUE, &pair).UIntValue), static_cast<float>(k));
  }
  EXPECT_EQ(Call(FF_GET_PARAMETER_VISIBILITY, 0), 1u);
  EXPECT_EQ(Call(FF_GET_PARAMETER_USAGE, 0), FF_USAGE_STANDARD);

  // The buffer starts zero-filled, so an empty group reads as "" whether the dispatcher writes a
  // lone terminator or nothing at all.
  char group[64] = {};
  GetStringStruct request{0, group, sizeof group};
  EXPECT_EQ(CallPtr(FF_GET_PARAMETER_GROUP, &request).UIntValue, FF_SUCCESS);
  EXPECT_STREQ(group, "");
}

TEST(KitDispatch, OutOfRangeParameterIndexesFailWithoutTouchingMemory) {
  // Index 2 is one past the two parameters and 21 is well past them. 0x7FFFFFFF and 0xFFFFFFFF are
  // the signed and unsigned extremes. Every query must fail or answer null.
  for (uint32_t index : {2u, 21u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(CallRaw(FF_GET_PARAMETER_NAME, index).PointerValue, nullptr);
    EXPECT_EQ(Call(FF_GET_PARAMETER_DEFAULT, index), FF_FAIL);
    EXPECT_EQ(Call(FF_GET_PARAMETER_TYPE, index), FF_FAIL);
    EXPECT_EQ(Call(FF_GET_NUM_PARAMETER_ELEMENTS, index), FF_FAIL);
    EXPECT_EQ(Call(FF_GET_PARAMETER_USAGE, index), FF_FAIL);
    EXPECT_EQ(Call(FF_GET_PARAMETER_VISIBILITY, index), FF_FAIL);
    GetRangeStruct range{index, {0, 0}};
    EXPECT_EQ(CallPtr(FF_GET_RANGE, &range).UIntValue, FF_FAIL);
    GetListElementStruct pair{index, 0};
    EXPECT_EQ(CallPtr(FF_GET_PARAM_ELEMENT_NAME, &pair).PointerValue, nullptr);
    EXPECT_EQ(CallPtr(FF_GET_PARAM_ELEMENT_VALUE, &pair).UIntValue, FF_FAIL);
    char buffer[8] = {};
    // The buffer and its size are valid here, so the group query's failure comes from the index
    // alone.
    GetStringStruct request{index, buffer, sizeof buffer};
    EXPECT_EQ(CallPtr(FF_GET_PARAMETER_GROUP, &request).UIntValue, FF_FAIL);
  }
  // An element index beyond the option's list.
  GetListElementStruct pair{1, 3};
  // Pick's elements run from 0 to 2, so element 3 is one past the end.
  EXPECT_EQ(CallPtr(FF_GET_PARAM_ELEMENT_NAME, &pair).PointerValue, nullptr);
  EXPECT_EQ(CallPtr(FF_GET_PARAM_ELEMENT_VALUE, &pair).UIntValue, FF_FAIL);
}

TEST(KitDispatch, NullRecordsFail) {
  // Each of these codes takes a record pointer, and a null record must give FF_FAIL.
  // FF_GET_PARAM_ELEMENT_NAME answers a pointer, so it must give null instead.
  for (uint32_t code : {FF_GET_RANGE, FF_GET_PARAM_ELEMENT_VALUE, FF_GET_PARAMETER_GROUP, FF_GET_THUMBNAIL,
                        FF_INSTANTIATE_GL}) {
    EXPECT_EQ(CallPtr(code, nullptr).UIntValue, FF_FAIL) << "code " << code;
  }
  EXPECT_EQ(CallPtr(FF_GET_PARAM_ELEMENT_NAME, nullptr).PointerValue, nullptr);
  char buffer[4];
  // A real buffer with size 0 and a null buffer with size 16 must both fail. Neither a valid size
  // nor a valid pointer is enough on its own.
  GetStringStruct zeroSize{0, buffer, 0};
  EXPECT_EQ(CallPtr(FF_GET_PARAMETER_GROUP, &zeroSize).UIntValue, FF_FAIL);
  GetStringStruct noBuffer{0, nullptr, 16};
  EXPECT_EQ(CallPtr(FF_GET_PARAMETER_GROUP, &noBuffer).UIntValue, FF_FAIL);
}

TEST(KitDispatch, GarbageInTheUpperBytesOfIntegerArgumentsIsIgnored) {
  // The upper 32 bits hold arbitrary bits while the low 32 carry the real argument. CallRaw copies
  // the whole 64-bit value into the FFMixed, so the dispatcher must read only the low word. For
  // example, garbage | 1 still names parameter 1, Pick.
  const uint64_t garbage = 0xd0d8bb8400000000ull;
  EXPECT_STREQ(static_cast<const char*>(CallRaw(FF_GET_PARAMETER_NAME, garbage | 1).PointerValue), "Pick");
  EXPECT_EQ(CallRaw(FF_GET_PARAMETER_TYPE, garbage | 0).UIntValue, FF_TYPE_STANDARD);
  EXPECT_EQ(CallRaw(FF_GET_PLUGIN_CAPS, garbage | FF_CAP_SET_TIME).UIntValue, 1u);
  EXPECT_EQ(CallRaw(FF_GET_NUM_PARAMETER_ELEMENTS, garbage | 1).UIntValue, 3u);
}

TEST(KitDispatch, Capabilities) {
  EXPECT_EQ(Call(FF_GET_PLUGIN_CAPS, FF_CAP_SET_TIME), 1u);
  EXPECT_EQ(Call(FF_GET_PLUGIN_CAPS, FF_CAP_MIN_INPUT_FRAMES), 1u);
  EXPECT_EQ(Call(FF_GET_PLUGIN_CAPS, FF_CAP_MAX_INPUT_FRAMES), 1u);
  EXPECT_EQ(Call(FF_GET_PLUGIN_CAPS, FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION), 0u);
  // The remaining capability codes in the list must answer 0, including values that no capability
  // uses.
  for (uint32_t cap : {0u, 1u, 2u, 3u, 4u, 15u, 77u}) EXPECT_EQ(Call(FF_GET_PLUGIN_CAPS, cap), 0u) << cap;
}

TEST(KitDispatch, GlobalAnswersWithoutParameters) {
  // The fixture's description sets no short name, file extensions or element separators, so these
  // queries answer null or 0.
  EXPECT_EQ(CallRaw(FF_GET_PLUGIN_SHORT_NAME, 0).PointerValue, nullptr);
  EXPECT_EQ(Call(FF_GET_NUM_FILE_PARAMETER_EXTENSIONS, 0), 0u);
  EXPECT_EQ(Call(FF_GET_NUM_PARAMETER_ELEMENT_SEPARATORS, 0), 0u);
  GetListElementStruct pair{0, 0};
  EXPECT_EQ(CallPtr(FF_GET_FILE_PARAMETER_EXTENSION, &pair).PointerValue, nullptr);
  // Width and height start at 7, so the test can see the failing call reset them to 0.
  GetThumbnailStruct thumb{7, 7, nullptr};
  EXPECT_EQ(CallPtr(FF_GET_THUMBNAIL, &thumb).UIntValue, FF_FAIL);
  EXPECT_EQ(thumb.width, 0u);
  EXPECT_EQ(thumb.height, 0u);
}

TEST(KitDispatch, PerInstanceCodesWithoutAnInstanceFail) {
  // Neither a null id nor the address of a local int was returned by FF_INSTANTIATE_GL. Every
  // per-instance code below must refuse both.
  int notAnInstance = 0;
  double seconds = 1.0;
  SetParameterStruct set{0, {}};
  SetBeatinfoStruct beat{120, 0.5f};
  FFGLViewportStruct viewport{0, 0, 32, 32};
  GetParamEventsStruct events{0, nullptr};
  char buffer[16];
  GetStringStruct name{0, buffer, sizeof buffer};
  ProcessOpenGLStruct process{0, nullptr, 0};
  SetHostinfoStruct host{"h", "1"};
  for (void* instance : {static_cast<void*>(nullptr), static_cast<void*>(&notAnInstance)}) {
    SCOPED_TRACE(instance ? "unknown id" : "null id");
    // This code answers a pointer, so its failure is the FF_FAIL marker as a pointer, not null. On
    // a real instance, an out-of-range index gives null instead.
    EXPECT_TRUE(IsFailPointer(CallRaw(FF_GET_PARAMETER_DISPLAY, 0, instance)));
    EXPECT_EQ(CallPtr(FF_SET_PARAMETER, &set, instance).UIntValue, FF_FAIL);
    EXPECT_EQ(Call(FF_GET_PARAMETER, 0, instance), FF_FAIL);
    EXPECT_EQ(Call(FF_GET_IN_PARAMETER_STATUS, 0, instance), FF_FAIL);
    EXPECT_EQ(CallPtr(FF_PROCESS_OPENGL, &process, instance).UIntValue, FF_FAIL);
    EXPECT_EQ(Call(FF_DEINSTANTIATE_GL, 0, instance), FF_FAIL);
    EXPECT_EQ(CallPtr(FF_SET_TIME, &seconds, instance).UIntValue, FF_FAIL);
    EXPECT_EQ(Call(FF_CONNECT, 0, instance), FF_FAIL);
    EXPECT_EQ(Call(FF_DISCONNECT, 0, instance), FF_FAIL);
    EXPECT_EQ(CallPtr(FF_RESIZE, &viewport, instance).UIntValue, FF_FAIL);
    EXPECT_EQ(CallPtr(FF_SET_BEATINFO, &beat, instance).UIntValue, FF_FAIL);
    EXPECT_EQ(CallPtr(FF_SET_HOSTINFO, &host, instance).UIntValue, FF_FAIL);
    EXPECT_EQ(Call(FF_SET_SAMPLERATE, 44100, instance), FF_FAIL);
    EXPECT_EQ(CallPtr(FF_GET_PARAMETER_EVENTS, &events, instance).UIntValue, FF_FAIL);
    EXPECT_EQ(CallPtr(FF_GET_PARAMETER_DISPLAY_NAME, &name, instance).UIntValue, FF_FAIL);
  }
}

TEST(KitDispatch, LogCallbackIsStoredAndNeverRequired) {
  // Setting a null callback and then a lambda that discards messages must leave the dispatcher
  // answering normally.
  ffglkit::SetLogCallback(nullptr);
  ffglkit::SetLogCallback([](char*) {});
  EXPECT_EQ(Call(FF_GET_NUM_PARAMETERS), 2u);
}
