// A small record of named checks for the Windows programs, which have no test
// framework under Wine: each failure is printed as it happens, with what was
// expected, and the program's exit status says whether any failed.
//
// Wine now and then kills a GL program while it tears the process down, after all
// its work is done, so the exit status alone cannot be trusted: the summary is also
// written as a verdict, "PASS ..." or "FAIL ...", to the file named by
// VEX_CHECK_VERDICT, which cmake/wine-run reads (cmake/judge-verdict).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vexsmoke {

class CheckLog {
 public:
  bool Expect(bool ok, const std::string& what) {
    ++checks_;
    if (!ok) {
      ++failures_;
      std::printf("FAILED: %s\n", what.c_str());
      std::fflush(stdout);
    }
    return ok;
  }
  template <typename T>
  bool ExpectEq(const T& actual, const T& expected, const std::string& what) {
    return Expect(actual == expected, what + ": got " + Show(actual) + ", expected " + Show(expected));
  }
  int Failures() const { return failures_; }
  // Prints the summary line, writes the verdict and gives the process exit status.
  // A run that checked nothing has not passed.
  int Finish(const char* program) const {
    const bool passed = failures_ == 0 && checks_ > 0;
    std::printf("%s: %d checks, %d failed\n", program, checks_, failures_);
    std::fflush(stdout);
    if (!WriteVerdict(program, passed)) return 1;
    return passed ? 0 : 1;
  }

 private:
  bool WriteVerdict(const char* program, bool passed) const {
    const char* path = std::getenv("VEX_CHECK_VERDICT");
    if (path == nullptr || *path == '\0') return true;
    std::FILE* file = std::fopen(path, "w");
    bool written = file != nullptr && std::fprintf(file, "%s %s: %d checks, %d failed\n", passed ? "PASS" : "FAIL",
                                                   program, checks_, failures_) > 0;
    if (file != nullptr) written = std::fclose(file) == 0 && written;
    if (!written) std::printf("FAILED: could not write the verdict to %s\n", path);
    return written;
  }

  static std::string Show(const std::string& s) { return "\"" + s + "\""; }
  static std::string Show(const char* s) { return s ? Show(std::string(s)) : std::string("null"); }
  template <typename T>
  static std::string Show(const T& v) {
    return std::to_string(v);
  }

  int checks_ = 0;
  int failures_ = 0;
};

}  // namespace vexsmoke
