/*
 * Reads fixed-size frames of raw RGBA from a file descriptor, one whole frame per Next call; the
 * width and height come from the constructor because the stream carries no header.
 */
#include "host/RawStdinSource.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexhost {

bool RawStdinSource::Next(Image* frame, std::string* error) {
  error->clear();
  Image image(width_, height_);
  const size_t want = image.rgba.size();
  size_t got = 0;
  while (got < want) {
    // A pipe may return fewer bytes than asked, so reading repeats until the frame is full, and a
    // read cut short by a signal (EINTR) is retried.
    const ssize_t n = read(fd_, image.rgba.data() + got, want - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = std::string("standard input: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // No bytes at a frame boundary is the normal end: false with an empty error, which callers treat
  // as end of input.
  if (got == 0) return false;
  if (got < want) {
    *error = "standard input ended inside frame " + std::to_string(frames_) + " (" + std::to_string(got) + " of " +
             std::to_string(want) + " bytes; is the size " + std::to_string(width_) + "x" + std::to_string(height_) +
             " right?)";
    return false;
  }
  ++frames_;
  *frame = std::move(image);
  return true;
}

}  // namespace vexhost
