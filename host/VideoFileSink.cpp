/*
 * Encodes premultiplied RGBA frames into a video file through libavformat, libavcodec and
 * libswscale, writing into a hidden temporary file beside the target. Open checks the name and
 * size, creates the temporary file and calls OpenEncoder, which sets up the encoder, stream,
 * header, reusable frame and converter. Write converts each frame to the encoder's pixel format
 * and stamps its time, and Encode passes packets to the muxer after each send and at the end.
 * Finish renames the file into place. Abandon, which the destructor also runs, frees the library
 * objects and deletes a temporary file that was never renamed.
 */
#include "host/VideoFileSink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/PngIo.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace vexhost {

namespace {

std::string SizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// What each encoder is given. Quality settings suit a preview that is looked at
// and played in a VJ tool, not a master: near-transparent ProRes and H.264, VP9 at
// a constant quality, FFV1 exact.
AVPixelFormat Configure(const VideoFormat& f, AVCodecContext* c) {
  // Copied into a std::string so == compares the text, not the pointers.
  const std::string encoder = f.encoder;
  if (encoder == "prores_ks") {
    av_opt_set(c->priv_data, "profile", "4444", 0);
    // ProRes 4444 in 10-bit YUV with an alpha plane keeps the transparency.
    return AV_PIX_FMT_YUVA444P10LE;
  }
  if (encoder == "ffv1") {
    av_opt_set_int(c->priv_data, "slicecrc", 1, 0);
    return AV_PIX_FMT_BGRA;
  }
  if (encoder == "libvpx-vp9") {
    av_opt_set_int(c->priv_data, "crf", 24, 0);
    // A zero bit rate together with crf puts libvpx in constant quality mode.
    c->bit_rate = 0;
    av_opt_set(c->priv_data, "deadline", "good", 0);
    av_opt_set_int(c->priv_data, "cpu-used", 4, 0);
    av_opt_set_int(c->priv_data, "row-mt", 1, 0);
    // The alpha travels as a second stream beside the picture; alternate reference
    // frames would leave the two out of step.
    av_opt_set_int(c->priv_data, "auto-alt-ref", 0, 0);
    return AV_PIX_FMT_YUVA420P;
  }
  // Every other encoder gets preset and crf 18 and plain 4:2:0 YUV, with no alpha.
  av_opt_set(c->priv_data, "preset", "medium", 0);
  av_opt_set_int(c->priv_data, "crf", 18, 0);
  return AV_PIX_FMT_YUV420P;
}

bool IsYuv(AVPixelFormat format) {
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
  // A format without the RGB flag counts as YUV; an unknown format does not.
  return d && !(d->flags & AV_PIX_FMT_FLAG_RGB);
}

}  // namespace

VideoFileSink::~VideoFileSink() { Abandon(); }

