// A coverage-guided fuzzer of plugMain as a careless or hostile host would call it.
// The fuzzer's bytes decode into a sequence of calls: any function code (unknown ones
// too), live, stale, null and garbage instance ids, records of every kind with any
// field values (NaN and infinities included), frames with real textures of several
// kinds and a real host framebuffer, and resizes between frames. After every call the
// context must be in the state a host expects, with no GL error pending; anything
// else, like a sanitizer report, stops the run as a crash.
//
// Built with clang's -fsanitize=fuzzer,address,undefined (scripts/fuzz).
#include <fuzzer/FuzzedDataProvider.h>
#include <glad/gl.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ffgl/FfglAbi.h"
#include "host/EglContext.h"
#include "host/HostStateCheck.h"
#include "tests/fuzz/CallStats.h"
#include "tests/fuzz/FuzzBed.h"

extern "C" ffgl::FFMixed plugMain(uint32_t functionCode, ffgl::FFMixed inputValue, ffgl::FFInstanceID instanceID);

namespace {

using namespace ffgl;

constexpr size_t kMaxCallsPerInput = 48;
constexpr size_t kMaxLiveInstances = 3;

// Every record a call may point at lives here for the duration of the call.
struct Records {
  SetParameterStruct setParam{};
  FFGLViewportStruct viewport{};
  double time = 0.0;
  SetBeatinfoStruct beat{};
  SetHostinfoStruct hostInfo{};
  std::string hostName, hostVersion;
  GetRangeStruct range{};
  GetListElementStruct pair{};
  SetParameterElementValueStruct element{};
  GetThumbnailStruct thumbnail{};
  std::vector<uint32_t> thumbnailPixels;
  GetParamEventsStruct events{};
  std::array<ParamEventStruct, 32> eventEntries{};
  GetStringStruct string{};
  std::array<char, 128> stringBuffer{};
  std::array<FFGLTextureStruct, 4> textures{};
  std::array<FFGLTextureStruct*, 4> textureList{};
  ProcessOpenGLStruct process{};
  std::array<uint8_t, 64> raw{};
};

// Field values that hosts get wrong most often, mixed with anything at all.
uint32_t SizeValue(FuzzedDataProvider& in) {
  static const uint32_t kSizes[] = {0, 1, 2, 15, 16, 17, 36, 64, 480, 1080, 1920, 2048, 4000, 4096,
                                    16384, 16385, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
  return in.ConsumeBool() ? in.PickValueInArray(kSizes) : in.ConsumeIntegral<uint32_t>();
}

float FloatValue(FuzzedDataProvider& in) {
  static const float kValues[] = {0.0f, 1.0f, 0.5f, -1.0f, 2.0f, 11.0f, 1e30f, -1e30f, 1e-40f,
                                  __builtin_nanf(""), __builtin_inff(), -__builtin_inff()};
  if (in.ConsumeBool()) return in.PickValueInArray(kValues);
  const uint32_t bits = in.ConsumeIntegral<uint32_t>();
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

FFMixed Integer(uint64_t bits) {
  FFMixed m;
  std::memcpy(&m, &bits, sizeof m);
  return m;
}

FFMixed Pointer(const void* p) {
  FFMixed m;
  m.PointerValue = const_cast<void*>(p);
  return m;
}

class Session {
 public:
  explicit Session(fuzzbed::Bed& bed) : bed_(bed) {}

  void Run(FuzzedDataProvider& in) {
    for (size_t n = 0; n < kMaxCallsPerInput && in.remaining_bytes() > 0; ++n) Step(in);
    // The host tidies up: every live instance goes, in its own context.
    for (FFInstanceID id : live_) Call(FF_DEINSTANTIATE_GL, Integer(0), id);
    live_.clear();
  }

 private:
  // The function code: mostly one the interface defines, sometimes any number at all.
  uint32_t PickCode(FuzzedDataProvider& in) {
    if (in.ConsumeIntegralInRange<int>(0, 9) == 0) return in.ConsumeIntegral<uint32_t>();
    return in.ConsumeIntegralInRange<uint32_t>(0, 53);
  }

  FFInstanceID PickInstance(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
      case 0: return nullptr;
      case 1: return stale_.empty() ? nullptr : stale_[in.ConsumeIntegralInRange<size_t>(0, stale_.size() - 1)];
      case 2: return reinterpret_cast<FFInstanceID>(static_cast<uintptr_t>(in.ConsumeIntegral<uint64_t>()));
      case 3: return reinterpret_cast<FFInstanceID>(static_cast<uintptr_t>(0xFFFFFFFFu));
      default: return live_.empty() ? nullptr : live_[in.ConsumeIntegralInRange<size_t>(0, live_.size() - 1)];
    }
  }

  GLuint PickTexture(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
      case 0: return 0;
      case 1: return bed_.texture3D;
      case 2: return bed_.textureCube;
      case 3: return bed_.hostTexture;  // the framebuffer's own colour texture
      case 4: return in.ConsumeIntegral<uint32_t>();
      case 5: return bed_.textureFloat;
      default: return bed_.texture2D;
    }
  }

  void FillTextureRecord(FuzzedDataProvider& in, FFGLTextureStruct& t) {
    if (in.ConsumeBool()) {
      t = {static_cast<uint32_t>(bed_.inputWidth), static_cast<uint32_t>(bed_.inputHeight),
           static_cast<uint32_t>(bed_.inputWidth), static_cast<uint32_t>(bed_.inputHeight), PickTexture(in)};
      return;
    }
    t.Width = SizeValue(in);
    t.Height = SizeValue(in);
    t.HardwareWidth = SizeValue(in);
    t.HardwareHeight = SizeValue(in);
    t.Handle = PickTexture(in);
  }

  const void* ProcessRecord(FuzzedDataProvider& in) {
    for (size_t i = 0; i < r_.textures.size(); ++i) {
      FillTextureRecord(in, r_.textures[i]);
      r_.textureList[i] = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? nullptr : &r_.textures[i];
    }
    r_.process.numInputTextures = in.ConsumeBool() ? 1u : in.ConsumeIntegralInRange<uint32_t>(0, 4);
    r_.process.inputTextures = in.ConsumeIntegralInRange<int>(0, 15) == 0 ? nullptr : r_.textureList.data();
    r_.process.HostFBO = in.ConsumeBool() ? bed_.hostFbo : in.ConsumeIntegral<uint32_t>();
    return &r_.process;
  }

  // Mostly a wide strip: the analysis field is 480 texels wide at the host's aspect,
  // so strips keep frames cheap on the software rasteriser and the run makes many
  // more calls. One record in four takes any values at all (tall, empty, huge).
  const void* ViewportRecord(FuzzedDataProvider& in) {
    if (in.ConsumeIntegralInRange<int>(0, 3) != 0) {
      r_.viewport = {0, 0, static_cast<uint32_t>(in.ConsumeIntegralInRange<int>(bed_.hostWidth / 2, bed_.hostWidth)),
                     static_cast<uint32_t>(in.ConsumeIntegralInRange<int>(1, 8))};
    } else {
      r_.viewport = {SizeValue(in), SizeValue(in), SizeValue(in), SizeValue(in)};
    }
    return &r_.viewport;
  }

  // The record a code points at, filled from the fuzzer's bytes; sometimes null.
  const void* RecordFor(uint32_t code, FuzzedDataProvider& in) {
    if (in.ConsumeIntegralInRange<int>(0, 11) == 0) return nullptr;
    switch (code) {
      case FF_SET_PARAMETER:
        r_.setParam = {};
        r_.setParam.ParameterNumber = in.ConsumeIntegralInRange<uint32_t>(0, 24);
        if (in.ConsumeIntegralInRange<int>(0, 7) == 0) r_.setParam.ParameterNumber = in.ConsumeIntegral<uint32_t>();
        {
          const float v = FloatValue(in);
          std::memcpy(&r_.setParam.NewParameterValue.UIntValue, &v, sizeof v);
        }
        return &r_.setParam;
      case FF_PROCESS_OPENGL:
        return ProcessRecord(in);
      case FF_INSTANTIATE_GL:
      case FF_RESIZE:
        return ViewportRecord(in);
      case FF_SET_TIME: {
        const uint64_t bits = in.ConsumeIntegral<uint64_t>();
        if (in.ConsumeBool()) std::memcpy(&r_.time, &bits, sizeof r_.time);
        else r_.time = in.ConsumeFloatingPoint<double>();
        return &r_.time;
      }
      case FF_SET_BEATINFO:
        r_.beat = {FloatValue(in), FloatValue(in)};
        return &r_.beat;
      case FF_SET_HOSTINFO:
        r_.hostName = in.ConsumeRandomLengthString(64);
        r_.hostVersion = in.ConsumeRandomLengthString(16);
        r_.hostInfo.name = in.ConsumeBool() ? r_.hostName.c_str() : nullptr;
        r_.hostInfo.version = in.ConsumeBool() ? r_.hostVersion.c_str() : nullptr;
        return &r_.hostInfo;
      case FF_GET_RANGE:
        r_.range = {in.ConsumeIntegralInRange<uint32_t>(0, 30), {0.0f, 0.0f}};
        return &r_.range;
      case FF_GET_PARAM_ELEMENT_NAME:
      case FF_GET_PARAM_ELEMENT_VALUE:
      case FF_GET_FILE_PARAMETER_EXTENSION:
      case FF_GET_PARAMETER_ELEMENT_SEPARATOR:
        r_.pair = {in.ConsumeIntegralInRange<uint32_t>(0, 24), in.ConsumeIntegralInRange<uint32_t>(0, 14)};
        if (in.ConsumeIntegralInRange<int>(0, 7) == 0) r_.pair = {in.ConsumeIntegral<uint32_t>(), in.ConsumeIntegral<uint32_t>()};
        return &r_.pair;
      case FF_SET_PARAM_ELEMENT_VALUE:
        r_.element = {};
        r_.element.ParameterNumber = in.ConsumeIntegral<uint32_t>();
        r_.element.ElementNumber = in.ConsumeIntegral<uint32_t>();
        return &r_.element;
      case FF_GET_THUMBNAIL:
        r_.thumbnail = {in.ConsumeIntegralInRange<uint32_t>(0, 160), in.ConsumeIntegralInRange<uint32_t>(0, 120), nullptr};
        if (in.ConsumeBool()) {
          r_.thumbnailPixels.assign(static_cast<size_t>(r_.thumbnail.width) * r_.thumbnail.height + 1, 0);
          r_.thumbnail.rgbaPixelBuffer = r_.thumbnailPixels.data();
        }
        return &r_.thumbnail;
      case FF_GET_PARAMETER_EVENTS:
        // A host's capacity never exceeds its array.
        r_.events.numEvents = in.ConsumeIntegralInRange<uint32_t>(0, static_cast<uint32_t>(r_.eventEntries.size()));
        r_.events.events = in.ConsumeBool() ? r_.eventEntries.data() : nullptr;
        return &r_.events;
      case FF_GET_PARAMETER_GROUP:
      case FF_GET_PARAMETER_DISPLAY_NAME:
        r_.stringBuffer.fill(0);
        r_.string.parameterNumber = in.ConsumeIntegralInRange<uint32_t>(0, 24);
        if (in.ConsumeIntegralInRange<int>(0, 7) == 0) r_.string.parameterNumber = in.ConsumeIntegral<uint32_t>();
        r_.string.buffer = in.ConsumeBool() ? r_.stringBuffer.data() : nullptr;
        r_.string.maxToWrite = in.ConsumeIntegralInRange<uint32_t>(0, static_cast<uint32_t>(r_.stringBuffer.size() - 1));
        return &r_.string;
      default:
        // A code that takes no record still gets a readable one.
        for (auto& b : r_.raw) b = in.ConsumeIntegral<uint8_t>();
        return r_.raw.data();
    }
  }

  bool TakesPointer(uint32_t code) const {
    switch (code) {
      case FF_SET_PARAMETER: case FF_PROCESS_OPENGL: case FF_INSTANTIATE_GL: case FF_SET_TIME: case FF_RESIZE:
      case FF_GET_PARAM_ELEMENT_NAME: case FF_GET_PARAM_ELEMENT_VALUE: case FF_SET_PARAM_ELEMENT_VALUE:
      case FF_SET_BEATINFO: case FF_SET_HOSTINFO: case FF_GET_RANGE: case FF_GET_THUMBNAIL:
      case FF_GET_FILE_PARAMETER_EXTENSION: case FF_GET_PARAMETER_EVENTS: case FF_GET_PARAMETER_ELEMENT_SEPARATOR:
      case FF_GET_PARAMETER_GROUP: case FF_GET_PARAMETER_DISPLAY_NAME:
        return true;
      default:
        return false;
    }
  }

  void Step(FuzzedDataProvider& in) {
    const uint32_t code = PickCode(in);
    FFInstanceID id = PickInstance(in);
    // Every call finds the host's framebuffer bound and some viewport of it set; a
    // frame's viewport need not match the instance's.
    bed_.SetViewport(in.ConsumeIntegralInRange<int>(0, bed_.hostWidth), in.ConsumeIntegralInRange<int>(0, bed_.hostHeight));
    if (code == FF_INSTANTIATE_GL && live_.size() >= kMaxLiveInstances) return;
    FFMixed input = TakesPointer(code) ? Pointer(RecordFor(code, in)) : Integer(in.ConsumeIntegral<uint64_t>());
    const FFMixed result = Call(code, input, id);
    Track(code, id, result);
  }

  FFMixed Call(uint32_t code, FFMixed input, FFInstanceID id) {
    bed_.BindHost();
    const FFMixed result = plugMain(code, input, id);
    fuzzstats::Count(code);
    bed_.ExpectHostState(code);
    return result;
  }

  void Track(uint32_t code, FFInstanceID id, const FFMixed& result) {
    if (code == FF_INSTANTIATE_GL) {
      const auto value = reinterpret_cast<uintptr_t>(result.PointerValue);
      if (value != 0 && value != 0xFFFFFFFFu) live_.push_back(result.PointerValue);
    } else if (code == FF_DEINSTANTIATE_GL && result.UIntValue == FF_SUCCESS) {
      for (size_t i = 0; i < live_.size(); ++i)
        if (live_[i] == id) {
          live_.erase(live_.begin() + static_cast<long>(i));
          stale_.push_back(id);
          break;
        }
    }
  }

  fuzzbed::Bed& bed_;
  Records r_;
  std::vector<FFInstanceID> live_;
  std::vector<FFInstanceID> stale_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzstats::Start();
  return fuzzbed::TheBed().Ready() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  Session session(fuzzbed::TheBed());
  session.Run(in);
  return 0;
}
