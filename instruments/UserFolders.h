// The per-user folders that the frame timer searches for its "perf_on" marker and
// writes "perf.log" into. Each entry is UTF-8 text ending with the platform's
// separator; the order is the search order.
//
// Windows, with backslashes:
//   <Documents from the shell>/Orvane/, %OneDrive%/Documents/Orvane/,
//   %USERPROFILE%/Documents/Orvane/, %PUBLIC%/Documents/Orvane/
// Elsewhere: <XDG documents folder>/Orvane/, $HOME/Documents/Orvane/
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vex {

// A getenv-like lookup: the variable's value, or null when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

// The user's documents folder as xdg-user-dirs records it: XDG_DOCUMENTS_DIR from
// $XDG_CONFIG_HOME/user-dirs.dirs (or <home>/.config/user-dirs.dirs), with $HOME
// expanded; <home>/Documents when the file does not name one. Without a home and
// without an absolute entry, empty. No trailing separator.
std::string XdgDocumentsFolder(const EnvLookup& env, const std::string& home);

// The list from its sources, in search order. An empty documents folder, an unset
// variable or an empty home adds no entry. Folders are not checked for existence
// and duplicates are kept, so the search order stays predictable.
std::vector<std::string> UserFolderList(const std::string& documentsFolder, const EnvLookup& env,
                                        const std::string& home);

// The process-wide list, built from the real environment on the first call that
// finds it empty; once it holds an entry it never changes. The documents folder is
// looked up only once per process. Render thread only.
const std::vector<std::string>& UserFolders();

}  // namespace vex
