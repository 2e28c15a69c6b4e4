// Where the host's input frames come from: straight-alpha RGBA pictures, one per
// frame, all of the same size.
#pragma once

#include <optional>
#include <string>

#include "host/Image.h"

namespace vexhost {

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // Fills *frame with the next picture. Returns false at the end of the input
  // (error left empty) or on a failure (error says why).
  virtual bool Next(Image* frame, std::string* error) = 0;
  // Starts again from the first frame; false when the input cannot be replayed.
  virtual bool Rewind() = 0;
  // Size of every frame (known once the source is open).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Human-readable name for messages and the contact sheet.
  virtual std::string Describe() const = 0;
  // When the input has its own clock (a video's timestamps): the time of the frame
  // Next returned last, in seconds from the first frame. Otherwise the host's
  // frame rate sets the time.
  virtual std::optional<double> FrameTime() const { return std::nullopt; }
};

}  // namespace vexhost
