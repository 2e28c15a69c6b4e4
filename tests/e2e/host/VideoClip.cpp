/*
 * Writes RGBA frames into a video file and reads a video file back into RGBA frames with their
 * times, using FFmpeg's format, codec and scaling libraries. EncodeClip builds a muxer and encoder
 * from a ClipFormat, converts each frame to the encoder's pixel format, sends it with consecutive
 * or given timestamps, flushes the encoder and writes the trailer. DecodeClip picks the file's
 * best video stream, decodes every packet, flushes the decoder and converts each frame back to
 * RGBA. Both report failure as a message built by Err, and an empty string on success.
 */
#include "VideoClip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace hosttest {

namespace {

// Joins what failed with the library's text for the error code, as in "open: " followed by that
// text.
std::string Err(const std::string& what, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return what + ": " + text;
}

// Converts one picture between RGBA and a codec's format, BT.709 for YUV.
void Convert(const uint8_t* const src[], const int srcStride[], AVPixelFormat from, uint8_t* const dst[],
             const int dstStride[], AVPixelFormat to, int w, int h) {
  // A fresh context per picture, with the same size on both sides, so only the pixel format
  // changes.
  SwsContext* sws =
      sws_getContext(w, h, from, w, h, to, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP,
                     nullptr, nullptr, nullptr);
  const AVPixFmtDescriptor* f = av_pix_fmt_desc_get(from);
  const AVPixFmtDescriptor* t = av_pix_fmt_desc_get(to);
  const bool fromYuv = !(f->flags & AV_PIX_FMT_FLAG_RGB), toYuv = !(t->flags & AV_PIX_FMT_FLAG_RGB);
  // The YUV side gets BT.709 coefficients and limited range (0), the RGB side full range (1);
  // brightness 0 and contrast and saturation of 1 << 16 leave the picture otherwise as it is.
  if (fromYuv || toYuv)
    sws_setColorspaceDetails(sws, sws_getCoefficients(fromYuv ? SWS_CS_ITU709 : SWS_CS_DEFAULT), fromYuv ? 0 : 1,
                             sws_getCoefficients(toYuv ? SWS_CS_ITU709 : SWS_CS_DEFAULT), toYuv ? 0 : 1, 0, 1 << 16,
                             1 << 16);
  sws_scale(sws, src, srcStride, 0, h, dst, dstStride);
  sws_freeContext(sws);
}

}  // namespace

