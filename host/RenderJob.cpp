/*
 * Runs one render from parsed options. Prepare loads the plugin, starts GL, opens the input,
 * resolves every setting and opens every output before any frame is drawn. Each clip, one per
 * variant or a single unnamed one, then gets a plugin instance, reads the input from its start and
 * sends every frame to the PNG folder, raw output, video file and contact-sheet tiles that were
 * asked for. The video timeline, the frame count behind the progress bar and the list of written
 * outputs are carried across clips. RunRender calls Close after every run, whether it succeeded or
 * failed.
 */
#include "host/RenderJob.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "host/ContactSheet.h"
#include "host/HostClock.h"
#include "host/HostSession.h"
#include "host/Interrupt.h"
#include "host/PngIo.h"
#include "host/PngSequenceSink.h"
#include "host/ProgressBar.h"
#include "host/RawStdoutSink.h"
#include "host/SettingHints.h"
#include "host/SourceFactory.h"
#include "host/VideoFileSink.h"

extern "C" {
#include <libavutil/rational.h>
}

namespace vexhost {

namespace {

// One rendering pass: label and folder are empty when no variants were given; values hold the
// common settings followed by the variant's own.
struct Clip {
  std::string label;
  std::string folder;  // empty: the output folder itself
  std::vector<ParamValue> values;
};

std::string SizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// %g keeps rates short: 30 prints "30" and 30000/1001 prints "29.97".
std::string FpsText(double fps) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", fps);
  return text;
}

class RenderJob {
 public:
  explicit RenderJob(const HostOptions& options) : o_(options) {}
  JobResult Run();
  void Close() {
    video_.reset();  // an unfinished video is removed
    session_.Close();
  }

 private:
  // What one clip rendered: its frame count and the tiles its sheet rows show.
  struct ClipFrames {
    int count = 0;
    // Pairs of picture and frame number; input tiles are collected only during the first clip.
    std::vector<std::pair<Image, int>> inputTiles;
    std::vector<std::pair<Image, int>> outputTiles;
  };

  JobResult Prepare();
  JobResult OpenInput();
  JobResult ResolveClipSettings(ffgl::FFInstanceID instance);
  void WarnIneffectiveSettings();
  void ChooseClock();
  JobResult OpenOutputs();
  JobResult RenderClip(const Clip& clip, size_t clipIndex);
  JobResult OpenClipFolder(const Clip& clip, std::unique_ptr<PngSequenceSink>* pngs);
  JobResult RenderClipFrames(size_t clipIndex, ffgl::FFInstanceID instance, PngSequenceSink* pngs,
                             ClipFrames* frames);
  // The host time of a clip's frame: the input's own clock, or frame / fps.
  double FrameSeconds(int frame) const;
  void AddSheetRows(const Clip& clip, size_t clipIndex, const ClipFrames& frames);
  void NoteWritten(size_t clipIndex, const PngSequenceSink* pngs, int frameCount);
  void Say(const char* kind, const std::string& line) const {
    if (!o_.quiet) std::fprintf(stderr, "vexhost: %s: %s\n", kind, line.c_str());
  }

