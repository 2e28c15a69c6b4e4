// The video files vexhost writes, chosen by the output's extension, with the codec
// each one gets: the one that keeps the alpha where the container can carry it.
#pragma once

#include <string>
#include <vector>

namespace vexhost {

struct VideoFormat {
  const char* extension;   // lower case, with the dot
  const char* container;   // the muxer's name
  const char* encoder;     // the encoder's name in FFmpeg's libraries
  const char* codecShown;  // how --help and messages name it
  bool keepsAlpha;
  bool needsEvenSize;  // 4:2:0 chroma without alpha: H.264's encoder refuses odd sizes
};

const std::vector<VideoFormat>& VideoFormats();
// The format an output path asks for by its extension (any case), or null.
const VideoFormat* VideoFormatFor(const std::string& path);
// Whether FFmpeg's libraries know the path's extension as a format vexhost does not
// write (.avi, .gif, a single .png ...), so it is refused instead of becoming a folder.
bool IsOtherMediaName(const std::string& path);
// ".mov (ProRes 4444, alpha), .mkv (...)" for messages.
std::string VideoFormatList();

}  // namespace vexhost
