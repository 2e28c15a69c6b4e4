// Input frames as raw 8-bit RGBA (straight alpha, top row first) on a file
// descriptor, normally standard input: what `ffmpeg -f rawvideo -pix_fmt rgba -`
// writes. The size cannot be read from the stream, so it is given.
#pragma once

#include "host/FrameSource.h"

namespace vexhost {

class RawStdinSource : public FrameSource {
 public:
  RawStdinSource(int width, int height, int fd = 0) : width_(width), height_(height), fd_(fd) {}

  // End of input exactly between two frames ends the clip; inside a frame it is an error.
  bool Next(Image* frame, std::string* error) override;
  bool Rewind() override { return false; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  std::string Describe() const override { return "raw RGBA on standard input"; }

 private:
  int width_;
  int height_;
  int fd_;
  long long frames_ = 0;
};

}  // namespace vexhost