  const HostOptions& o_;
  HostSession session_;
  OpenedSource input_;
  std::vector<Clip> clips_;
  // The first clip renders with this instance, and the pointer is cleared once that clip has
  // deinstantiated it.
  ffgl::FFInstanceID firstInstance_ = nullptr;  // made while the settings are checked
  double fps_ = 30.0;
  FrameRate rate_;
  bool inputClock_ = false;  // the host time follows the input's timestamps
  double clipStart_ = 0.0;   // where the current clip starts in a video output
  double lastSeconds_ = 0.0;
  std::unique_ptr<RawStdoutSink> raw_;
  std::unique_ptr<VideoFileSink> video_;
  std::unique_ptr<ContactSheet> sheet_;
  std::set<int> sheetFrames_;
  std::unique_ptr<ProgressBar> progress_;
  int framesDone_ = 0;
  std::vector<std::string> written_;
};

// Everything that can be wrong with the command line, the plugin, the input or the
// settings is found here, before a frame is rendered or a file is written.
JobResult RenderJob::Prepare() {
  session_.leaks.SetQuiet(o_.quiet);
  JobResult r = session_.LoadPlugin(&session_.plugin, o_.pluginPath);
  if (r.code) return r;
  if (r = session_.StartGL(); r.code) return r;
  if (o_.sizeGiven || o_.PerformerInput())
    if (r = session_.CheckSize(o_.width, o_.height); r.code) return r;
  if (r = OpenInput(); r.code) return r;
  if (r = session_.CreateRunner(input_.width, input_.height); r.code) return r;

  // Without variants a single unlabeled clip writes straight into the output folder.
  if (o_.variants.empty()) {
    clips_.push_back({"", "", {}});
  } else {
    for (const Variant& v : o_.variants) clips_.push_back({v.label, v.folder, {}});
  }
  // An instance is needed now because resolving settings needs display names; the first clip
  // reuses it.
  if (r = session_.Instantiate(&session_.plugin, &firstInstance_); r.code) return r;
  if (r = ResolveClipSettings(firstInstance_); r.code) return r;
  WarnIneffectiveSettings();
  ChooseClock();
  return OpenOutputs();
}

JobResult RenderJob::OpenInput() {
  std::string error;
  // The largest accepted side is the GL texture limit clamped to 1..65535; a limit of 16384 stays
  // 16384.
  const int maxSide = std::max(1, std::min(session_.limits.maxTextureSize, 65535));
  if (!OpenSource(o_, maxSide, &input_, &error)) return JobResult::Fail(kExitFailure, error);
  // A negative frameCount means the length is unknown, and the sheet cannot choose its frames
  // without a length.
  if (input_.frameCount < 0 && !o_.sheet.empty())
    return JobResult::Fail(kExitUsage, "a contact sheet of raw input needs --frames, the length is not known ahead");
  // A video input without --size is checked against the GL limits at its own size.
  if (input_.video && !o_.sizeGiven)
    if (JobResult r = session_.CheckSize(input_.width, input_.height); r.code) return r;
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
    // Each clip's list is the common settings followed by its variant's, in that order.
    clips_[i].values.insert(clips_[i].values.end(), own.begin(), own.end());
  }
  return JobResult::Ok();
}

// One line per setting that does nothing, naming the variants it concerns.
void RenderJob::WarnIneffectiveSettings() {
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::string>> clipsOf;
  for (const Clip& clip : clips_)
    for (const std::string& line : IneffectiveSettings(session_.plugin.Info(), clip.values)) {
      // order keeps warnings in the order they were first seen, since the map would sort them
      // alphabetically.
      if (!clipsOf.count(line)) order.push_back(line);
      clipsOf[line].push_back(clip.label);
    }
  for (const std::string& line : order) {
    const auto& labels = clipsOf[line];
    std::string where;
    // Variant labels are named only when a warning affects some clips but not all; two of three
    // clips give " in variants a, b".
    if (!o_.variants.empty() && labels.size() < clips_.size()) {
      for (const std::string& l : labels) where += (where.empty() ? "" : ", ") + l;
      where = (labels.size() == 1 ? " in variant " : " in variants ") + where;
    }
    Say("warning", line + where);
  }
}

// A video input brings its own frame rate and clock unless --fps overrides them.
void RenderJob::ChooseClock() {
  fps_ = o_.fps;
  // av_d2q turns the double rate into a fraction with parts bounded by 1001000; 30 gives 30/1.
  const AVRational q = av_d2q(o_.fps, 1001000);
  rate_ = {q.num, q.den};
  // A video input's own rate wins unless --fps was given; frame times then come from the input's
  // timestamps.
  if (input_.rate && !o_.fpsGiven) {
    rate_ = *input_.rate;
    fps_ = rate_.Value();
    inputClock_ = true;
  }
}

