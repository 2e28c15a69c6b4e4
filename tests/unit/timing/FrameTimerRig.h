// A frame timer wired to a hand-driven clock, a fake environment, fake user
// folders under a scratch home and fake GPU timestamps, so every rule of the
// switch, the ring and the report can be driven frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "instruments/FrameTimer.h"
#include "tests/unit/timing/TempDir.h"

namespace vextest {

// Timestamps from a GPU clock the test moves; results can be held back to play a
// GPU that is frames behind.
class FakeQueries : public vex::TimestampQueries {
 public:
  void Generate(int count, uint32_t* names) override {
    for (int i = 0; i < count; ++i) {
      names[i] = nextName++;
      live.insert(names[i]);
    }
    generated += count;
  }
  void Delete(int count, const uint32_t* names) override {
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(live.erase(names[i]), 1u) << "deleting a name that is not live: " << names[i];
    }
  }
  void Timestamp(uint32_t name) override {
    EXPECT_TRUE(live.count(name)) << "timestamp into a name that is not live";
    value[name] = gpuNowNs;
    available[name] = !holdResults;
    ++timestamps;
  }
  bool Available(uint32_t name) override { return available[name]; }
  uint64_t Result(uint32_t name) override {
    EXPECT_TRUE(available[name]) << "read a result that is not available: that would wait for the GPU";
    ++resultsRead;
    return value[name];
  }
  void ReleaseHeld() {
    for (auto& entry : available) entry.second = true;
  }

  uint32_t nextName = 1;
  std::set<uint32_t> live;
  std::map<uint32_t, uint64_t> value;
  std::map<uint32_t, bool> available;
  uint64_t gpuNowNs = 1000000000ull;
  bool holdResults = false;
  int generated = 0;
  int timestamps = 0;
  int resultsRead = 0;
};

class FrameTimerRig {
 public:
  static constexpr const char* kDate = "2024-05-06 07:08:09";

  FrameTimerRig() {
    folders = {home.MakeFolder("first/Orvane"), home.MakeFolder("second/Orvane")};
  }

  vex::FrameTimerEnv Env() {
    vex::FrameTimerEnv env;
    env.monotonicSeconds = [this] {
      ++clockReads;
      return now;
    };
    env.localDateTime = [] { return std::string(kDate); };
    env.getenv = [this](const char* name) -> const char* {
      ++getenvCalls;
      auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
    env.userFolders = [this]() -> const std::vector<std::string>& { return folders; };
    env.pluginName = [this] { return pluginName; };
    env.queries = &queries;
    env.shared = &shared;
    return env;
  }

  // One frame of `timer` beginning at `start`, costing cpuMs on the CPU and gpuMs
  // on the GPU.
  void Frame(vex::FrameTimer& timer, double start, double cpuMs, double gpuMs, int width = 1920,
             int height = 1080, float scale = 1.0f) {
    now = start;
    timer.FrameStart();
    queries.gpuNowNs += static_cast<uint64_t>(gpuMs * 1e6 + 0.5);
    now = start + cpuMs / 1000.0;
    timer.FrameEnd(width, height, scale);
    queries.gpuNowNs += 1000000;  // idle GPU time between frames
  }

  // Frames at 60 per second from `from` until before `to`, each 1 ms on both sides.
  void Run(vex::FrameTimer& timer, double from, double to) {
    for (int i = 0;; ++i) {
      const double t = from + i / 60.0;
      if (t >= to) break;
      Frame(timer, t, 1.0, 1.0);
    }
  }

  void Touch(const std::string& path) { WriteFile(path, ""); }
  std::string Log(size_t folder) const { return ReadFile(folders[folder] + "perf.log"); }
  bool HasLog(size_t folder) const { return Exists(folders[folder] + "perf.log"); }

  TempDir home;
  std::vector<std::string> folders;
  std::map<std::string, std::string> vars;
  std::string pluginName = "Vex Lumenshade";
  FakeQueries queries;
  vex::FrameTimerSwitch shared;
  double now = 0.0;
  int clockReads = 0;
  int getenvCalls = 0;
};

// The lines of a log, each with its newline.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(begin, end - begin));
    begin = end;
  }
  return lines;
}

}  // namespace vextest
