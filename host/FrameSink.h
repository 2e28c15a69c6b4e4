// Where the host's output frames go. Frames arrive premultiplied, top row first;
// each sink decides how it stores them.
#pragma once

#include <string>

#include "host/Image.h"

namespace vexhost {

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // seconds: when the frame is shown, from the first frame (the host's clock).
  virtual bool Write(int frameIndex, double seconds, const Image& premultiplied, std::string* error) = 0;
  // Called once after the last frame of a successful run.
  virtual bool Finish(std::string* error) {
    (void)error;
    return true;
  }
};

}  // namespace vexhost
