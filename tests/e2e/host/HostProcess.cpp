/*
 * Runs a program as a child process with its standard streams sent to files, waits for it while
 * checking an optional interrupt predicate and a deadline, and then reads the captured text into a
 * ProcessResult. The capture files live in a ScratchDir that exists only for the call, so both are
 * read before RunProgram returns and are removed with it. ListFolder, ReadFile and WriteFile are
 * small helpers that tests use to prepare inputs and to inspect what the program wrote.
 */
#include "HostProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace hosttest {

// Blank lines are dropped, so "a\n\nb\n" gives two lines and a trailing newline adds nothing.
std::vector<std::string> ProcessResult::ErrLines() const {
  std::vector<std::string> lines;
  std::istringstream s(err);
  std::string line;
  while (std::getline(s, line))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options) {
  ProcessResult result;
  ScratchDir capture;
  const std::string outPath = options.stdoutFile.empty() ? capture / "stdout" : options.stdoutFile;
  const std::string errPath = capture / "stderr";
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    const int in = open(options.stdinFile.empty() ? "/dev/null" : options.stdinFile.c_str(), O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Status 127 from the child means a redirect file could not be opened, and a failed execv
    // below ends the same way.
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
  int status = 0;
  bool interrupted = false;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    // The predicate is asked on every poll until it first says yes, and after that SIGINT is never
    // sent again.
    if (!interrupted && options.interruptWhen && options.interruptWhen()) {
      kill(pid, SIGINT);
      interrupted = true;
    }
    // Past the deadline the child is killed and then reaped with a blocking wait, so its status
    // shows how it ended, usually SIGKILL.
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A normal exit fills exitCode, while death by a signal leaves exitCode at -1 and fills signal.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (options.stdoutFile.empty()) result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}

ProcessResult RunVexhost(const std::vector<std::string>& args, const ProcessOptions& options) {
  return RunProgram(VEXHOST_PATH, args, options);
}

ScratchDir::ScratchDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/vexhost-test-XXXXXX";
  if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDir::~ScratchDir() {
  if (path_.empty()) return;
  // FTW_DEPTH visits a folder's contents before the folder itself, so each folder is empty when
  // remove reaches it. FTW_PHYS removes symbolic links rather than following them, and 16 caps the
  // descriptors nftw holds open.
  nftw(
      path_.c_str(),
      [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16, FTW_DEPTH | FTW_PHYS);
}

std::vector<std::string> ListFolder(const std::string& path) {
  std::vector<std::string> names;
  // A folder that cannot be opened gives an empty list, which callers read as nothing written.
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

}  // namespace hosttest
