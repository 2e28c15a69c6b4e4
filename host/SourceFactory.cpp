#include "host/SourceFactory.h"

#include <algorithm>

#include "host/PngSequenceSource.h"
#include "host/RawStdinSource.h"
#include "host/SyntheticPerformer.h"

namespace vexhost {

bool OpenSource(const HostOptions& options, int maxSide, OpenedSource* out, std::string* error) {
  OpenedSource result;
  if (options.PerformerInput()) {
    const auto variant = options.input == "performer-black" ? SyntheticPerformer::Variant::OnBlack
                                                            : SyntheticPerformer::Variant::Alpha;
    result.source = std::make_unique<SyntheticPerformer>(options.width, options.height, options.fps, variant);
    result.width = options.width;
    result.height = options.height;
    result.frameCount = options.frames;
  } else if (options.RawIn()) {
    result.source = std::make_unique<RawStdinSource>(options.width, options.height);
    result.width = options.width;
    result.height = options.height;
    result.frameCount = options.framesGiven ? options.frames : -1;
  } else {
    auto png = std::make_unique<PngSequenceSource>(maxSide);
    if (!png->Open(options.input, error)) return false;
    result.width = options.sizeGiven ? options.width : png->Width();
    result.height = options.sizeGiven ? options.height : png->Height();
    if (png->IsStill())
      result.frameCount = options.frames;
    else
      result.frameCount = options.framesGiven ? std::min<int>(options.frames, static_cast<int>(png->FileCount()))
                                              : static_cast<int>(png->FileCount());
    result.source = std::move(png);
  }
  *out = std::move(result);
  return true;
}

}  // namespace vexhost