JobResult RenderJob::OpenOutputs() {
  std::string error;
  if (o_.RawOut()) {
    raw_ = std::make_unique<RawStdoutSink>(o_.background);
    if (!raw_->Open(&error)) return JobResult::Fail(kExitUsage, error);
  }
  if (o_.VideoOut()) {
    const VideoFormat& format = *VideoFormatFor(o_.out);
    // Codecs that need even sizes are checked before the file is created, so an odd size fails
    // without leaving a file.
    if (format.needsEvenSize && (input_.width % 2 || input_.height % 2))
      return JobResult::Fail(kExitUsage, "'" + o_.out + "': " + format.codecShown +
                                             " needs an even width and height, and " +
                                             SizeText(input_.width, input_.height) +
                                             " is not (choose another --size, or write .mov, .mkv or .webm)");
    video_ = std::make_unique<VideoFileSink>(o_.out, o_.background);
    if (!video_->Open(input_.width, input_.height, rate_, &error)) return JobResult::Fail(kExitFailure, error);
    // The note appears only when no background was chosen and the format drops alpha.
    if (!video_->Format().keepsAlpha && o_.background.kind == Background::Kind::None)
      Say("note", "'" + o_.out + "' keeps no alpha: " + video_->Format().codecShown +
                      " frames are put over black (.mov, .mkv and .webm keep the alpha)");
  }
  if (!o_.sheet.empty()) {
    const size_t slash = o_.sheet.find_last_of('/');
    // The sheet's parent folder is created first; slash > 0 skips a path such as "/sheet.png"
    // whose folder is the root.
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(o_.sheet.substr(0, slash), &error))
      return JobResult::Fail(kExitFailure, error);
    sheet_ = std::make_unique<ContactSheet>(o_.sheetTiles, o_.sheetWidth, o_.background);
    sheet_->SetTitle(session_.plugin.Info().name + " - " + SizeText(input_.width, input_.height) + " at " +
                     FpsText(fps_) + " fps, " + std::to_string(input_.frameCount) + " frames");
    // Picked frame numbers go into a set so each rendered frame can be looked up.
    const std::vector<int> picks = sheet_->PickFrames(input_.frameCount);
    sheetFrames_.insert(picks.begin(), picks.end());
  }
  return JobResult::Ok();
}

JobResult RenderJob::Run() {
  JobResult r = Prepare();
  if (r.code) return r;
  const bool show =
      o_.progress == HostOptions::Progress::On || (o_.progress == HostOptions::Progress::Auto && !o_.quiet);
  // The bar needs a known length; its total covers all clips because framesDone_ keeps counting
  // across them.
  if (input_.frameCount > 0)
    progress_ = std::make_unique<ProgressBar>(show ? ProgressBar::StyleForStderr() : ProgressBar::Style::Off,
                                              input_.frameCount * static_cast<int>(clips_.size()), "vexhost");
  for (size_t i = 0; i < clips_.size(); ++i)
    if (r = RenderClip(clips_[i], i); r.code) break;
  if (progress_) progress_->Finish();
  if (r.code) return r;

  std::string error;
  if (video_) {
    if (!video_->Finish(&error)) return JobResult::Fail(kExitFailure, error);
    written_.push_back(std::to_string(video_->Written()) + " frames of " + SizeText(input_.width, input_.height) +
                       " at " + FpsText(fps_) + " fps to " + video_->Path() + " (" + video_->Format().codecShown + ")");
  }
  if (sheet_) {
    if (!sheet_->Write(o_.sheet, &error)) return JobResult::Fail(kExitFailure, error);
    written_.push_back("contact sheet " + o_.sheet);
  }
  // Leaks are reported after all outputs are written; with --strict the run then fails even though
  // files exist.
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
  ffgl::FFInstanceID instance = firstInstance_;
  JobResult r;
  if (clipIndex > 0) {
    // Later clips replay the input from its start with a fresh instance; a source that cannot
    // rewind fails here.
    if (!source.Rewind())
      return JobResult::Fail(kExitFailure, source.Describe() + ": cannot be replayed for another variant");
    if (r = session_.Instantiate(plugin, &instance); r.code) return r;
  }
  if (r = session_.Apply(plugin, instance, clips_[clipIndex].values); r.code) return r;
  std::unique_ptr<PngSequenceSink> pngs;
  if (r = OpenClipFolder(clip, &pngs); r.code) return r;

  ClipFrames frames;
  if (r = RenderClipFrames(clipIndex, instance, pngs.get(), &frames); r.code) return r;
  if (frames.count == 0) return JobResult::Fail(kExitFailure, source.Describe() + ": the input has no frames");
  session_.Deinstantiate(plugin, instance);
  // The first clip's instance was firstInstance_, so the pointer is cleared once that instance is
  // gone.
  if (clipIndex == 0) firstInstance_ = nullptr;
  // The next clip of a video output starts one frame after this one ends.
  clipStart_ = lastSeconds_ + 1.0 / fps_;
  AddSheetRows(clip, clipIndex, frames);
  NoteWritten(clipIndex, pngs.get(), frames.count);
  return JobResult::Ok();
}

