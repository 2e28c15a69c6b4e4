// Output frames as numbered PNG files, frame_00000.png, frame_00001.png, ... in one
// folder: straight alpha, or composited over a background for viewing. Each file is
// written under a temporary name and renamed when complete.
#pragma once

#include "host/FrameSink.h"

namespace vexhost {

class PngSequenceSink : public FrameSink {
 public:
  PngSequenceSink(std::string folder, Background background)
      : folder_(std::move(folder)), background_(background) {}
  // Creates the folder; fails early, before any frame is rendered.
  bool Open(std::string* error);
  bool Write(int frameIndex, double seconds, const Image& premultiplied, std::string* error) override;
  std::string PathFor(int frameIndex) const;
  const std::string& Folder() const { return folder_; }
  int Written() const { return written_; }

 private:
  std::string folder_;
  Background background_;
  int written_ = 0;
};

}  // namespace vexhost
