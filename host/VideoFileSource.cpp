/*
 * Opens a local video file with libavformat, picks its first real video stream and a decoder for
 * it, counts that stream's packets up front, then decodes frames one at a time and converts each
 * to RGBA at the stream's declared size. OpenStream is the single way in: Open, the frame count
 * and Rewind all go through it, and it calls Close first, so every reopen starts with a fresh
 * demuxer, decoder and clock. Next asks the decoder for a frame, feeds it packets only when it
 * wants more, and drains it at the end of the file.
 */
#include "host/VideoFileSource.h"

#include <algorithm>

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/pixdesc.h>
}

namespace vexhost {

namespace {

// Only local files: a name that looks like a URL or a protocol ("http://...",
// "concat:...") is read as a file name, and nothing a container refers to is
// fetched from elsewhere.
AVDictionary* LocalFilesOnly() {
  // The caller owns the returned dictionary; avformat_open_input consumes the entries it uses, and
  // OpenStream frees whatever is left.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  return options;
}

bool IsVideoStream(const AVStream* s) {
  // Attached pictures such as cover art are video-typed streams too, and are skipped so that they
  // are never taken as the clip.
  return s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC);
}

// VP8 and VP9 carry their alpha beside the picture, and only libvpx's own decoders
// read it; the built-in ones would silently give an opaque picture.
const AVCodec* DecoderFor(const AVStream* s) {
  // Only the exact value "1" selects a libvpx decoder; any other value, or no entry, takes the
  // default decoder for the codec id.
  const AVDictionaryEntry* alpha = av_dict_get(s->metadata, "alpha_mode", nullptr, 0);
  if (alpha && std::string(alpha->value) == "1") {
    const char* name = s->codecpar->codec_id == AV_CODEC_ID_VP9   ? "libvpx-vp9"
                       : s->codecpar->codec_id == AV_CODEC_ID_VP8 ? "libvpx"
                                                                  : nullptr;
    // When this FFmpeg lacks the libvpx decoder, it falls through to the built-in decoder, and the
    // alpha is then lost.
    if (name)
      if (const AVCodec* c = avcodec_find_decoder_by_name(name)) return c;
  }
  return avcodec_find_decoder(s->codecpar->codec_id);
}

FrameRate RateOf(const AVStream* s) {
  // Tries the average rate first, then the base rate, keeping the first with a positive numerator
  // and denominator and at most 1000 fps. For example, avg 0/0 and r 30000/1001 give 30000/1001,
  // and if both fail the rate is 30/1.
  for (AVRational r : {s->avg_frame_rate, s->r_frame_rate})
    if (r.num > 0 && r.den > 0 && av_q2d(r) <= 1000.0) return {r.num, r.den};
  return {30, 1};
}

bool IsYuv(AVPixelFormat format) {
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
  // Gray formats have fewer than three components and RGB formats carry the RGB flag, so neither
  // gets YUV colour matrices.
  return d && !(d->flags & AV_PIX_FMT_FLAG_RGB) && d->nb_components >= 3;
}

}  // namespace

VideoFileSource::~VideoFileSource() { Close(); }

void VideoFileSource::Close() {
  sws_.reset();
  decoder_.reset();
  frame_.reset();
  packet_.reset();
  // The remaining fields are all reset, so a following OpenStream starts without an old stream
  // index, drain state or clock. Width, height, rate, alpha and frame count are kept until
  // OpenStream assigns them again.
  if (format_) avformat_close_input(&format_);
  stream_ = -1;
  draining_ = false;
  decoded_ = 0;
  firstTimestamp_.reset();
  frameTime_.reset();
}

bool VideoFileSource::Open(const std::string& path, std::string* error) {
  path_ = path;
  return OpenStream(error) && CountFrames(error);
}

