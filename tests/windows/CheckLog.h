// A small record of named checks for the Windows programs, which have no test
// framework under Wine: each failure is printed as it happens, with what was
// expected, and the program's exit status says whether any failed.
#pragma once

#include <cstdio>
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
  // Prints the summary line and gives the process exit status.
  int Finish(const char* program) const {
    std::printf("%s: %d checks, %d failed\n", program, checks_, failures_);
    return failures_ == 0 ? 0 : 1;
  }

 private:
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
