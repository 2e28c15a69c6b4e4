// The Windows side of the timing instruments' files, under Wine: the user-folder
// list from the shell's documents folder and the OneDrive, USERPROFILE and PUBLIC
// variables, in that order, and the frame timer finding its "perf_on" marker and
// appending "perf.log" in a folder whose name is not ASCII. getenv hands such a name
// over in the ANSI code page, not UTF-8, which the wide-character file functions
// must still reach.
//
// Usage: vex_user_folders_check
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "instruments/FrameTimer.h"
#include "instruments/UserFolders.h"
#include "instruments/WideText.h"
#include "tests/windows/CheckLog.h"

using vexsmoke::CheckLog;

namespace {

// GPU timestamps that are always ready: this check is about files, not the GPU.
class ReadyQueries : public vex::TimestampQueries {
 public:
  void Generate(int count, uint32_t* names) override {
    for (int i = 0; i < count; ++i) names[i] = next_++;
  }
  void Delete(int, const uint32_t*) override {}
  void Timestamp(uint32_t name) override { (void)name; }
  bool Available(uint32_t) override { return true; }
  uint64_t Result(uint32_t name) override { return name * 1000000ull; }

 private:
  uint32_t next_ = 1;
};

std::wstring ShellDocuments() {
  wchar_t buffer[MAX_PATH] = {0};
  return SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, buffer)) ? buffer : L"";
}

std::string Utf8(const std::wstring& w) { return vex::narrow(w); }

// Makes every folder of an absolute path that does not exist yet.
void MakeFolders(const std::wstring& path) {
  for (size_t i = 3; i <= path.size(); ++i)
    if (i == path.size() || path[i] == L'\\') CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
}

}  // namespace

int main() {
  CheckLog log;
  wchar_t temp[MAX_PATH] = {0};
  GetTempPathW(MAX_PATH, temp);
  // "Zoë" is in every Western ANSI code page, so getenv can hand it over at all.
  const std::wstring profile = std::wstring(temp) + L"vex user Zo\u00eb";
  const std::wstring oneDrive = std::wstring(temp) + L"vex OneDrive";
  const std::wstring publicFolder = std::wstring(temp) + L"vex public";
  SetEnvironmentVariableW(L"USERPROFILE", profile.c_str());
  _wputenv_s(L"USERPROFILE", profile.c_str());
  _wputenv_s(L"OneDrive", oneDrive.c_str());
  _wputenv_s(L"PUBLIC", publicFolder.c_str());
  _wputenv_s(L"FX_PERF", L"");  // an empty value removes it: the marker alone switches

  const std::vector<std::string>& folders = vex::UserFolders();
  const std::wstring documents = ShellDocuments();
  log.Expect(!documents.empty(), "the shell names a documents folder");
  const std::vector<std::wstring> expected = {documents + L"\\Orvane\\", oneDrive + L"\\Documents\\Orvane\\",
                                              profile + L"\\Documents\\Orvane\\",
                                              publicFolder + L"\\Documents\\Orvane\\"};
  if (log.ExpectEq(folders.size(), expected.size(), "user folder count")) {
    for (size_t i = 0; i < expected.size(); ++i)
      log.Expect(vex::widen(folders[i]) == expected[i],
                 "user folder " + std::to_string(i) + " is " + Utf8(vex::widen(folders[i])) + ", expected " +
                     Utf8(expected[i]));
  }

  // A marker in the third folder only: the timer reports there.
  const std::wstring orvane = profile + L"\\Documents\\Orvane\\";
  MakeFolders(orvane);
  DeleteFileW((orvane + L"perf.log").c_str());
  CloseHandle(CreateFileW((orvane + L"perf_on").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));

  double now = 100.0;
  ReadyQueries queries;
  vex::FrameTimerSwitch shared;
  vex::FrameTimerEnv env = vex::FrameTimerEnv::System();
  env.monotonicSeconds = [&now] { return now; };
  env.pluginName = [] { return std::string("Vex Lumenshade"); };
  env.queries = &queries;
  env.shared = &shared;
  vex::FrameTimer timer(env);
  for (int frame = 0; frame < 400; ++frame, now += 1.0 / 60) {
    timer.FrameStart();
    timer.FrameEnd(160, 90, 1.0f);
  }
  log.Expect(timer.timingOn(), "the marker switched the timer on");
  log.Expect(vex::widen(timer.reportFolder()) == orvane, "the report folder is the marker's folder");

  std::FILE* file = _wfopen((orvane + L"perf.log").c_str(), L"rb");
  std::string text;
  if (log.Expect(file != nullptr, "perf.log was written beside the marker")) {
    char buffer[1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
  }
  log.Expect(text.find("Vex Lumenshade      160x90    scale 100%") != std::string::npos,
             "perf.log holds a report line: " + text);
  log.ExpectEq(std::count(text.begin(), text.end(), '\n'), static_cast<std::ptrdiff_t>(1),
               "one line after 6.7 seconds");
  return log.Finish("vex_user_folders_check");
}
