/*
 * Tests how the user-folder list is built. vex::XdgDocumentsFolder picks the documents folder from
 * a user-dirs.dirs file, falling back to <home>/Documents, and vex::UserFolderList appends a fixed
 * subfolder to it and adds a fallback based on the home directory. Each test uses a fresh TempDir
 * as home and a FakeEnv, except the last, which has to set the real HOME because vex::UserFolders
 * reads the process environment.
 */
#include "instruments/UserFolders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>

#include "tests/unit/timing/TempDir.h"

namespace {

using vextest::TempDir;
using vextest::WriteFile;

// The lambda captures this, so the FakeEnv must outlive every lookup it hands out. An unset name
// gives nullptr, as getenv does.
struct FakeEnv {
  std::map<std::string, std::string> vars;
  vex::EnvLookup Lookup() const {
    return [this](const char* name) -> const char* {
      auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
  }
};

// Both calls get the same lookup, so XDG_CONFIG_HOME decides where the file is read from and what
// goes into the list.
std::vector<std::string> Build(const FakeEnv& env, const std::string& home) {
  return vex::UserFolderList(vex::XdgDocumentsFolder(env.Lookup(), home), env.Lookup(), home);
}

TEST(UserFolders, WithoutUserDirsTheDocumentsFolderIsHomeDocuments) {
  TempDir home;
  FakeEnv env;
  // The documents folder comes first, then the $HOME fallback; duplicates stay.
  EXPECT_EQ(Build(env, home.path()),
            (std::vector<std::string>{home.path() + "/Documents/Orvane/", home.path() + "/Documents/Orvane/"}));
}

struct DirsCase {
  const char* label;
  std::string fileText;       // written to <home>/.config/user-dirs.dirs
  std::string documentsUnderHome;  // expected documents folder relative to home, or absolute
};

class XdgDocumentsTest : public ::testing::TestWithParam<DirsCase> {};

TEST_P(XdgDocumentsTest, ReadsUserDirsFile) {
  TempDir home;
  WriteFile(home.path() + "/.config/user-dirs.dirs", GetParam().fileText);
  const std::string& want = GetParam().documentsUnderHome;
  // Absolute expectations are compared as they stand, and others are joined to the home path.
  const std::string expected = want[0] == '/' ? want : home.path() + "/" + want;
  EXPECT_EQ(vex::XdgDocumentsFolder(FakeEnv{}.Lookup(), home.path()), expected);
}

// Only a quoted value that is absolute or begins with $HOME/ is taken, and a trailing slash is
// dropped. Commented, unquoted, relative, other-variable and similarly named entries all fall back
// to <home>/Documents.
INSTANTIATE_TEST_SUITE_P(
    Cases, XdgDocumentsTest,
    ::testing::Values(
        DirsCase{"homeRelative",
                 "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                 "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
                 "Dokumente"},
        DirsCase{"absolute", "XDG_DOCUMENTS_DIR=\"/srv/shared docs\"\n", "/srv/shared docs"},
        DirsCase{"lastAssignmentWins", "XDG_DOCUMENTS_DIR=\"$HOME/One\"\nXDG_DOCUMENTS_DIR=\"$HOME/Two\"\n", "Two"},
        DirsCase{"whitespaceAndCrLf", "  XDG_DOCUMENTS_DIR = \"$HOME/Docs\"\r\n", "Docs"},
        DirsCase{"escapes", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", "My \"Docs\""},
        DirsCase{"trailingSlash", "XDG_DOCUMENTS_DIR=\"$HOME/Docs/\"\n", "Docs"},
        DirsCase{"nonAscii", "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n", "Документы"},
        DirsCase{"commentedOut", "#XDG_DOCUMENTS_DIR=\"$HOME/Other\"\n", "Documents"},
        DirsCase{"relativeValueIgnored", "XDG_DOCUMENTS_DIR=\"Other\"\n", "Documents"},
        DirsCase{"unquotedIgnored", "XDG_DOCUMENTS_DIR=$HOME/Other\n", "Documents"},
        DirsCase{"otherVariableNotExpanded", "XDG_DOCUMENTS_DIR=\"$HOMEX/Other\"\n", "Documents"},
        DirsCase{"similarKeyIgnored", "XDG_DOCUMENTS_DIR_OLD=\"$HOME/Other\"\n", "Documents"}),
    [](const ::testing::TestParamInfo<DirsCase>& info) { return std::string(info.param.label); });

TEST(UserFolders, XdgConfigHomeMustBeAbsolute) {
  TempDir home;
  TempDir config;
  WriteFile(config.path() + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/FromConfigHome\"\n");
  WriteFile(home.path() + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/FromDotConfig\"\n");

  FakeEnv env;
  env.vars["XDG_CONFIG_HOME"] = config.path();
  EXPECT_EQ(Build(env, home.path()).front(), home.path() + "/FromConfigHome/Orvane/");

  env.vars["XDG_CONFIG_HOME"] = "relative/config";
  // A relative XDG_CONFIG_HOME is ignored, and <home>/.config is read instead.
  EXPECT_EQ(Build(env, home.path()).front(), home.path() + "/FromDotConfig/Orvane/");
}

TEST(UserFolders, NoHomeAndNoAbsoluteEntryGivesAnEmptyList) {
  FakeEnv env;
  // With no home and no file there is no folder at all, not a list of relative paths.
  EXPECT_TRUE(Build(env, "").empty());

  // An absolute documents entry still counts without a home.
  TempDir config;
  WriteFile(config.path() + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/data/docs\"\n");
  env.vars["XDG_CONFIG_HOME"] = config.path();
  // There is a single entry, because without a home there is no fallback to add.
  EXPECT_EQ(Build(env, ""), (std::vector<std::string>{"/data/docs/Orvane/"}));
}

// The process-wide list reads the real environment once; point it at a fake home
// so the test never looks at the real user's folders.
TEST(UserFolders, ProcessListIsBuiltOnceFromTheEnvironment) {
  TempDir home;
  TempDir other;
  setenv("HOME", home.path().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  const std::vector<std::string>& first = vex::UserFolders();
  ASSERT_EQ(first, (std::vector<std::string>{home.path() + "/Documents/Orvane/", home.path() + "/Documents/Orvane/"}));

  setenv("HOME", other.path().c_str(), 1);
  const std::vector<std::string>& second = vex::UserFolders();
  // The same address shows that the list is kept from the first call, so the later change to HOME
  // has no effect.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.front(), home.path() + "/Documents/Orvane/");
}

}  // namespace