bool VideoFileSource::OpenStream(std::string* error) {
  QuietLibav();
  Close();
  const std::string what = "'" + path_ + "'";
  AVDictionary* options = LocalFilesOnly();
  // The "file:" prefix and the file-only whitelist together make sure the path is always opened as
  // a local file.
  int r = avformat_open_input(&format_, ("file:" + path_).c_str(), nullptr, &options);
  av_dict_free(&options);
  if (r < 0) {
    *error = what + " is neither a PNG picture nor a video FFmpeg's libraries can read (" + LibavError(r) + ")";
    return false;
  }
  if ((r = avformat_find_stream_info(format_, nullptr)) < 0) {
    *error = what + ": cannot read its streams (" + LibavError(r) + ")";
    return false;
  }
  // Stops at the first match, so a file with several video streams always uses the lowest-numbered
  // one.
  for (unsigned i = 0; i < format_->nb_streams && stream_ < 0; ++i)
    if (IsVideoStream(format_->streams[i])) stream_ = static_cast<int>(i);
  if (stream_ < 0) {
    *error = what + " has no video stream";
    return false;
  }
  const AVStream* s = format_->streams[stream_];
  const AVCodec* codec = DecoderFor(s);
  if (!codec) {
    *error = what + ": this FFmpeg has no decoder for its " + avcodec_get_name(s->codecpar->codec_id) + " video";
    return false;
  }
  const int w = s->codecpar->width, h = s->codecpar->height;
  if (w <= 0 || h <= 0 || w > maxSide_ || h > maxSide_) {
    *error = what + ": its " + std::to_string(w) + "x" + std::to_string(h) + " frames are beyond this GL's limit of " +
             std::to_string(maxSide_) + " pixels a side";
    return false;
  }
  decoder_.reset(avcodec_alloc_context3(codec));
  frame_.reset(av_frame_alloc());
  packet_.reset(av_packet_alloc());
  if (!decoder_ || !frame_ || !packet_) {
    *error = what + ": out of memory";
    return false;
  }
  avcodec_parameters_to_context(decoder_.get(), s->codecpar);
  // The decoder gets the stream's time base, so the best_effort_timestamp that Next reads is in
  // that same base.
  decoder_->pkt_timebase = s->time_base;
  if ((r = avcodec_open2(decoder_.get(), codec, nullptr)) < 0) {
    *error = what + ": cannot open its " + codec->name + " decoder (" + LibavError(r) + ")";
    return false;
  }
  width_ = w;
  height_ = h;
  rate_ = RateOf(s);
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(s->codecpar->format));
  hasAlpha_ = d && (d->flags & AV_PIX_FMT_FLAG_ALPHA);
  // VP8 and VP9 decoded through libvpx count as carrying alpha even when the stream's pixel format
  // has no alpha flag; DecoderFor chooses libvpx for streams marked alpha_mode 1.
  if (codec->id == AV_CODEC_ID_VP9 || codec->id == AV_CODEC_ID_VP8)
    hasAlpha_ = hasAlpha_ || std::string(codec->name).rfind("libvpx", 0) == 0;
  return true;
}

// Containers do not all store a frame count, and a contact sheet needs it ahead:
// the packets of the stream are counted (without decoding) and the file reopened.
bool VideoFileSource::CountFrames(std::string* error) {
  // The count only goes up to 100,000,000, so the int cannot overflow.
  int count = 0;
  int r;
  while ((r = av_read_frame(format_, packet_.get())) >= 0) {
    if (packet_->stream_index == stream_ && count < 100000000) ++count;
    av_packet_unref(packet_.get());
  }
  if (r != AVERROR_EOF) {
    *error = "'" + path_ + "': cannot read it to the end (" + LibavError(r) + ")";
    return false;
  }
  if (count == 0) {
    *error = "'" + path_ + "' has no video frames";
    return false;
  }
  frameCount_ = count;
  // Reading to the end leaves the demuxer at end of file, so the file is opened again; frameCount_
  // is not touched by Close and therefore survives the reopen.
  return OpenStream(error);
}

bool VideoFileSource::Rewind() {
  // The reason for a failed reopen is dropped; the caller only learns that rewinding failed.
  std::string ignored;
  return OpenStream(&ignored);
}

