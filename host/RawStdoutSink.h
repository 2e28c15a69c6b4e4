// Output frames as raw 8-bit RGBA (straight alpha or composited, top row first) on a
// file descriptor, normally standard output, for `ffmpeg -f rawvideo -pix_fmt rgba`.
#pragma once

#include "host/FrameSink.h"

namespace vexhost {

class RawStdoutSink : public FrameSink {
 public:
  explicit RawStdoutSink(Background background, int fd = 1) : background_(background), fd_(fd) {}
  // Refuses a terminal: raw video there is useless and garbles it. When writing to
  // standard output, the frames keep a private copy of it and standard output itself
  // is pointed at standard error, so whatever a plugin prints (compile logs, say)
  // cannot end up inside the video stream.
  bool Open(std::string* error);
  bool Write(int frameIndex, double seconds, const Image& premultiplied, std::string* error) override;

 private:
  Background background_;
  int fd_;
};

}  // namespace vexhost
