// The built-in test performer: a dancing figure drawn on the CPU, the same picture
// for the same time on every run. It has what the effect needs to show itself: a
// real alpha channel with soft edges and a translucent scarf, luma detail inside the
// body (stripes, checks, a face, rounded shading), and movement with sudden starts
// and stops across the frame, so motion trails and inertia show. The "on black"
// variant is opaque, the figure over black, for the luma key.
#pragma once

#include "host/FrameSource.h"

namespace vexhost {

class SyntheticPerformer : public FrameSource {
 public:
  enum class Variant { Alpha, OnBlack };

  SyntheticPerformer(int width, int height, double fps, Variant variant)
      : width_(width), height_(height), fps_(fps), variant_(variant) {}

  // The picture at a given time, straight alpha.
  static Image Render(int width, int height, double seconds, Variant variant);

  bool Next(Image* frame, std::string* error) override;
  bool Rewind() override {
    index_ = 0;
    return true;
  }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  std::string Describe() const override;

 private:
  int width_;
  int height_;
  double fps_;
  Variant variant_;
  long long index_ = 0;
};

}  // namespace vexhost
