#include "host/VideoFormats.h"

#include <cctype>

extern "C" {
#include <libavformat/avformat.h>
}

namespace vexhost {

namespace {

std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == path.size()) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

const std::vector<VideoFormat>& VideoFormats() {
  // ProRes 4444 is what editing and VJ tools exchange with alpha; FFV1 keeps every
  // bit; VP9 with alpha is what browsers play; MP4 holds H.264, which has no alpha.
  static const std::vector<VideoFormat> formats = {
      {".mov", "mov", "prores_ks", "ProRes 4444", true, false},
      {".mkv", "matroska", "ffv1", "FFV1, lossless", true, false},
      {".webm", "webm", "libvpx-vp9", "VP9", true, false},
      {".mp4", "mp4", "libx264", "H.264", false, true},
  };
  return formats;
}

const VideoFormat* VideoFormatFor(const std::string& path) {
  const std::string ext = LowerExtension(path);
  for (const VideoFormat& f : VideoFormats())
    if (ext == f.extension) return &f;
  return nullptr;
}

bool IsOtherMediaName(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (ext.empty() || VideoFormatFor(path)) return false;
  // Guessed from the name alone; nothing is opened.
  return av_guess_format(nullptr, ("x" + ext).c_str(), nullptr) != nullptr;
}

std::string VideoFormatList() {
  std::string out;
  for (const VideoFormat& f : VideoFormats()) {
    if (!out.empty()) out += ", ";
    out += std::string(f.extension) + " (" + f.codecShown + (f.keepsAlpha ? ", alpha" : ", no alpha") + ")";
  }
  return out;
}

}  // namespace vexhost
