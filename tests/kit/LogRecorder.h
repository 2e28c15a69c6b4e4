// Stands in for a host's log callback: records every message the plugin sends
// through it while the recorder lives, and takes the callback back at the end.
#pragma once

#include <string>
#include <vector>

#include "gl/Log.h"

namespace kittest {

class LogRecorder {
 public:
  LogRecorder() {
    Received().clear();
    ffglkit::SetLogCallback(&Record);
  }
  ~LogRecorder() { ffglkit::SetLogCallback(nullptr); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  const std::vector<std::string>& messages() const { return Received(); }

 private:
  // A host's callback is a plain function: the messages live in one process-wide list.
  static std::vector<std::string>& Received() {
    static std::vector<std::string> received;
    return received;
  }
  static void Record(char* message) { Received().emplace_back(message ? message : "(null)"); }
};

}  // namespace kittest