bool VideoFileSource::Next(Image* out, std::string* error) {
  error->clear();
  if (!decoder_) return false;
  const std::string what = "'" + path_ + "'";
  for (;;) {
    int r = avcodec_receive_frame(decoder_.get(), frame_.get());
    if (r == 0) {
      // A frame that fails to convert still sets the clock and counts as decoded, so the timing
      // keeps going.
      const bool ok = Convert(*frame_, out, error);
      // The clip's own clock, from its first frame; never backwards.
      const int64_t ts = frame_->best_effort_timestamp;
      // Without a timestamp the time comes from the frame's index: frame 10 at 25 fps gives 0.4 s.
      // With one, a stream in 1/90000 that is 45000 ticks past its first frame gives 0.5 s.
      double t = static_cast<double>(decoded_) / rate_.Value();
      if (ts != AV_NOPTS_VALUE) {
        if (!firstTimestamp_) firstTimestamp_ = ts;
        t = static_cast<double>(ts - *firstTimestamp_) * av_q2d(format_->streams[stream_]->time_base);
      }
      frameTime_ = frameTime_ ? std::max(*frameTime_, t) : std::max(0.0, t);
      av_frame_unref(frame_.get());
      ++decoded_;
      return ok;
    }
    if (r == AVERROR_EOF) return false;
    if (r != AVERROR(EAGAIN)) {
      *error = what + ": cannot decode frame " + std::to_string(decoded_) + " (" + LibavError(r) + ")";
      return false;
    }
    // After the null packet has gone in, EAGAIN means no more frames will come, so reading is not
    // tried again.
    if (draining_) return false;
    r = av_read_frame(format_, packet_.get());
    if (r == AVERROR_EOF) {
      draining_ = true;
      avcodec_send_packet(decoder_.get(), nullptr);
      continue;
    }
    if (r < 0) {
      *error = what + ": cannot read frame " + std::to_string(decoded_) + " (" + LibavError(r) + ")";
      return false;
    }
    // Packets from other streams are dropped; r keeps av_read_frame's non-negative result, so they
    // never count as an error.
    if (packet_->stream_index == stream_) r = avcodec_send_packet(decoder_.get(), packet_.get());
    av_packet_unref(packet_.get());
    if (r < 0 && r != AVERROR(EAGAIN)) {
      *error = what + ": cannot decode frame " + std::to_string(decoded_) + " (" + LibavError(r) + ")";
      return false;
    }
  }
}

bool VideoFileSource::Convert(const AVFrame& decoded, Image* out, std::string* error) {
  const auto format = static_cast<AVPixelFormat>(decoded.format);
  // A stream may change its size midway; every frame is scaled to the first size.
  sws_.reset(sws_getCachedContext(sws_.release(), decoded.width, decoded.height, format, width_, height_,
                                  AV_PIX_FMT_RGBA, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                  nullptr, nullptr));
  if (!sws_) {
    *error = "'" + path_ + "': cannot convert its " +
             (av_get_pix_fmt_name(format) ? av_get_pix_fmt_name(format) : "?") + " frames to RGBA";
    return false;
  }
  // With a YUV source, the frame's own matrix and range are set on every frame, since the cached
  // context may be shared across frames with different tags.
  if (IsYuv(format)) {
    int space = decoded.colorspace;
    if (space == AVCOL_SPC_UNSPECIFIED || space == AVCOL_SPC_RESERVED || space > AVCOL_SPC_BT2020_CL)
      space = decoded.height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    const int fullRange = decoded.color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    // The output is full-range RGB; brightness stays 0 and contrast and saturation stay at 1.0 (1
    // << 16 in swscale's 16.16 fixed point).
    sws_setColorspaceDetails(sws_.get(), sws_getCoefficients(space), fullRange, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                             0, 1 << 16, 1 << 16);
  }
  Image image(width_, height_);
  uint8_t* dst[4] = {image.rgba.data(), nullptr, nullptr, nullptr};
  // One packed plane whose rows are exactly width * 4 bytes, matching Image's RGBA buffer.
  const int dstStride[4] = {width_ * 4, 0, 0, 0};
  sws_scale(sws_.get(), decoded.data, decoded.linesize, 0, decoded.height, dst, dstStride);
  *out = std::move(image);
  return true;
}

}  // namespace vexhost
