// Opens the input the command line names and works out how many frames a run has.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/FrameSource.h"
#include "host/HostOptions.h"
#include "host/VideoFileSource.h"

namespace vexhost {

struct OpenedSource {
  std::unique_ptr<FrameSource> source;
  int width = 0;       // the output size: --size, else the input's size
  int height = 0;
  int frameCount = 0;  // frames the run will render; -1 when only the input's end tells
  std::optional<FrameRate> rate;  // a video's own frame rate
  bool video = false;
};

// maxSide: the GL limit, so oversized pictures are refused before they are read whole.
bool OpenSource(const HostOptions& options, int maxSide, OpenedSource* out, std::string* error);

// Whether a file starts as a PNG does; anything else that is a file is read as video.
bool LooksLikePng(const std::string& path);

}  // namespace vexhost
