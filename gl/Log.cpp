#include "gl/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace ffglkit {

namespace {

// Hosts install the callback from whatever thread loads the plugin while render
// threads may already be logging.
std::atomic<LogSink> gCallback{nullptr};

std::mutex& SourceLock() {
  static std::mutex lock;
  return lock;
}

std::string& Source() {
  static std::string source;
  return source;
}

void SendToHost(const std::string& message) {
  LogSink callback = gCallback.load();
  if (callback == nullptr) return;
  // The callback takes a non-const pointer and owns nothing: a copy it may scribble on.
  std::string copy = message;
  while (!copy.empty() && copy.back() == '\n') copy.pop_back();
  callback(copy.data());
}

}  // namespace

void SetLogCallback(LogSink callback) { gCallback.store(callback); }

void SetLogSource(const std::string& name) {
  try {
    std::lock_guard<std::mutex> hold(SourceLock());
    Source() = name;
  } catch (...) {
    // Without its name a message is still worth sending.
  }
}

void Log(const std::string& message) noexcept {
  try {
    std::string line = message;
    if (line.empty() || line.back() != '\n') line += '\n';
#if defined(_WIN32)
    OutputDebugStringA(line.c_str());
#endif
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    SendToHost(message);
  } catch (...) {
    // A message that cannot be built or sent is dropped; the plugin goes on.
  }
}

void LogFailure(const std::string& message) noexcept {
  try {
    std::string source;
    {
      std::lock_guard<std::mutex> hold(SourceLock());
      source = Source();
    }
    Log(source.empty() ? message : source + ": " + message);
  } catch (...) {
  }
}

}  // namespace ffglkit
