/*
 * Measures each frame's CPU time on a monotonic clock and its GPU time with pairs of GL timestamp
 * queries kept in a ring of kPairs, and every five seconds appends one line of averages and maxima
 * to perf.log. Timing runs only while the FX_PERF variable is set or a perf_on file exists in a
 * user folder. This switch is looked up at most every three seconds, through a FrameTimerSwitch
 * shared by all timers in the process under its mutex. Each frame must call FrameStart and then
 * FrameEnd, and Release frees the queries. FrameTimerEnv supplies the clock, environment, folders,
 * queries and switch, and any of them can be replaced.
 */
#include "instruments/FrameTimer.h"

#include <glad/gl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "gl/ContextIdentity.h"
#include "gl/GLRelease.h"
#include "ffgl/PluginRegistry.h"
#include "instruments/UserFolders.h"
#ifdef _WIN32
#include "instruments/WideText.h"
#endif

namespace vex {

namespace {

// The time between lookups of the on/off switch, both for each timer and for the shared state.
constexpr double kCheckInterval = 3.0;
// The length of one report window, and therefore how often a line is written.
constexpr double kReportInterval = 5.0;
// A shared check time this far ahead cannot come from a clock that only moves
// forward by 3 s steps: it is stale, so look again now.
constexpr double kStaleCheck = 10.0;

// Results are GPU timestamps in nanoseconds. Result is only called after Available has said yes,
// so the GL_QUERY_RESULT read does not stall.
class GLQueries : public TimestampQueries {
 public:
  void Generate(int count, uint32_t* names) override { glGenQueries(count, names); }
  void Delete(int count, const uint32_t* names) override { glDeleteQueries(count, names); }
  void Timestamp(uint32_t name) override { glQueryCounter(name, GL_TIMESTAMP); }
  bool Available(uint32_t name) override {
    GLint available = 0;
    glGetQueryObjectiv(name, GL_QUERY_RESULT_AVAILABLE, &available);
    return available != 0;
  }
  uint64_t Result(uint32_t name) override {
    GLuint64 ns = 0;
    glGetQueryObjectui64v(name, GL_QUERY_RESULT, &ns);
    return ns;
  }
};

// Steady-clock seconds as a double, so changes to the wall clock never make a CPU time negative.
double SteadySeconds() {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<double>(ns.count()) / 1e9;
}

// Local time as "YYYY-MM-DD HH:MM:SS"; empty when the conversion fails.
std::string LocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  if (localtime_s(&local, &now) != 0) return std::string();
#else
  if (!localtime_r(&now, &local)) return std::string();
#endif
  char text[64] = {0};
  const size_t n = std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text, n);
}

std::string RegisteredPluginName() {
  const ffgl::PluginInfoStruct* info = ffglkit::GetPluginInfo();
  if (!info) return std::string();
  // The record's name field is 16 characters and need not be terminated.
  const char* name = info->PluginName;
  return std::string(name, strnlen(name, sizeof(info->PluginName)));
}

// True for any kind of entry that stat can reach, not only regular files; Windows widens the path
// for its wide API.
bool FileExists(const std::string& path) {
#ifdef _WIN32
  struct _stat64 st;
  return _wstat64(widen(path).c_str(), &st) == 0;
#else
  struct stat st;
  return stat(path.c_str(), &st) == 0;
#endif
}

// Appends one line; false when the file cannot be opened or written.
bool AppendLine(const std::string& path, const std::string& line) {
#ifdef _WIN32
  std::FILE* file = _wfopen(widen(path).c_str(), L"ab");
#else
  std::FILE* file = std::fopen(path.c_str(), "ab");
#endif
  if (!file) return false;
  const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
  // fclose is checked as well, since buffered bytes are only flushed there.
  return std::fclose(file) == 0 && written;
}

}  // namespace

// One switch for the whole process, so timers in several plugin instances share a single lookup.
FrameTimerSwitch& ProcessFrameTimerSwitch() {
  static FrameTimerSwitch state;
  return state;
}

TimestampQueries& GLTimestampQueries() {
  static GLQueries queries;
  return queries;
}

FrameTimerEnv FrameTimerEnv::System() {
  FrameTimerEnv env;
  env.monotonicSeconds = &SteadySeconds;
  env.localDateTime = &LocalDateTime;
  env.getenv = [](const char* name) -> const char* { return std::getenv(name); };
  env.userFolders = []() -> const std::vector<std::string>& { return UserFolders(); };
  env.pluginName = &RegisteredPluginName;
  env.queries = &GLTimestampQueries();
  env.shared = &ProcessFrameTimerSwitch();
  return env;
}

