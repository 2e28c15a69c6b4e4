// The per-instance frame timer: off unless FX_PERF or a "perf_on" marker in a user
// folder switches it on; then it measures CPU and GPU time per frame and appends a
// summary line to "perf.log" every 5 seconds. A frame with the timer off costs one
// clock read.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vex {

// The switch state every instance shares: at most one look at the environment
// and the marker files per 3 seconds for the whole process. Instances may render on
// several threads: the mutex guards the fields and is never held during the look
// itself, so a frame never waits for another thread's file system access.
struct FrameTimerSwitch {
  std::mutex mutex;
  double nextCheck = 0.0;
  bool on = false;
  std::string folder;
};
FrameTimerSwitch& ProcessFrameTimerSwitch();

// The GL side of the timer: a ring of timestamp queries. A seam so tests can hold
// results back as a busy GPU would.
class TimestampQueries {
 public:
  virtual ~TimestampQueries() = default;
  virtual void Generate(int count, uint32_t* names) = 0;
  virtual void Delete(int count, const uint32_t* names) = 0;
  virtual void Timestamp(uint32_t name) = 0;
  virtual bool Available(uint32_t name) = 0;    // never waits
  virtual uint64_t Result(uint32_t name) = 0;   // nanoseconds; only once available
};
TimestampQueries& GLTimestampQueries();

// Everything the timer takes from the outside world. The defaults are the real
// ones; tests replace them with a fixed clock, a fake environment and fake folders.
struct FrameTimerEnv {
  std::function<double()> monotonicSeconds;
  std::function<std::string()> localDateTime;   // "%Y-%m-%d %H:%M:%S"
  std::function<const char*(const char*)> getenv;
  std::function<const std::vector<std::string>&()> userFolders;
  std::function<std::string()> pluginName;      // at most 16 characters are used
  TimestampQueries* queries = nullptr;
  FrameTimerSwitch* shared = nullptr;

  static FrameTimerEnv System();
};

class FrameTimer {
 public:
  FrameTimer();
  explicit FrameTimer(FrameTimerEnv env);

  // Right after Render has saved the frame viewport.
  void FrameStart();
  // Render's last step, with the frame viewport's size and the render scale.
  void FrameEnd(int frameWidth, int frameHeight, float renderScale);
  // Deletes the query names (called from Clean); statistics survive.
  void Release();

  bool timingOn() const { return timingOn_; }
  bool queriesMade() const { return queriesMade_; }
  const std::string& reportFolder() const { return reportFolder_; }

 private:
  // The shared switch as this frame sees it, looked at again when it is due.
  void PollSwitch(double now, bool* on, std::string* folder);
  void ReadFinishedPairs();
  void WriteReport(double now, int frameWidth, int frameHeight, float renderScale);
  void ResetWindow(double now);

  static constexpr int kPairs = 4;

  FrameTimerEnv env_;
  bool timingOn_ = false;
  bool queriesMade_ = false;
  uint64_t queriesContext_ = 0;  // the context the queries were made in
  uint32_t startQuery_[kPairs] = {0, 0, 0, 0};
  uint32_t endQuery_[kPairs] = {0, 0, 0, 0};
  bool pending_[kPairs] = {false, false, false, false};
  int ringPos_ = 0;
  double nextCheck_ = 0.0;
  double nextReport_ = 0.0;
  double windowStart_ = 0.0;
  double frameStart_ = 0.0;
  double cpuTotal_ = 0.0;
  double cpuMax_ = 0.0;
  double gpuTotal_ = 0.0;
  double gpuMax_ = 0.0;
  int32_t cpuCount_ = 0;
  int32_t gpuCount_ = 0;
  std::string reportFolder_;
};

// The line the timer appends to perf.log, without any I/O.
std::string FormatReportLine(const std::string& dateTime, const std::string& pluginName, int frameWidth,
                             int frameHeight, float renderScale, double fps, double gpuAverage, double gpuMax,
                             double cpuAverage, double cpuMax);

}  // namespace vex
