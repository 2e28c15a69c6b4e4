// Input frames from a video file through FFmpeg's libraries: the first video stream
// of any container and codec they read, with its alpha when the pixel format has
// one, converted to straight RGBA. Each frame carries its time from the clip's
// timestamps, so the host clock can follow the clip (variable frame rates too).
#pragma once

#include <optional>

#include "host/FrameSource.h"
#include "host/LibavSupport.h"

namespace vexhost {

struct FrameRate {
  int num = 30;
  int den = 1;
  double Value() const { return static_cast<double>(num) / den; }
};

class VideoFileSource : public FrameSource {
 public:
  // maxSide: the largest width or height the GL context can take.
  explicit VideoFileSource(int maxSide) : maxSide_(maxSide) {}
  ~VideoFileSource() override;
  VideoFileSource(const VideoFileSource&) = delete;
  VideoFileSource& operator=(const VideoFileSource&) = delete;

  // Opens the file, finds its video stream and decoder and counts its frames.
  // False with a one-line reason (naming the file) when it cannot be read as video.
  bool Open(const std::string& path, std::string* error);

  bool Next(Image* frame, std::string* error) override;
  bool Rewind() override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  std::string Describe() const override { return path_; }
  std::optional<double> FrameTime() const override { return frameTime_; }

  int FrameCount() const { return frameCount_; }
  FrameRate Rate() const { return rate_; }
  bool HasAlpha() const { return hasAlpha_; }

 private:
  bool OpenStream(std::string* error);
  bool CountFrames(std::string* error);
  bool Convert(const AVFrame& decoded, Image* out, std::string* error);
  void Close();

  int maxSide_;
  std::string path_;
  AVFormatContext* format_ = nullptr;
  CodecContextPtr decoder_;
  FramePtr frame_;
  PacketPtr packet_;
  SwsPtr sws_;
  int stream_ = -1;
  int width_ = 0;
  int height_ = 0;
  int frameCount_ = 0;
  FrameRate rate_;
  bool hasAlpha_ = false;
  bool draining_ = false;
  long long decoded_ = 0;
  std::optional<int64_t> firstTimestamp_;
  std::optional<double> frameTime_;
};

}  // namespace vexhost
