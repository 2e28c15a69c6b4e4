#include "host/RenderJob.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

#include "host/ContactSheet.h"
#include "host/HostSession.h"
#include "host/Interrupt.h"
#include "host/PngIo.h"
#include "host/PngSequenceSink.h"
#include "host/ProgressBar.h"
#include "host/RawStdoutSink.h"
#include "host/SourceFactory.h"

namespace vexhost {

namespace {

struct Clip {
  std::string label;
  std::string folder;  // empty: the output folder itself
  std::vector<ParamValue> values;
};

std::string SizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

class RenderJob {
 public:
  explicit RenderJob(const HostOptions& options) : o_(options) {}
  JobResult Run();
  void Close() { session_.Close(); }

 private:
  // What one clip rendered: its frame count and the tiles its sheet rows show.
  struct ClipFrames {
    int count = 0;
    std::vector<std::pair<Image, int>> inputTiles;
    std::vector<std::pair<Image, int>> outputTiles;
  };

  JobResult Prepare();
  JobResult RenderClip(const Clip& clip, size_t clipIndex);
  JobResult ResolveClipSettings(ffgl::FFInstanceID instance);
  JobResult OpenClipFolder(const Clip& clip, std::unique_ptr<PngSequenceSink>* pngs);
  JobResult RenderClipFrames(size_t clipIndex, ffgl::FFInstanceID instance, PngSequenceSink* pngs,
                             ClipFrames* frames);
  void AddSheetRows(const Clip& clip, size_t clipIndex, const ClipFrames& frames);
  void NoteWritten(size_t clipIndex, const PngSequenceSink* pngs, int frameCount);

