// The smoke run the Windows DLL and the Linux module both go through, so their
// pictures can be compared: a host's life of one instance (instantiate, 30 frames
// of a moving keyed figure through code 17 into the host's framebuffer,
// de-instantiate), with the host's framebuffer binding and GL error state checked
// after every call. Needs a current GL 4.1 core context with glad loaded; portable
// C++ otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ffgl/FfglAbi.h"
#include "tests/windows/CheckLog.h"

namespace vexsmoke {

constexpr int kWidth = 160;
constexpr int kHeight = 90;
constexpr int kFrames = 30;

// The settings both sides render with: index in the parameter list and value.
struct Setting {
  uint32_t index;
  float value;
};
const std::vector<Setting>& SmokeSettings();

// Makes the effect's animation follow the host clock (the same on both systems);
// call before the first frame.
void UseHostClock();

// Runs the scenario and returns the last frame, RGBA bytes, row 0 at the bottom
// (empty when the run could not get that far). Every check lands in `log`.
std::vector<uint8_t> RunSmoke(ffgl::PlugMainFunc plugMain, CheckLog& log);

// Picture difference in 8-bit levels over all channels.
struct ImageDiff {
  int max = 0;
  double mean = 0;
};
ImageDiff Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// Raw RGBA files of kWidth x kHeight.
bool WriteRaw(const std::string& path, const std::vector<uint8_t>& rgba);
bool ReadRaw(const std::string& path, std::vector<uint8_t>* rgba);

}  // namespace vexsmoke
