// Every program the plugin can build, held to glslang's reference compiler: each
// stage at its own #version 410 core, each vertex/fragment pair linked, and each
// stage again as ESSL 3.20, which refuses what desktop GLSL lets pass but some
// vendors' compilers do not (implicit int-to-float conversions, for one). The
// broken fixtures show that the same validation fails where it should.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

#include "tests/unit/shaders/ProgramCatalogue.h"

namespace vextest {
namespace {

namespace fs = std::filesystem;

// One folder per process: ctest runs the cases as separate processes at once, and
// programs share stage names (the full-screen vertex stage), so a shared folder would
// let one case truncate a text another is reading.
const fs::path kWorkDir = fs::path(VEX_BINARY_DIR) / "tests" / "shader-texts" / std::to_string(::getpid());
const fs::path kFixtures = fs::path(VEX_SOURCE_DIR) / "tests" / "unit" / "shaders" / "fixtures";

struct Outcome {
  bool ok = false;
  std::string log;
};

// Runs glslangValidator with the given arguments, its log kept for the failure
// message.
Outcome Validate(const std::string& arguments) {
  const std::string command = std::string(GLSLANG_VALIDATOR) + " " + arguments + " 2>&1";
  Outcome out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    out.log = "could not run " + command;
    return out;
  }
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out.log += buffer;
  out.ok = pclose(pipe) == 0;
  return out;
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The stage's text written where the validator reads it: glslang takes the stage
// from the extension.
fs::path Write(const std::string& name, const char* stage, const std::string& text) {
  fs::create_directories(kWorkDir);
  const fs::path path = kWorkDir / (name + "." + stage);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The same text as ESSL 3.20: its version line swapped, and the default precisions
// ESSL needs and desktop GLSL does without declared after it. A #line keeps the
// log's line numbers those of the program.
std::string AsEssl(const std::string& text) {
  const size_t eol = text.find('\n');
  return "#version 320 es\n"
         "precision highp float; precision highp int; precision highp sampler2D; precision highp usampler2D;\n"
         "#line 2\n" +
         (eol == std::string::npos ? std::string() : text.substr(eol + 1));
}

Outcome ValidateStage(const std::string& name, const char* stage, const std::string& text) {
  return Validate(Quoted(Write(name, stage, text)));
}

Outcome ValidateEssl(const std::string& name, const char* stage, const std::string& text) {
  return Validate(Quoted(Write(name + ".es", stage, AsEssl(text))));
}

Outcome Link(const fs::path& vertex, const fs::path& fragment) {
  return Validate("-l " + Quoted(vertex) + " " + Quoted(fragment));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProgramValidationTest : public ::testing::TestWithParam<ProgramTexts> {};

TEST_P(ProgramValidationTest, CompilesAtItsOwnVersion) {
  const ProgramTexts& p = GetParam();
  ASSERT_EQ(p.fragment.text.rfind("#version 410 core\n", 0), 0u) << "the fragment stage must start at 4.10 core";
  ASSERT_EQ(p.vertex.text.rfind("#version 410 core\n", 0), 0u) << "the vertex stage must start at 4.10 core";
  const Outcome fragment = ValidateStage(p.fragment.name, "frag", p.fragment.text);
  EXPECT_TRUE(fragment.ok) << fragment.log;
  const Outcome vertex = ValidateStage(p.vertex.name, "vert", p.vertex.text);
  EXPECT_TRUE(vertex.ok) << vertex.log;
}

TEST_P(ProgramValidationTest, LinksWithItsVertexStage) {
  const ProgramTexts& p = GetParam();
  const Outcome linked =
      Link(Write(p.name + ".link", "vert", p.vertex.text), Write(p.name + ".link", "frag", p.fragment.text));
  EXPECT_TRUE(linked.ok) << linked.log;
}

TEST_P(ProgramValidationTest, CompilesAsEssl320) {
  const ProgramTexts& p = GetParam();
  const Outcome fragment = ValidateEssl(p.fragment.name, "frag", p.fragment.text);
  EXPECT_TRUE(fragment.ok) << fragment.log;
  const Outcome vertex = ValidateEssl(p.vertex.name, "vert", p.vertex.text);
  EXPECT_TRUE(vertex.ok) << vertex.log;
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, ProgramValidationTest, ::testing::ValuesIn(AllPrograms()),
                         [](const ::testing::TestParamInfo<ProgramTexts>& info) { return info.param.name; });

// A whole program added to the source tree (a file starting with #version) must be
// in the catalogue, or it would never be validated.
TEST(ProgramCatalogueTest, CoversEveryProgramFileOfThePlugin) {
  const std::set<std::string> catalogued = [] {
    const std::vector<std::string> files = CataloguedProgramFiles();
    return std::set<std::string>(files.begin(), files.end());
  }();
  const fs::path root(VEX_SOURCE_DIR);
  int found = 0;
  for (const char* folder : {"ffgl", "gl", "debris", "framework", "library", "effects", "plugin"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".glsl") continue;
      if (ReadFile(entry.path()).rfind("#version", 0) != 0) continue;
      ++found;
      const std::string relative = fs::relative(entry.path(), root).generic_string();
      EXPECT_EQ(catalogued.count(relative), 1u) << relative << " is a program the catalogue does not validate";
    }
  }
  EXPECT_EQ(static_cast<size_t>(found), catalogued.size()) << "the catalogue names a file that is not a program";
}

// The same checks on texts that must fail them: the validation is only worth
// something if it rejects what a strict compiler rejects.
TEST(ProgramValidationFixtureTest, RejectsWhatStrictCompilersReject) {
  const std::string intToFloat = ReadFile(kFixtures / "implicitIntToFloat.frag");
  const std::string binding = ReadFile(kFixtures / "bindingLayout.frag");
  ASSERT_FALSE(intToFloat.empty());
  ASSERT_FALSE(binding.empty());

  // Desktop 4.10 lets the conversion pass; ESSL 3.20 does not.
  EXPECT_TRUE(ValidateStage("fixture_intToFloat", "frag", intToFloat).ok);
  const Outcome essl = ValidateEssl("fixture_intToFloat", "frag", intToFloat);
  EXPECT_FALSE(essl.ok);
  EXPECT_NE(essl.log.find("cannot convert"), std::string::npos) << essl.log;

  const Outcome layout = ValidateStage("fixture_binding", "frag", binding);
  EXPECT_FALSE(layout.ok);
  EXPECT_NE(layout.log.find("binding"), std::string::npos) << layout.log;

  const Outcome linked = Link(kFixtures / "mismatchedOutput.vert", kFixtures / "readsUv.frag");
  EXPECT_FALSE(linked.ok);
  EXPECT_NE(linked.log.find("Types must match"), std::string::npos) << linked.log;
}

}  // namespace
}  // namespace vextest
