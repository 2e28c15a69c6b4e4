#include "instruments/UserFolders.h"

#include <cstdlib>
#include <fstream>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "instruments/WideText.h"
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace vex {

namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return std::string();
  const size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// One user-dirs.dirs value: a double-quoted string with shell escapes, either
// "$HOME/..." or an absolute path. Anything else is not a folder we may use.
bool ParseDirsValue(const std::string& raw, const std::string& home, std::string* out) {
  if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') return false;
  std::string value;
  for (size_t i = 1; i + 1 < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 2 < raw.size()) ++i;
    value.push_back(raw[i]);
  }
  static const std::string kHome = "$HOME";
  std::string path;
  if (value.compare(0, kHome.size(), kHome) == 0 && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
    if (home.empty()) return false;
    path = home + value.substr(kHome.size());
  } else if (!value.empty() && value.front() == '/') {
    path = value;
  } else {
    return false;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  *out = path;
  return true;
}

#ifdef _WIN32
using SHGetFolderPathWFn = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);

// The shell's documents folder, loaded at run time so the plugin does not link
// shell32 for this one call.
std::string ShellDocumentsFolder() {
  HMODULE shell = LoadLibraryA("shell32.dll");
  if (!shell) return std::string();
  std::string folder;
  auto fn = reinterpret_cast<SHGetFolderPathWFn>(reinterpret_cast<void*>(GetProcAddress(shell, "SHGetFolderPathW")));
  if (fn) {
    wchar_t buffer[MAX_PATH] = {0};
    if (SUCCEEDED(fn(nullptr, 5 /* CSIDL_PERSONAL */, nullptr, 0, buffer))) folder = narrow(buffer);
  }
  FreeLibrary(shell);
  return folder;
}
#else
std::string ProcessHome() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  // Hosts started by a service manager may have no HOME; the password database
  // still knows the user's home.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  if (size <= 0 || size > (1 << 20)) size = 16384;
  std::string buffer(static_cast<size_t>(size), '\0');
  struct passwd pw;
  struct passwd* result = nullptr;
  if (getpwuid_r(getuid(), &pw, &buffer[0], buffer.size(), &result) == 0 && result && result->pw_dir)
    return result->pw_dir;
  return std::string();
}
#endif

}  // namespace

std::string XdgDocumentsFolder(const EnvLookup& env, const std::string& home) {
  std::string configHome;
  const char* xdgConfig = env ? env("XDG_CONFIG_HOME") : nullptr;
  // Relative values are invalid by the XDG rules and are ignored.
  if (xdgConfig && xdgConfig[0] == '/') {
    configHome = xdgConfig;
  } else if (!home.empty()) {
    configHome = home + "/.config";
  }
  std::string documents;
  if (!configHome.empty()) {
    std::ifstream dirs(configHome + "/user-dirs.dirs");
    std::string line;
    static const std::string kKey = "XDG_DOCUMENTS_DIR";
    while (std::getline(dirs, line)) {
      line = Trim(line);
      if (line.empty() || line[0] == '#') continue;
      const size_t eq = line.find('=');
      if (eq == std::string::npos || Trim(line.substr(0, eq)) != kKey) continue;
      std::string path;
      // Like the shell that sources this file, the last assignment wins.
      if (ParseDirsValue(Trim(line.substr(eq + 1)), home, &path)) documents = path;
    }
  }
  if (documents.empty() && !home.empty()) documents = home + "/Documents";
  return documents;
}

std::vector<std::string> UserFolderList(const std::string& documentsFolder, const EnvLookup& env,
                                        const std::string& home) {
  std::vector<std::string> list;
  auto var = [&env](const char* name) -> std::string {
    const char* v = env ? env(name) : nullptr;
    return v ? std::string(v) : std::string();
  };
#ifdef _WIN32
  (void)home;
  if (!documentsFolder.empty()) list.push_back(documentsFolder + "\\Orvane\\");
  for (const char* name : {"OneDrive", "USERPROFILE", "PUBLIC"}) {
    const std::string value = var(name);
    if (!value.empty()) list.push_back(value + "\\Documents\\Orvane\\");
  }
#else
  (void)var;
  if (!documentsFolder.empty()) list.push_back(documentsFolder + "/Orvane/");
  if (!home.empty()) list.push_back(home + "/Documents/Orvane/");
#endif
  return list;
}

const std::vector<std::string>& UserFolders() {
  // Built once, under the runtime's guard for local statics: instances on several
  // render threads may ask first at the same time.
  static const std::vector<std::string> list = [] {
    const EnvLookup env = [](const char* name) -> const char* { return std::getenv(name); };
#ifdef _WIN32
    return UserFolderList(ShellDocumentsFolder(), env, std::string());
#else
    const std::string home = ProcessHome();
    return UserFolderList(XdgDocumentsFolder(env, home), env, home);
#endif
  }();
  return list;
}

}  // namespace vex