std::string EncodeClip(const std::string& path, const std::vector<vexhost::Image>& frames, const ClipFormat& format) {
  av_log_set_level(AV_LOG_QUIET);
  if (frames.empty()) return "no frames";
  const int w = frames[0].width, h = frames[0].height;
  AVFormatContext* mux = nullptr;
  // The container is chosen from the path's extension.
  int r = avformat_alloc_output_context2(&mux, nullptr, nullptr, path.c_str());
  if (r < 0) return Err("muxer", r);
  const AVCodec* codec = avcodec_find_encoder_by_name(format.encoder);
  AVCodecContext* enc = codec ? avcodec_alloc_context3(codec) : nullptr;
  if (!enc) return std::string("no encoder ") + format.encoder;
  enc->width = w;
  enc->height = h;
  enc->pix_fmt = av_get_pix_fmt(format.pixelFormat);
  // The time base is the inverse of the rate, so one pts step is one frame; with rateNum 100 and
  // rateDen 1, pts 25 means 0.25 s.
  enc->time_base = AVRational{format.rateDen, format.rateNum};
  enc->framerate = AVRational{format.rateNum, format.rateDen};
  const bool yuv = !(av_pix_fmt_desc_get(enc->pix_fmt)->flags & AV_PIX_FMT_FLAG_RGB);
  if (yuv) {
    // Tagged BT.709 limited range, matching what Convert produces.
    enc->colorspace = AVCOL_SPC_BT709;
    enc->color_range = AVCOL_RANGE_MPEG;
  }
  // The 4444 profile is the one that carries the alpha plane.
  if (std::string(format.encoder) == "prores_ks") av_opt_set(enc->priv_data, "profile", "4444", 0);
  if (std::string(format.encoder) == "libvpx-vp9") {
    av_opt_set_int(enc->priv_data, "auto-alt-ref", 0, 0);
    // A crf with bit_rate 0 puts the encoder in constant-quality mode.
    av_opt_set_int(enc->priv_data, "crf", 10, 0);
    enc->bit_rate = 0;
  }
  if (mux->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  std::string error;
  AVStream* st = nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  // Sends one frame, or nullptr to flush, then writes every packet now ready, moved from the
  // encoder's time base to the stream's. EAGAIN or EOF ends the loop with an empty string. It is
  // only called while error is empty, so st has been set by then.
  auto drain = [&](const AVFrame* f) {
    int s = avcodec_send_frame(enc, f);
    while (s >= 0) {
      s = avcodec_receive_packet(enc, pkt);
      if (s == AVERROR(EAGAIN) || s == AVERROR_EOF) return std::string();
      if (s < 0) break;
      av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
      pkt->stream_index = 0;
      s = av_interleaved_write_frame(mux, pkt);
    }
    return Err("encode", s);
  };
  if ((r = avcodec_open2(enc, codec, nullptr)) < 0) {
    error = Err("open encoder", r);
  } else {
    st = avformat_new_stream(mux, nullptr);
    avcodec_parameters_from_context(st->codecpar, enc);
    st->time_base = enc->time_base;
    st->avg_frame_rate = enc->framerate;
    // DecodeClip looks for this tag to choose the libvpx decoder for the clip.
    if (enc->pix_fmt == AV_PIX_FMT_YUVA420P) av_dict_set(&st->metadata, "alpha_mode", "1", 0);
    if ((r = avio_open(&mux->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0 || (r = avformat_write_header(mux, nullptr)) < 0)
      error = Err("open file", r);
  }
  frame->format = enc->pix_fmt;
  frame->width = w;
  frame->height = h;
  // The buffer is allocated only when setup succeeded; with an error the loop below never runs.
  if (error.empty()) av_frame_get_buffer(frame, 0);
  for (size_t i = 0; error.empty() && i < frames.size(); ++i) {
    // The encoder may still hold the previous frame's buffer, so a new one is made before writing
    // into it.
    av_frame_make_writable(frame);
    const uint8_t* src[4] = {frames[i].rgba.data(), nullptr, nullptr, nullptr};
    const int stride[4] = {w * 4, 0, 0, 0};
    Convert(src, stride, AV_PIX_FMT_RGBA, frame->data, frame->linesize, enc->pix_fmt, w, h);
    // A given pts list is indexed by frame, so it needs an entry for every frame.
    frame->pts = format.pts.empty() ? static_cast<int64_t>(i) : format.pts[i];
    error = drain(frame);
  }
  // Flushing returns the packets the encoder held back.
  if (error.empty()) error = drain(nullptr);
  if (error.empty() && (r = av_write_trailer(mux)) < 0) error = Err("trailer", r);
  if (mux->pb) avio_closep(&mux->pb);
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&enc);
  avformat_free_context(mux);
  return error;
}

std::string DecodeClip(const std::string& path, DecodedClip* out) {
  av_log_set_level(AV_LOG_QUIET);
  AVFormatContext* fmt = nullptr;
  int r = avformat_open_input(&fmt, path.c_str(), nullptr, nullptr);
  if (r < 0) return Err("open", r);
  if ((r = avformat_find_stream_info(fmt, nullptr)) < 0) {
    avformat_close_input(&fmt);
    return Err("streams", r);
  }
  const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) {
    avformat_close_input(&fmt);
    return "no video stream";
  }
  AVStream* st = fmt->streams[index];
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  // A VP9 stream tagged with alpha_mode is decoded with libvpx instead of the default decoder.
  if (st->codecpar->codec_id == AV_CODEC_ID_VP9 && av_dict_get(st->metadata, "alpha_mode", nullptr, 0))
    codec = avcodec_find_decoder_by_name("libvpx-vp9");
  AVCodecContext* dec = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(dec, st->codecpar);
  std::string error;
  if ((r = avcodec_open2(dec, codec, nullptr)) < 0) error = Err("open decoder", r);
  // Size, rate and codec name come from the stream's parameters, not from decoded frames.
  out->width = st->codecpar->width;
  out->height = st->codecpar->height;
  out->fps = av_q2d(st->avg_frame_rate);
  out->codec = avcodec_get_name(st->codecpar->codec_id);
  AVFrame* frame = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  int64_t first = AV_NOPTS_VALUE;
  auto receive = [&]() {
    while ((r = avcodec_receive_frame(dec, frame)) == 0) {
      const AVPixelFormat pf = static_cast<AVPixelFormat>(frame->format);
      // Set on every frame, so the last frame decoded decides it.
      out->alpha = (av_pix_fmt_desc_get(pf)->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
      vexhost::Image image(frame->width, frame->height);
      uint8_t* dst[4] = {image.rgba.data(), nullptr, nullptr, nullptr};
      const int stride[4] = {frame->width * 4, 0, 0, 0};
      Convert(frame->data, frame->linesize, pf, dst, stride, AV_PIX_FMT_RGBA, frame->width, frame->height);
      out->frames.push_back(std::move(image));
      const int64_t ts = frame->best_effort_timestamp;
      if (first == AV_NOPTS_VALUE) first = ts;
      // Times count from the first frame: with a 1/1000 base, timestamps 40 then 290 give 0 s and
      // 0.25 s.
      out->seconds.push_back(static_cast<double>(ts - first) * av_q2d(st->time_base));
      av_frame_unref(frame);
    }
  };
  while (error.empty() && av_read_frame(fmt, pkt) >= 0) {
    // Packets of other streams, and packets the decoder refuses, are skipped.
    if (pkt->stream_index == index && avcodec_send_packet(dec, pkt) >= 0) receive();
    av_packet_unref(pkt);
  }
  if (error.empty()) {
    // A null packet makes the decoder give out the frames it held back, such as those reordered by
    // B-frames.
    avcodec_send_packet(dec, nullptr);
    receive();
  }
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&dec);
  avformat_close_input(&fmt);
  return error;
}

}  // namespace hosttest
