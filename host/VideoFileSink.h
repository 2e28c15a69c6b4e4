// Output frames as one video file through FFmpeg's libraries, in the format the
// name's extension asks for (see VideoFormats.h). The file is written under a
// temporary name beside it and renamed when complete; a run that fails or is
// interrupted removes it, so no partly written video is left behind.
#pragma once

#include <string>

#include "host/FrameSink.h"
#include "host/LibavSupport.h"
#include "host/VideoFileSource.h"
#include "host/VideoFormats.h"

namespace vexhost {

class VideoFileSink : public FrameSink {
 public:
  // background: what frames are put over. Formats that keep the alpha store the
  // straight colour and alpha with Kind::None; H.264 needs an opaque picture, and
  // Kind::None then means black.
  VideoFileSink(std::string path, Background background) : path_(std::move(path)), background_(background) {}
  ~VideoFileSink() override;  // removes the temporary file unless Finish succeeded
  VideoFileSink(const VideoFileSink&) = delete;
  VideoFileSink& operator=(const VideoFileSink&) = delete;

  // Creates the folder and the temporary file and sets up the encoder; fails early,
  // before any frame is rendered.
  bool Open(int width, int height, FrameRate rate, std::string* error);
  bool Write(int frameIndex, double seconds, const Image& premultiplied, std::string* error) override;
  bool Finish(std::string* error) override;

  const std::string& Path() const { return path_; }
  const VideoFormat& Format() const { return *format_; }
  int Written() const { return written_; }

 private:
  bool OpenEncoder(std::string* error);
  bool Encode(const AVFrame* frame, std::string* error);
  void Abandon();

  std::string path_;
  Background background_;
  const VideoFormat* format_ = nullptr;
  std::string temp_;
  AVFormatContext* muxer_ = nullptr;
  AVStream* stream_ = nullptr;
  CodecContextPtr encoder_;
  FramePtr frame_;
  PacketPtr packet_;
  SwsPtr sws_;
  int width_ = 0;
  int height_ = 0;
  FrameRate rate_;
  int64_t lastPts_ = -1;
  int written_ = 0;
};

}  // namespace vexhost
