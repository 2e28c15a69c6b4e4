/*
 * Chooses the frame source the command line names and fills an OpenedSource with the output size
 * and the number of frames to render. OpenSource tries these in order: the built-in performer, raw
 * frames on standard input, a regular file without the PNG signature (opened as video), and
 * otherwise a PNG sequence or still. The result is moved into *out only on success, so a failure
 * leaves *out as it was.
 */
#include "host/SourceFactory.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/PngSequenceSource.h"
#include "host/RawStdinSource.h"
#include "host/SyntheticPerformer.h"

namespace vexhost {

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st;
  // stat follows symlinks, so a link to a file counts; a directory or a missing path gives false
  // and ends up at the PNG reader.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool OpenPng(const HostOptions& options, int maxSide, OpenedSource* result, std::string* error) {
  auto png = std::make_unique<PngSequenceSource>(maxSide);
  if (!png->Open(options.input, error)) return false;
  result->width = options.sizeGiven ? options.width : png->Width();
  result->height = options.sizeGiven ? options.height : png->Height();
  // A still picture repeats for --frames frames, while a sequence gives one frame per file, capped
  // by --frames when given: 40 files with --frames 25 render 25.
  if (png->IsStill())
    result->frameCount = options.frames;
  else
    result->frameCount = options.framesGiven ? std::min<int>(options.frames, static_cast<int>(png->FileCount()))
                                             : static_cast<int>(png->FileCount());
  result->source = std::move(png);
  return true;
}

bool OpenVideo(const HostOptions& options, int maxSide, OpenedSource* result, std::string* error) {
  auto video = std::make_unique<VideoFileSource>(maxSide);
  if (!video->Open(options.input, error)) return false;
  result->width = options.sizeGiven ? options.width : video->Width();
  result->height = options.sizeGiven ? options.height : video->Height();
  result->frameCount = options.framesGiven ? std::min(options.frames, video->FrameCount()) : video->FrameCount();
  // Only video sets a rate here; the other sources leave it empty.
  result->rate = video->Rate();
  result->video = true;
  result->source = std::move(video);
  return true;
}

}  // namespace

bool LooksLikePng(const std::string& path) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  unsigned char head[8] = {};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  // A file shorter than eight bytes cannot match, so it is read as video.
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return n == sizeof head && std::memcmp(head, kSignature, sizeof head) == 0;
}

bool OpenSource(const HostOptions& options, int maxSide, OpenedSource* out, std::string* error) {
  OpenedSource result;
  if (options.PerformerInput()) {
    // Any performer input other than "performer-black" gets the alpha variant.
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
    // Without --frames the count is -1, and the run ends when standard input does.
    result.frameCount = options.framesGiven ? options.frames : -1;
  } else if (IsRegularFile(options.input) && !LooksLikePng(options.input)) {
    if (!OpenVideo(options, maxSide, &result, error)) return false;
  } else if (!OpenPng(options, maxSide, &result, error)) {
    return false;
  }
  *out = std::move(result);
  return true;
}

}  // namespace vexhost