  const HostOptions& o_;
  HostSession session_;
  OpenedSource input_;
  std::vector<Clip> clips_;
  std::unique_ptr<RawStdoutSink> raw_;
  std::unique_ptr<ContactSheet> sheet_;
  std::set<int> sheetFrames_;
  std::unique_ptr<ProgressBar> progress_;
  int framesDone_ = 0;
  int framesPerClip_ = 0;
  std::vector<std::string> written_;
};

JobResult RenderJob::Prepare() {
  session_.leaks.SetQuiet(o_.quiet);
  JobResult r = session_.LoadPlugin(&session_.plugin, o_.pluginPath);
  if (r.code) return r;
  if (r = session_.StartGL(); r.code) return r;
  if (o_.sizeGiven || o_.PerformerInput())
    if (r = session_.CheckSize(o_.width, o_.height); r.code) return r;
  std::string error;
  const int maxSide = std::max(1, std::min(session_.limits.maxTextureSize, 65535));
  if (!OpenSource(o_, maxSide, &input_, &error)) return JobResult::Fail(kExitFailure, error);
  if (input_.frameCount < 0 && !o_.sheet.empty())
    return JobResult::Fail(kExitUsage, "a contact sheet of raw input needs --frames, the length is not known ahead");
  if (r = session_.CreateRunner(input_.width, input_.height); r.code) return r;

  if (o_.RawOut()) {
    raw_ = std::make_unique<RawStdoutSink>(o_.background);
    if (!raw_->Open(&error)) return JobResult::Fail(kExitUsage, error);
  }
  if (o_.variants.empty()) {
    clips_.push_back({"", "", {}});
  } else {
    for (const Variant& v : o_.variants) clips_.push_back({v.label, v.folder, {}});
  }
  if (!o_.sheet.empty()) {
    // The sheet's folder is made now, so a bad path fails before any rendering.
    const size_t slash = o_.sheet.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(o_.sheet.substr(0, slash), &error))
      return JobResult::Fail(kExitFailure, error);
    sheet_ = std::make_unique<ContactSheet>(o_.sheetTiles, o_.sheetWidth, o_.background);
    char fps[32];
    std::snprintf(fps, sizeof fps, "%g", o_.fps);
    sheet_->SetTitle(session_.plugin.Info().name + " - " + SizeText(input_.width, input_.height) + " at " + fps +
                     " fps, " + std::to_string(input_.frameCount) + " frames");
    const std::vector<int> picks = sheet_->PickFrames(input_.frameCount);
    sheetFrames_.insert(picks.begin(), picks.end());
  }
  return JobResult::Ok();
}

JobResult RenderJob::Run() {
  JobResult r = Prepare();
  if (r.code) return r;
  framesPerClip_ = input_.frameCount;
  const bool showProgress = o_.progress == HostOptions::Progress::On ||
                            (o_.progress == HostOptions::Progress::Auto && !o_.quiet && isatty(2));
  if (framesPerClip_ > 0)
    progress_ = std::make_unique<ProgressBar>(showProgress, framesPerClip_ * static_cast<int>(clips_.size()), "vexhost");
  for (size_t i = 0; i < clips_.size(); ++i)
    if (r = RenderClip(clips_[i], i); r.code) break;
  if (progress_) progress_->Finish();
  if (r.code) return r;

  std::string error;
  if (sheet_) {
    if (!sheet_->Write(o_.sheet, &error)) return JobResult::Fail(kExitFailure, error);
    written_.push_back("contact sheet " + o_.sheet);
  }
  if (session_.leaks.Total() > 0) {
    if (!o_.quiet)
      std::fprintf(stderr, "vexhost: warning: '%s' left GL state behind %d time(s), %d kind(s) of leak (listed above)\n",
                   session_.plugin.Info().name.c_str(), session_.leaks.Total(), session_.leaks.Distinct());
    if (o_.strict) return JobResult::Fail(kExitFailure, "the plugin leaked GL state (--strict)");
  }
  if (!o_.quiet)
    for (const std::string& line : written_) std::fprintf(stderr, "vexhost: wrote %s\n", line.c_str());
  return JobResult::Ok();
}

JobResult RenderJob::RenderClip(const Clip& clip, size_t clipIndex) {
  PluginLoader* plugin = &session_.plugin;
  FrameSource& source = *input_.source;
  if (clipIndex > 0 && !source.Rewind())
    return JobResult::Fail(kExitUsage, "the input cannot be replayed for another variant");

  ffgl::FFInstanceID instance = nullptr;
  JobResult r = session_.Instantiate(plugin, &instance);
  if (r.code) return r;
  if (clipIndex == 0)
    if (r = ResolveClipSettings(instance); r.code) return r;
  if (r = session_.Apply(plugin, instance, clips_[clipIndex].values); r.code) return r;
  std::unique_ptr<PngSequenceSink> pngs;
  if (r = OpenClipFolder(clip, &pngs); r.code) return r;

  ClipFrames frames;
  if (r = RenderClipFrames(clipIndex, instance, pngs.get(), &frames); r.code) return r;
  if (frames.count == 0) return JobResult::Fail(kExitFailure, source.Describe() + ": the input has no frames");
  session_.Deinstantiate(plugin, instance);
  AddSheetRows(clip, clipIndex, frames);
  NoteWritten(clipIndex, pngs.get(), frames.count);
  return JobResult::Ok();
}

JobResult RenderJob::ResolveClipSettings(ffgl::FFInstanceID instance) {
  // Display names need an instance (code 51); with them, every setting of every
  // clip is checked before the first frame is rendered.
  PluginLoader* plugin = &session_.plugin;
  plugin->ReadDisplayNames(instance);
  std::vector<ParamValue> commonValues;
  JobResult r = ResolveSettings(plugin->Info(), o_.sets, &commonValues);
  if (r.code) return r;
  for (size_t i = 0; i < clips_.size(); ++i) {
    std::vector<ParamValue> own;
    if (!o_.variants.empty())
      if (r = ResolveSettings(plugin->Info(), o_.variants[i].settings, &own); r.code) return r;
    clips_[i].values = commonValues;
    clips_[i].values.insert(clips_[i].values.end(), own.begin(), own.end());
  }
  return JobResult::Ok();
}

JobResult RenderJob::OpenClipFolder(const Clip& clip, std::unique_ptr<PngSequenceSink>* pngs) {
  if (o_.out.empty() || o_.RawOut()) return JobResult::Ok();
  std::string folder = o_.out;
  if (!clip.folder.empty()) folder += (folder.back() == '/' ? "" : "/") + clip.folder;
  *pngs = std::make_unique<PngSequenceSink>(folder, o_.background);
  std::string error;
  if (!(*pngs)->Open(&error)) return JobResult::Fail(kExitFailure, error);
  return JobResult::Ok();
}

JobResult RenderJob::RenderClipFrames(size_t clipIndex, ffgl::FFInstanceID instance, PngSequenceSink* pngs,
                                      ClipFrames* frames) {
  FrameSource& source = *input_.source;
  std::string error;
  for (int& frame = frames->count; input_.frameCount < 0 || frame < input_.frameCount; ++frame) {
    if (Interrupted()) return JobResult::Fail(kExitInterrupted, "interrupted");
    Image in;
    if (!source.Next(&in, &error)) {
      if (!error.empty()) return JobResult::Fail(kExitFailure, error);
      break;
    }
    if (!session_.runner.UploadInput(in, &error)) return JobResult::Fail(kExitFailure, error);
    if (JobResult r = session_.RunFrame(&session_.plugin, instance, frame, o_.fps, o_.bpm); r.code) return r;
    const Image out = session_.runner.ReadOutput();
    if (pngs && !pngs->Write(frame, out, &error)) return JobResult::Fail(kExitFailure, error);
    if (raw_ && !raw_->Write(frame, out, &error)) return JobResult::Fail(kExitFailure, error);
    if (sheet_ && sheetFrames_.count(frame)) {
      if (clipIndex == 0) frames->inputTiles.emplace_back(Premultiply(in), frame);
      frames->outputTiles.emplace_back(out, frame);
    }
    ++framesDone_;
    if (progress_) progress_->Update(framesDone_);
  }
  return JobResult::Ok();
}

void RenderJob::AddSheetRows(const Clip& clip, size_t clipIndex, const ClipFrames& frames) {
  if (!sheet_) return;
  if (clipIndex == 0) {
    sheet_->BeginRow("input: " + input_.source->Describe());
    for (auto& [image, index] : frames.inputTiles) sheet_->AddTile(image, "#" + std::to_string(index));
  }
  std::string rowLabel = clip.label;
  if (rowLabel.empty()) {
    rowLabel = session_.plugin.Info().name;
    for (const ParamValue& v : clips_[clipIndex].values) rowLabel += " " + v.name + "=" + v.shown;
  }
  sheet_->BeginRow(rowLabel);
  for (auto& [image, index] : frames.outputTiles) sheet_->AddTile(image, "#" + std::to_string(index));
}

void RenderJob::NoteWritten(size_t clipIndex, const PngSequenceSink* pngs, int frameCount) {
  const std::string size = SizeText(input_.width, input_.height);
  if (pngs)
    written_.push_back(std::to_string(pngs->Written()) + " frames of " + size + " to " + pngs->Folder() + "/");
  if (raw_ && clipIndex + 1 == clips_.size())
    written_.push_back(std::to_string(frameCount) + " raw frames of " + size + " to standard output");
}

}  // namespace

JobResult RunRender(const HostOptions& options) {
  RenderJob job(options);
  JobResult result = job.Run();
  job.Close();
  return result;
}

}  // namespace vexhost
