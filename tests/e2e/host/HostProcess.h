// Runs vexhost as a child process, the way a user or a script does, and captures
// what it says and how it ends. Also a scratch folder per test.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hosttest {

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally
  int signal = 0;     // the signal that ended it, 0 if none
  bool timedOut = false;
  std::string out;
  std::string err;
  // The lines of standard error.
  std::vector<std::string> ErrLines() const;
};

struct ProcessOptions {
  std::vector<std::pair<std::string, std::string>> env;  // added to the environment
  std::string stdinFile;                                 // empty: /dev/null
  std::string stdoutFile;                                // empty: captured into out
  int timeoutSeconds = 120;
  // Asked while the program runs; the first time it says yes, the program gets
  // SIGINT, as from Ctrl-C.
  std::function<bool()> interruptWhen;
};

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options = {});
ProcessResult RunVexhost(const std::vector<std::string>& args, const ProcessOptions& options = {});

// A fresh folder under the system's temporary folder, removed with its contents
// when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Every file name in a folder (not recursive), sorted; hidden ones included.
std::vector<std::string> ListFolder(const std::string& path);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace hosttest