FrameTimer::FrameTimer() : FrameTimer(FrameTimerEnv::System()) {}

// Any hook the caller left empty is taken from System, so a test can replace just the clock or the
// queries.
FrameTimer::FrameTimer(FrameTimerEnv env) : env_(std::move(env)) {
  // Whatever the caller left out comes from the real system.
  FrameTimerEnv system = FrameTimerEnv::System();
  if (!env_.monotonicSeconds) env_.monotonicSeconds = system.monotonicSeconds;
  if (!env_.localDateTime) env_.localDateTime = system.localDateTime;
  if (!env_.getenv) env_.getenv = system.getenv;
  if (!env_.userFolders) env_.userFolders = system.userFolders;
  if (!env_.pluginName) env_.pluginName = system.pluginName;
  if (!env_.queries) env_.queries = system.queries;
  if (!env_.shared) env_.shared = system.shared;
}

void FrameTimer::PollSwitch(double now, bool* on, std::string* folder) {
  FrameTimerSwitch& s = *env_.shared;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Due when the check time has passed, or when it lies more than 10 s ahead. With now = 100, a
    // check time of 103 returns the cached answer, while 115 counts as stale and looks again.
    if (!(now >= s.nextCheck || s.nextCheck > now + kStaleCheck)) {
      *on = s.on;
      *folder = s.folder;
      return;
    }
    // Claimed by this thread; the others keep the last answer until it is written.
    s.nextCheck = now + kCheckInterval;
  }
  // FX_PERF turns timing on whenever it is set, whatever its value.
  bool found = env_.getenv("FX_PERF") != nullptr;
  std::string where;
  const std::vector<std::string>& folders = env_.userFolders();
  for (const std::string& candidate : folders) {
    // The folder and file name are joined with no separator, so each folder is expected to end
    // with one.
    if (FileExists(candidate + "perf_on")) {
      found = true;
      where = candidate;
      break;
    }
  }
  // When only FX_PERF turned timing on, reports go to the first user folder; with no folders,
  // perf.log is relative to the working directory.
  if (found && where.empty() && !folders.empty()) where = folders.front();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.on = *on = found;
  s.folder = *folder = where;
}

void FrameTimer::ResetWindow(double now) {
  windowStart_ = now;
  nextReport_ = now + kReportInterval;
  cpuTotal_ = cpuMax_ = gpuTotal_ = gpuMax_ = 0.0;
  cpuCount_ = gpuCount_ = 0;
}

void FrameTimer::FrameStart() {
  const double now = env_.monotonicSeconds();
  // The timer's own check time keeps the mutex out of most frames; PollSwitch may still return the
  // shared answer without looking again.
  if (now >= nextCheck_) {
    nextCheck_ = now + kCheckInterval;
    bool on = false;
    PollSwitch(now, &on, &reportFolder_);
    if (!on) {
      timingOn_ = false;
      return;
    }
    // Switching on starts a fresh window, so the first report holds only timed frames.
    if (!timingOn_) ResetWindow(now);
    timingOn_ = true;
  } else if (!timingOn_) {
    return;
  }

  frameStart_ = now;
  // Queries are not shared by a share group: a frame in another context than the one
  // that made them starts a new ring there.
  if (queriesMade_ && queriesContext_ != ffglkit::CurrentContext().context) Release();
  if (!queriesMade_) {
    queriesContext_ = ffglkit::CurrentContext().context;
    uint32_t names[2 * kPairs] = {0};
    env_.queries->Generate(2 * kPairs, names);
    for (int i = 0; i < kPairs; ++i) {
      startQuery_[i] = names[2 * i];
      endQuery_[i] = names[2 * i + 1];
      pending_[i] = false;
    }
    ringPos_ = 0;
    queriesMade_ = true;
  }
  // Reading first can free this frame's slot when its earlier pair has finished.
  ReadFinishedPairs();
  // A slot still waiting gets no start timestamp; FrameEnd sees the same pending flag and skips
  // its end timestamp too.
  if (!pending_[ringPos_]) env_.queries->Timestamp(startQuery_[ringPos_]);
}

void FrameTimer::ReadFinishedPairs() {
  for (int i = 0; i < kPairs; ++i) {
    // The end timestamp is issued after the start one, so its availability covers both.
    if (!pending_[i] || !env_.queries->Available(endQuery_[i])) continue;
    const uint64_t start = env_.queries->Result(startQuery_[i]);
    const uint64_t end = env_.queries->Result(endQuery_[i]);
    pending_[i] = false;
    // Pairs whose end is not after their start are dropped. A gap of 2,500,000 ns counts as 2.5
    // ms.
    if (start < end) {
      const double ms = static_cast<double>(end - start) / 1e6;
      ++gpuCount_;
      gpuTotal_ += ms;
      gpuMax_ = std::max(gpuMax_, ms);
    }
  }
}