void VideoFileSink::Abandon() {
  if (muxer_) {
    if (muxer_->pb) avio_closep(&muxer_->pb);
    avformat_free_context(muxer_);
    muxer_ = nullptr;
  }
  encoder_.reset();
  // After a successful Finish temp_ is already empty, so the renamed file is kept.
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

bool VideoFileSink::Open(int width, int height, FrameRate rate, std::string* error) {
  QuietLibav();
  format_ = VideoFormatFor(path_);
  if (!format_) {
    *error = "'" + path_ + "': not a video name vexhost writes (" + VideoFormatList() + ")";
    return false;
  }
  // The flag marks formats that need even sizes: 1281x720 is refused, 1280x720 passes.
  if (format_->needsEvenSize && (width % 2 || height % 2)) {
    *error = "'" + path_ + "': " + format_->codecShown + " needs an even width and height, and " +
             SizeText(width, height) + " is not (choose another --size, or write .mov, .mkv or .webm)";
    return false;
  }
  width_ = width;
  height_ = height;
  rate_ = rate;
  const size_t slash = path_.find_last_of('/');
  // The folder keeps its trailing slash: "out/clip.mp4" gives "out/" and "clip.mp4", and the
  // temporary file "out/.clip.mp4.tmp-XXXXXX".
  const std::string folder = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  if (!folder.empty() && !MakeDirectories(folder.substr(0, folder.size() - 1), error)) return false;
  // Beside the target (rename is atomic only within one file system), hidden, and
  // without the video's extension, so nothing mistakes it for a finished file.
  temp_ = folder + "." + name + ".tmp-XXXXXX";
  // mkstemp writes the real name over the six X's inside temp_'s own buffer, so temp_ then names
  // the created file.
  const int fd = mkstemp(temp_.data());
  if (fd < 0) {
    *error = "'" + path_ + "': cannot create: " + std::strerror(errno);
    temp_.clear();
    return false;
  }
  // Only the name is needed from here on; avio_open2 opens the file again by its path.
  close(fd);
  return OpenEncoder(error);
}

bool VideoFileSink::OpenEncoder(std::string* error) {
  const std::string what = "'" + path_ + "'";
  int r = avformat_alloc_output_context2(&muxer_, nullptr, format_->container, nullptr);
  const AVCodec* codec = avcodec_find_encoder_by_name(format_->encoder);
  if (r < 0 || !muxer_ || !codec) {
    *error = what + ": this FFmpeg cannot write " + format_->codecShown + " in " + format_->extension;
    return false;
  }
  encoder_.reset(avcodec_alloc_context3(codec));
  frame_.reset(av_frame_alloc());
  packet_.reset(av_packet_alloc());
  if (!encoder_ || !frame_ || !packet_) {
    *error = what + ": out of memory";
    return false;
  }
  AVCodecContext* c = encoder_.get();
  c->width = width_;
  c->height = height_;
  c->framerate = AVRational{rate_.num, rate_.den};
  // The time base is the inverse of the rate, so one tick is one frame: 30000/1001 fps gives
  // 1001/30000.
  c->time_base = AVRational{rate_.den, rate_.num};
  c->pix_fmt = Configure(*format_, c);
  if (IsYuv(c->pix_fmt)) {
    // These limited-range BT.709 tags match the swscale setup at the end of OpenEncoder.
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_BT709;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
  }
  // Containers that keep codec headers in one place get them as extradata instead of inside the
  // stream.
  if (muxer_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((r = avcodec_open2(c, codec, nullptr)) < 0) {
    *error = what + ": cannot start the " + format_->codecShown + " encoder at " + SizeText(width_, height_) + " (" +
             LibavError(r) + ")";
    return false;
  }
  // The parameters are copied after avcodec_open2 so that they include the encoder's extradata.
  stream_ = avformat_new_stream(muxer_, nullptr);
  if (!stream_ || avcodec_parameters_from_context(stream_->codecpar, c) < 0) {
    *error = what + ": out of memory";
    return false;
  }
  stream_->time_base = c->time_base;
  stream_->avg_frame_rate = c->framerate;
  // This tag lets WebM readers know the VP9 stream carries alpha.
  if (format_->keepsAlpha && c->pix_fmt == AV_PIX_FMT_YUVA420P) av_dict_set(&stream_->metadata, "alpha_mode", "1", 0);

  // The same frames give the same file: no random segment ids, dates or version strings.
  muxer_->flags |= AVFMT_FLAG_BITEXACT;
  // The MP4 muxer reopens the file by this name to move its index to the front.
  muxer_->url = av_strdup(("file:" + temp_).c_str());
  // Only local files may be opened, including the MP4 muxer's second open.
  muxer_->protocol_whitelist = av_strdup("file");
  AVDictionary* ioOptions = nullptr;
  av_dict_set(&ioOptions, "protocol_whitelist", "file", 0);
  r = avio_open2(&muxer_->pb, ("file:" + temp_).c_str(), AVIO_FLAG_WRITE, nullptr, &ioOptions);
  av_dict_free(&ioOptions);
  if (r < 0) {
    *error = what + ": cannot write: " + LibavError(r);
    return false;
  }
  AVDictionary* muxOptions = nullptr;
  if (std::string(format_->container) == "mp4") av_dict_set(&muxOptions, "movflags", "+faststart", 0);
  r = avformat_write_header(muxer_, &muxOptions);
  av_dict_free(&muxOptions);
  if (r < 0) {
    *error = what + ": cannot write its header (" + LibavError(r) + ")";
    return false;
  }
  // The frame buffer is allocated once and reused; Write makes it writable again before each
  // conversion.
  frame_->format = c->pix_fmt;
  frame_->width = width_;
  frame_->height = height_;
  if ((r = av_frame_get_buffer(frame_.get(), 0)) < 0) {
    *error = what + ": out of memory";
    return false;
  }
  sws_.reset(sws_getContext(width_, height_, AV_PIX_FMT_RGBA, width_, height_, c->pix_fmt,
                            SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr));
  if (!sws_) {
    *error = what + ": cannot convert RGBA to " + av_get_pix_fmt_name(c->pix_fmt);
    return false;
  }
  if (IsYuv(c->pix_fmt))
    sws_setColorspaceDetails(sws_.get(), sws_getCoefficients(SWS_CS_DEFAULT), 1, sws_getCoefficients(SWS_CS_ITU709), 0,
                             0, 1 << 16, 1 << 16);
  return true;
}

bool VideoFileSink::Write(int frameIndex, double seconds, const Image& premultiplied, std::string* error) {
  // Fails before Open and after Finish, since Finish clears temp_.
  if (!encoder_ || temp_.empty()) {
    *error = "'" + path_ + "' is not open";
    return false;
  }
  if (premultiplied.width != width_ || premultiplied.height != height_) {
    *error = "'" + path_ + "': frame " + std::to_string(frameIndex) + " is " +
             SizeText(premultiplied.width, premultiplied.height) + ", the video " + SizeText(width_, height_);
    return false;
  }
  Background over = background_;
  // A format without alpha is composited over black unless a background was chosen.
  if (!format_->keepsAlpha && over.kind == Background::Kind::None) over = {Background::Kind::Colour, 0, 0, 0};
  const Image picture = ToViewable(premultiplied, over);
  int r = av_frame_make_writable(frame_.get());
  if (r < 0) {
    *error = "'" + path_ + "': out of memory";
    return false;
  }
  const uint8_t* src[4] = {picture.rgba.data(), nullptr, nullptr, nullptr};
  const int srcStride[4] = {width_ * 4, 0, 0, 0};
  sws_scale(sws_.get(), src, srcStride, 0, height_, frame_->data, frame_->linesize);
  // The host's clock in frames of the video's rate; two frames never share a time.
  const double ticks = seconds * rate_.num / rate_.den;
  int64_t pts = std::isfinite(ticks) ? static_cast<int64_t>(std::llround(ticks)) : lastPts_ + 1;
  // Rounding or a repeated time could reuse or go back in time: if the last pts was 45 and 45
  // comes again, this frame gets 46.
  if (pts <= lastPts_) pts = lastPts_ + 1;
  frame_->pts = lastPts_ = pts;
  if (!Encode(frame_.get(), error)) return false;
  ++written_;
  return true;
}

bool VideoFileSink::Encode(const AVFrame* frame, std::string* error) {
  // A null frame flushes the encoder, and the draining loop then ends on AVERROR_EOF.
  int r = avcodec_send_frame(encoder_.get(), frame);
  while (r >= 0) {
    r = avcodec_receive_packet(encoder_.get(), packet_.get());
    // EAGAIN means the encoder wants more input before it gives another packet.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) break;
    // The muxer may change the stream's time base while it writes the header, so the packet times
    // are converted.
    av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    r = av_interleaved_write_frame(muxer_, packet_.get());
  }
  *error = "'" + path_ + "': cannot write frame " + std::to_string(written_) + " (" + LibavError(r) + ")";
  return false;
}

bool VideoFileSink::Finish(std::string* error) {
  if (!encoder_ || temp_.empty()) {
    *error = "'" + path_ + "' is not open";
    return false;
  }
  if (!Encode(nullptr, error)) return false;
  int r = av_write_trailer(muxer_);
  // Closing the output flushes it, so a late write error shows up here too.
  if (r >= 0) r = avio_closep(&muxer_->pb);
  if (r < 0) {
    *error = "'" + path_ + "': cannot finish the file (" + LibavError(r) + ")";
    return false;
  }
  // mkstemp creates the file readable by its owner only; give it the usual mode.
  const mode_t mask = umask(0);
  // umask can only be read by setting it, so the old mask is put straight back; a mask of 022
  // gives mode 0644.
  umask(mask);
  chmod(temp_.c_str(), 0666 & ~mask);
  // rename replaces any existing file at the target.
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
    *error = "'" + path_ + "': cannot write: " + std::strerror(errno);
    return false;
  }
  temp_.clear();
  // temp_ was cleared first, so Abandon does not delete the finished file.
  Abandon();  // frees the libraries' objects; the file is in place
  return true;
}

}  // namespace vexhost
