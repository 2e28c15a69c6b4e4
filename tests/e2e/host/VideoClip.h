// Short video clips for the host's tests, made and read with FFmpeg's libraries
// directly (not through vexhost's own reader and writer), so a fault in those
// cannot hide behind the same fault in the check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Image.h"

namespace hosttest {

struct ClipFormat {
  const char* encoder = "ffv1";  // an encoder name of the libraries
  const char* pixelFormat = "bgra";
  int rateNum = 30;
  int rateDen = 1;
  std::vector<int64_t> pts;  // in frames of the rate; empty: 0, 1, 2, ...
};

// Writes straight-alpha RGBA frames (top row first); the container follows the
// file's extension. Returns an empty string or what went wrong.
std::string EncodeClip(const std::string& path, const std::vector<vexhost::Image>& frames, const ClipFormat& format);

struct DecodedClip {
  int width = 0;
  int height = 0;
  double fps = 0.0;                    // the stream's average frame rate
  std::string codec;                   // the codec's name
  bool alpha = false;                  // the decoded frames carry an alpha channel
  std::vector<vexhost::Image> frames;  // straight RGBA, top row first
  std::vector<double> seconds;         // each frame's time from the first
};

// Reads every frame of the first video stream; an empty string or what went wrong.
std::string DecodeClip(const std::string& path, DecodedClip* out);

}  // namespace hosttest