void FrameTimer::FrameEnd(int frameWidth, int frameHeight, float renderScale) {
  if (!timingOn_) return;
  const double now = env_.monotonicSeconds();
  // With all four pairs still in flight this frame goes unmeasured on the GPU
  // rather than waiting for one to finish.
  if (queriesMade_ && !pending_[ringPos_]) {
    env_.queries->Timestamp(endQuery_[ringPos_]);
    pending_[ringPos_] = true;
    ringPos_ = (ringPos_ + 1) % kPairs;
  }
  // A frame from 0.1000 s to 0.1042 s on the clock counts as 4.2 ms.
  const double cpuMs = (now - frameStart_) * 1000.0;
  ++cpuCount_;
  cpuTotal_ += cpuMs;
  cpuMax_ = std::max(cpuMax_, cpuMs);
  // The report covers every frame in the window, including the one just timed, and the window then
  // restarts at now.
  if (now >= nextReport_) {
    WriteReport(now, frameWidth, frameHeight, renderScale);
    ResetWindow(now);
  }
}

void FrameTimer::WriteReport(double now, int frameWidth, int frameHeight, float renderScale) {
  // 300 frames in a 5 s window give 60 fps. The 1 ms floor keeps the division finite, and a GPU
  // average of -1 means no pair finished in the window.
  const double fps = cpuCount_ / std::max(now - windowStart_, 0.001);
  const double gpuAverage = gpuCount_ > 0 ? gpuTotal_ / gpuCount_ : -1.0;
  const double cpuAverage = cpuTotal_ / std::max(cpuCount_, 1);
  const std::string line = FormatReportLine(env_.localDateTime(), env_.pluginName(), frameWidth, frameHeight,
                                            renderScale, fps, gpuAverage, gpuMax_, cpuAverage, cpuMax_);
  // A folder that cannot be written loses this line; the timer goes on regardless.
  AppendLine(reportFolder_ + "perf.log", line);
}

// Queries can only be deleted in the context that made them. Results still in flight are lost, and
// the next FrameStart builds a new ring.
void FrameTimer::Release() {
  if (queriesMade_) {
    uint32_t names[2 * kPairs];
    for (int i = 0; i < kPairs; ++i) {
      names[2 * i] = startQuery_[i];
      names[2 * i + 1] = endQuery_[i];
    }
    if (queriesContext_ == ffglkit::CurrentContext().context) {
      env_.queries->Delete(2 * kPairs, names);
    } else {
      // Made in another context: deleted there, at its next host call.
      for (uint32_t name : names) ffglkit::DeleteGLObject(ffglkit::GLKind::kQuery, name, {queriesContext_, 0});
    }
  }
  queriesMade_ = false;
  queriesContext_ = 0;
  for (int i = 0; i < kPairs; ++i) {
    startQuery_[i] = endQuery_[i] = 0;
    pending_[i] = false;
  }
}

std::string FormatReportLine(const std::string& dateTime, const std::string& pluginName, int frameWidth,
                             int frameHeight, float renderScale, double fps, double gpuAverage, double gpuMax,
                             double cpuAverage, double cpuMax) {
  static const char kFormat[] =
      "%s  %-16s  %5dx%-5d scale %3.0f%%  %5.1f fps  gpu %6.2f ms (max %6.2f)  cpu %5.2f ms (max %5.2f)\n";
  // The name is cut to 16 characters, and %-16s pads shorter ones, so the columns line up. A
  // render scale of 0.5 prints as 50%.
  const std::string name = pluginName.substr(0, 16);
  const double scalePercent = static_cast<double>(renderScale) * 100.0;
  // The first pass only measures the length; the second writes into a buffer with room for the
  // terminator. A length of zero or less gives an empty string.
  const int n = std::snprintf(nullptr, 0, kFormat, dateTime.c_str(), name.c_str(), frameWidth, frameHeight,
                              scalePercent, fps, gpuAverage, gpuMax, cpuAverage, cpuMax);
  if (n <= 0) return std::string();
  std::vector<char> buffer(static_cast<size_t>(n) + 1);
  std::snprintf(buffer.data(), buffer.size(), kFormat, dateTime.c_str(), name.c_str(), frameWidth, frameHeight,
                scalePercent, fps, gpuAverage, gpuMax, cpuAverage, cpuMax);
  return std::string(buffer.data(), static_cast<size_t>(n));
}

}  // namespace vex