JobResult RenderJob::OpenClipFolder(const Clip& clip, std::unique_ptr<PngSequenceSink>* pngs) {
  // A PNG folder is used only when an output is given and it is neither raw nor a video file.
  if (o_.out.empty() || o_.RawOut() || o_.VideoOut()) return JobResult::Ok();
  std::string folder = o_.out;
  if (!clip.folder.empty()) folder += (folder.back() == '/' ? "" : "/") + clip.folder;
  *pngs = std::make_unique<PngSequenceSink>(folder, o_.background);
  std::string error;
  if (!(*pngs)->Open(&error)) return JobResult::Fail(kExitFailure, error);
  return JobResult::Ok();
}

double RenderJob::FrameSeconds(int frame) const {
  // Input timestamps are used only when the source supplies one for this frame; otherwise time is
  // frame / fps.
  if (inputClock_)
    if (auto t = input_.source->FrameTime()) return *t;
  return HostTimeOf(frame, fps_);
}

JobResult RenderJob::RenderClipFrames(size_t clipIndex, ffgl::FFInstanceID instance, PngSequenceSink* pngs,
                                      ClipFrames* frames) {
  FrameSource& source = *input_.source;
  std::string error;
  // frame is a reference to frames->count, so the count ends equal to the frames rendered; a
  // negative frameCount means read until the source ends.
  for (int& frame = frames->count; input_.frameCount < 0 || frame < input_.frameCount; ++frame) {
    if (Interrupted()) return JobResult::Fail(kExitInterrupted, "interrupted");
    Image in;
    if (!source.Next(&in, &error)) {
      // Next returning false with an empty error is the end of input; with a message it is a
      // failure.
      if (!error.empty()) return JobResult::Fail(kExitFailure, error);
      break;
    }
    if (!session_.runner.UploadInput(in, &error)) return JobResult::Fail(kExitFailure, error);
    const double seconds = FrameSeconds(frame);
    if (JobResult r = session_.RunFrameAt(&session_.plugin, instance, frame, seconds, o_.bpm); r.code) return r;
    const Image out = session_.runner.ReadOutput();
    if (pngs && !pngs->Write(frame, seconds, out, &error)) return JobResult::Fail(kExitFailure, error);
    if (raw_ && !raw_->Write(frame, seconds, out, &error)) return JobResult::Fail(kExitFailure, error);
    // The video gets the time shifted by clipStart_ so clips play one after another in one file;
    // PNG and raw outputs get clip-local times.
    if (video_ && !video_->Write(frame, clipStart_ + seconds, out, &error)) return JobResult::Fail(kExitFailure, error);
    lastSeconds_ = clipStart_ + seconds;
    if (sheet_ && sheetFrames_.count(frame)) {
      // Every clip sees the same input, so input tiles come from the first clip only,
      // premultiplied to match the output tiles.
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
    // An unlabeled row is named after the plugin followed by each setting as name=shown.
    for (const ParamValue& v : clips_[clipIndex].values) rowLabel += " " + v.name + "=" + v.shown;
  }
  sheet_->BeginRow(rowLabel);
  for (auto& [image, index] : frames.outputTiles) sheet_->AddTile(image, "#" + std::to_string(index));
}

void RenderJob::NoteWritten(size_t clipIndex, const PngSequenceSink* pngs, int frameCount) {
  const std::string size = SizeText(input_.width, input_.height);
  if (pngs)
    written_.push_back(std::to_string(pngs->Written()) + " frames of " + size + " to " + pngs->Folder() + "/");
  // The raw summary is added once, after the last clip, with that clip's frame count.
  if (raw_ && clipIndex + 1 == clips_.size())
    written_.push_back(std::to_string(frameCount) + " raw frames of " + size + " to standard output");
}

}  // namespace

JobResult RunRender(const HostOptions& options) {
  RenderJob job(options);
  JobResult result = job.Run();
  // Close runs after every result, so an unfinished video is dropped and the session is shut down
  // on failure too.
  job.Close();
  return result;
}

}  // namespace vexhost
