// The FFGL 2.x binary interface: result values, function codes, constants and the
// records that cross plugMain, laid out exactly as hosts expect them on 64-bit
// targets. Hosts and plugins both include this; nothing here depends on GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ffgl {

// The 8-byte value that carries plugMain's input and result: an integer or a pointer.
union FFMixed {
  uint32_t UIntValue;
  // UIntValue shares storage with the first four bytes of PointerValue.
  void* PointerValue;
};
static_assert(sizeof(FFMixed) == sizeof(void*), "FFMixed must be pointer sized");

// The packing both sides of plugMain use. An integer zeroes all eight bytes first:
// the other side may read the whole register.
inline FFMixed MixedUInt(uint32_t value) {
  FFMixed m;
  m.PointerValue = nullptr;
  // Because the pointer was cleared first, on a little-endian target the value 7 reads back
  // through PointerValue as the pointer-sized integer 7.
  m.UIntValue = value;
  return m;
}
inline FFMixed MixedPointer(const void* p) {
  FFMixed m;
  // The const is dropped only because the union holds a plain void*; whether the receiver may
  // write through it depends on the function code.
  m.PointerValue = const_cast<void*>(p);
  return m;
}
// A float travels as its bits in the integer.
inline uint32_t FloatBits(float value) {
  uint32_t bits;
  // A byte copy keeps the exact bit pattern without breaking aliasing rules; 1.0f travels as
  // 0x3F800000.
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
inline float FloatFromBits(uint32_t bits) {
  float value;
  // The inverse of FloatBits, so a value sent with MixedFloat reads back bit for bit.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
inline FFMixed MixedFloat(float value) { return MixedUInt(FloatBits(value)); }

using FFResult = uint32_t;
using FFInstanceID = void*;

// FF_SUCCESS and FF_FALSE are both 0, so the meaning of a zero result depends on the function code
// that produced it.
constexpr FFResult FF_SUCCESS = 0;
constexpr FFResult FF_FAIL = 0xFFFFFFFFu;
constexpr FFResult FF_TRUE = 1;
constexpr FFResult FF_FALSE = 0;

// Function codes.
enum FunctionCode : uint32_t {
  FF_GET_INFO = 0,
  FF_INITIALISE = 1,  // FFGL 1.x style; a 2.x plugin must refuse it
  FF_DEINITIALISE = 2,
  FF_PROCESS_FRAME = 3,
  FF_GET_NUM_PARAMETERS = 4,
  FF_GET_PARAMETER_NAME = 5,
  FF_GET_PARAMETER_DEFAULT = 6,
  FF_GET_PARAMETER_DISPLAY = 7,
  FF_SET_PARAMETER = 8,
  FF_GET_PARAMETER = 9,
  FF_GET_PLUGIN_CAPS = 10,
  FF_INSTANTIATE = 11,
  FF_DEINSTANTIATE = 12,
  FF_GET_EXTENDED_INFO = 13,
  FF_PROCESS_FRAME_COPY = 14,
  FF_GET_PARAMETER_TYPE = 15,
  FF_GET_IN_PARAMETER_STATUS = 16,
  FF_PROCESS_OPENGL = 17,
  FF_INSTANTIATE_GL = 18,
  FF_DEINSTANTIATE_GL = 19,
  FF_SET_TIME = 20,
  FF_CONNECT = 21,
  FF_DISCONNECT = 22,
  FF_RESIZE = 23,
  // The numbering jumps from 23 to 31, so values 24 to 30 have no name here.
  FF_GET_NUM_PARAMETER_ELEMENTS = 31,
  FF_GET_PARAMETER_USAGE = 32,
  FF_GET_PLUGIN_SHORT_NAME = 33,
  FF_INITIALISE_V2 = 34,
  FF_GET_PARAM_ELEMENT_NAME = 35,
  FF_GET_PARAM_ELEMENT_VALUE = 36,
  FF_SET_PARAM_ELEMENT_VALUE = 37,
  FF_SET_BEATINFO = 38,
  FF_SET_HOSTINFO = 39,
  FF_SET_SAMPLERATE = 40,
  FF_GET_RANGE = 41,
  FF_GET_THUMBNAIL = 42,
  FF_GET_NUM_FILE_PARAMETER_EXTENSIONS = 43,
  FF_GET_FILE_PARAMETER_EXTENSION = 44,
  FF_GET_PARAMETER_VISIBILITY = 45,
  FF_GET_PARAMETER_EVENTS = 46,
  FF_GET_NUM_PARAMETER_ELEMENT_SEPARATORS = 47,
  FF_GET_PARAMETER_ELEMENT_SEPARATOR = 48,
  FF_ENABLE_PLUGIN_CAP = 49,
  FF_GET_PARAMETER_GROUP = 50,
  FF_GET_PARAMETER_DISPLAY_NAME = 51,
};

// Plugin types (info record).
constexpr uint32_t FF_EFFECT = 0;
constexpr uint32_t FF_SOURCE = 1;
constexpr uint32_t FF_MIXER = 2;

// Parameter types (code 15).
constexpr uint32_t FF_TYPE_BOOLEAN = 0;
constexpr uint32_t FF_TYPE_EVENT = 1;
constexpr uint32_t FF_TYPE_RED = 2;
constexpr uint32_t FF_TYPE_GREEN = 3;
constexpr uint32_t FF_TYPE_BLUE = 4;
constexpr uint32_t FF_TYPE_XPOS = 5;
constexpr uint32_t FF_TYPE_YPOS = 6;
constexpr uint32_t FF_TYPE_STANDARD = 10;
constexpr uint32_t FF_TYPE_OPTION = 11;
constexpr uint32_t FF_TYPE_BUFFER = 12;
constexpr uint32_t FF_TYPE_INTEGER = 13;
constexpr uint32_t FF_TYPE_FILE = 14;
constexpr uint32_t FF_TYPE_TEXT = 100;
constexpr uint32_t FF_TYPE_HUE = 200;
constexpr uint32_t FF_TYPE_SATURATION = 201;
constexpr uint32_t FF_TYPE_BRIGHTNESS = 202;
constexpr uint32_t FF_TYPE_ALPHA = 203;

// Capability codes (code 10) and the one that code 49 can enable.
constexpr uint32_t FF_CAP_SET_TIME = 5;
constexpr uint32_t FF_CAP_MIN_INPUT_FRAMES = 10;
constexpr uint32_t FF_CAP_MAX_INPUT_FRAMES = 11;
constexpr uint32_t FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION = 16;

// Parameter usage (code 32).
constexpr uint32_t FF_USAGE_STANDARD = 0;
constexpr uint32_t FF_USAGE_FFT = 1;

// Parameter event flags (code 46).
constexpr uint64_t FF_EVENT_FLAG_VISIBILITY = 0x01;
// Each flag is its own bit, so flags combine with OR; visibility and value together are 0x05.
constexpr uint64_t FF_EVENT_FLAG_DISPLAY_NAME = 0x02;
constexpr uint64_t FF_EVENT_FLAG_VALUE = 0x04;
constexpr uint64_t FF_EVENT_FLAG_ELEMENTS = 0x08;

#pragma pack(push, 4)
// Every member is 4-byte aligned or a char array, so 4 + 4 + 4 + 16 + 4 gives the asserted 32
// bytes.
struct PluginInfoStruct {
  uint32_t APIMajorVersion;
  uint32_t APIMinorVersion;
  char PluginUniqueID[4];
  char PluginName[16];
  uint32_t PluginType;
};
#pragma pack(pop)
static_assert(sizeof(PluginInfoStruct) == 32, "info record is 32 bytes");

// On a 64-bit target: two uint32 at 0 and 4, pointers at 8 and 16, the size at 24, then 4 padding
// bytes before the block pointer at 32.
struct PluginExtendedInfoStruct {
  uint32_t PluginMajorVersion;
  uint32_t PluginMinorVersion;
  const char* Description;
  const char* About;
  uint32_t FreeFrameExtendedDataSize;
  void* FreeFrameExtendedDataBlock;
};
static_assert(sizeof(PluginExtendedInfoStruct) == 40, "extended info record is 40 bytes");
static_assert(offsetof(PluginExtendedInfoStruct, FreeFrameExtendedDataBlock) == 32, "layout");

// Four padding bytes follow the number, because FFMixed needs 8-byte alignment.
struct SetParameterStruct {
  uint32_t ParameterNumber;
  FFMixed NewParameterValue;
};
static_assert(sizeof(SetParameterStruct) == 16 && offsetof(SetParameterStruct, NewParameterValue) == 8, "layout");

struct FFGLViewportStruct {
  uint32_t x, y, width, height;
};
static_assert(sizeof(FFGLViewportStruct) == 16, "layout");

struct FFGLTextureStruct {
  uint32_t Width;
  uint32_t Height;
  uint32_t HardwareWidth;
  uint32_t HardwareHeight;
  uint32_t Handle;
};
static_assert(sizeof(FFGLTextureStruct) == 20, "layout");

// The count is followed by 4 padding bytes, then an array of numInputTextures texture pointers at
// 8, and HostFBO at 16 padded to 24.
struct ProcessOpenGLStruct {
  uint32_t numInputTextures;
  FFGLTextureStruct** inputTextures;
  uint32_t HostFBO;
};
static_assert(sizeof(ProcessOpenGLStruct) == 24 && offsetof(ProcessOpenGLStruct, HostFBO) == 16, "layout");

struct RangeStruct {
  float min, max;
};
// The range's floats are 4-byte aligned, so no padding is needed: 4 + 8 = 12.
struct GetRangeStruct {
  uint32_t parameterNumber;
  RangeStruct range;
};
static_assert(sizeof(GetRangeStruct) == 12, "layout");

struct GetListElementStruct {  // index pair: parameter, element / extension / separator
  uint32_t ParameterNumber;
  uint32_t ElementNumber;
};
static_assert(sizeof(GetListElementStruct) == 8, "layout");

// The two indices fill exactly the 8 bytes before the 8-byte-aligned FFMixed.
struct SetParameterElementValueStruct {
  uint32_t ParameterNumber;
  uint32_t ElementNumber;
  FFMixed NewParameterValue;
};
static_assert(sizeof(SetParameterElementValueStruct) == 16, "layout");

struct SetBeatinfoStruct {
  float bpm;
  float barPhase;
};
static_assert(sizeof(SetBeatinfoStruct) == 8, "layout");

// Two pointers, 16 bytes on a 64-bit target; no size is asserted for this record.
struct SetHostinfoStruct {
  const char* name;
  const char* version;
};

// The two sizes take 8 bytes, so the pointer lands at offset 8 with no padding.
struct GetThumbnailStruct {
  uint32_t width;
  uint32_t height;
  uint32_t* rgbaPixelBuffer;
};
static_assert(sizeof(GetThumbnailStruct) == 16, "layout");

// The 64-bit flags need 8-byte alignment, so 4 padding bytes follow the number.
struct ParamEventStruct {
  uint32_t ParameterNumber;
  uint64_t eventFlags;
};
static_assert(sizeof(ParamEventStruct) == 16, "layout");

// The count is padded to 8 so the events pointer is aligned.
struct GetParamEventsStruct {
  uint32_t numEvents;
  ParamEventStruct* events;
};
static_assert(sizeof(GetParamEventsStruct) == 16, "layout");

// The buffer pointer is at 8 after padding; maxToWrite at 16 is padded so the record is 24 bytes.
struct GetStringStruct {
  uint32_t parameterNumber;
  char* buffer;
  uint32_t maxToWrite;
};
static_assert(sizeof(GetStringStruct) == 24 && offsetof(GetStringStruct, maxToWrite) == 16, "layout");

// The exported entry points' signatures.
using PlugMainFunc = FFMixed (*)(uint32_t functionCode, FFMixed inputValue, FFInstanceID instanceID);
using LogCallbackFunc = void (*)(char* message);
using SetLogCallbackFunc = void (*)(LogCallbackFunc callback);

}  // namespace ffgl
