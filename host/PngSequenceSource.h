// Input frames from PNG files: every *.png in a folder in name order, a numbered
// pattern such as "clip/frame_%04d.png" (counting from 0 or 1 until the first
// missing number), or one still picture that is shown on every frame.
#pragma once

#include <vector>

#include "host/FrameSource.h"

namespace vexhost {

class PngSequenceSource : public FrameSource {
 public:
  // maxSide: the largest width or height the GL context can take.
  explicit PngSequenceSource(int maxSide) : maxSide_(maxSide) {}
  // Finds the files and reads the first one for the size; false with a reason when
  // there is nothing usable.
  bool Open(const std::string& input, std::string* error);

  bool Next(Image* frame, std::string* error) override;
  bool Rewind() override {
    next_ = 0;
    return true;
  }
  int Width() const override { return first_.width; }
  int Height() const override { return first_.height; }
  std::string Describe() const override { return input_; }
  size_t FileCount() const { return files_.size(); }
  bool IsStill() const { return still_; }

 private:
  int maxSide_;
  std::string input_;
  std::vector<std::string> files_;
  bool still_ = false;
  size_t next_ = 0;
  Image first_;
};

// Expands a numbered pattern: exactly one "%d" or "%0Nd" (N up to 9), "%%" for a
// literal percent sign. Returns false for anything else, so a file name can never
// act as a format string.
bool ExpandFramePattern(const std::string& pattern, long long number, std::string* out);
bool IsFramePattern(const std::string& input);

}  // namespace vexhost
