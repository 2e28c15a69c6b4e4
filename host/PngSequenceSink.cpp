/*
 * Writes each output frame as its own PNG in one folder, named from the frame index. Open must
 * succeed before Write so that the folder exists; written_ counts only frames that were stored.
 */
#include "host/PngSequenceSink.h"

#include <cstdio>

#include "host/PngIo.h"

namespace vexhost {

bool PngSequenceSink::Open(std::string* error) { return MakeDirectories(folder_, error); }

std::string PngSequenceSink::PathFor(int frameIndex) const {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%05d.png", frameIndex);
  // A slash is added only when the folder lacks one; an empty folder gives a bare name, so frame 7
  // becomes "frame_00007.png".
  return (folder_.empty() || folder_.back() == '/' ? folder_ : folder_ + "/") + name;
}

bool PngSequenceSink::Write(int frameIndex, double /*seconds*/, const Image& premultiplied, std::string* error) {
  if (!WritePngAtomic(PathFor(frameIndex), ToViewable(premultiplied, background_), error)) return false;
  ++written_;
  return true;
}

}  // namespace vexhost
