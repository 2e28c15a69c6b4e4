/*
 * Sends frames as raw bytes on a descriptor. When that descriptor is standard output, Open moves
 * the video onto a private duplicate, so Open must run before Write.
 */
#include "host/RawStdoutSink.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vexhost {

bool RawStdoutSink::Open(std::string* error) {
  if (isatty(fd_)) {
    *error = "standard output is a terminal; pipe the raw frames into a program (e.g. ffmpeg) or a file";
    return false;
  }
  if (fd_ == 1) {
    // Flushes text already buffered for standard output so it still reaches the original
    // destination before descriptor 1 is redirected.
    std::fflush(stdout);
    // dup keeps the original output under a new number; dup2 then makes descriptor 1 a copy of
    // standard error, so later prints cannot mix into the video.
    const int video = dup(1);
    if (video < 0 || dup2(2, 1) < 0) {
      *error = std::string("cannot set up standard output: ") + std::strerror(errno);
      if (video >= 0) close(video);
      return false;
    }
    fd_ = video;
  }
  return true;
}

bool RawStdoutSink::Write(int frameIndex, double /*seconds*/, const Image& premultiplied, std::string* error) {
  (void)frameIndex;
  const Image out = ToViewable(premultiplied, background_);
  size_t done = 0;
  while (done < out.rgba.size()) {
    // A write can store only part of the buffer, so the loop continues from where it stopped and
    // retries after EINTR.
    const ssize_t n = write(fd_, out.rgba.data() + done, out.rgba.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = errno == EPIPE ? std::string("standard output was closed by the reader")
                              : std::string("standard output: ") + std::strerror(errno);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace vexhost
