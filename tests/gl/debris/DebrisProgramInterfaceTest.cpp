// Every debris program, and every old composite the tests compare with, matches the
// interface it is checked for at link: its block struct's size and offsets, the
// material row inside it, its samplers. A mismatch would otherwise fail the first
// debris frame of a show rather than a test. Each material's own composite is among
// them, as the step compiles it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "debris/DebrisInterfaces.h"
#include "debris/TiledComposite.h"
#include "debris/debrisAtlas.glsl.h"
#include "debris/debrisComposite.glsl.h"
#include "debris/debrisCompositeBare.glsl.h"
#include "debris/debrisPoses.glsl.h"
#include "debris/debrisTileQuad.glsl.h"
#include "debris/debrisTiles.glsl.h"
#include "debris/debrisUpdate.glsl.h"
#include "gl/fullscreen.glsl.h"
#include "tests/support/GLTestContext.h"

namespace {

namespace interfaces = vex::interfaces;

// Reads a fixture from the source tree into a string; a file that cannot be opened gives an empty
// string, which the test's empty-fragment assertion then reports under the fixture's name.
std::string FixtureText(const char* name) {
  std::ifstream in(std::string(VEX_SOURCE_DIR "/tests/gl/debris/fixtures/") + name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One program to link and check: its vertex source, its fragment text (a string because variants
// and fixtures are built at run time), and the interface it must match at link.
struct DebrisProgram {
  std::string name;
  const char* vertex;
  std::string fragment;
  const ffglkit::ProgramInterface& expected;
};

std::vector<DebrisProgram> AllDebrisPrograms() {
  std::vector<DebrisProgram> programs = {
      {"debrisUpdate", vex::glsl::fullscreen, vex::glsl::debrisUpdate, interfaces::DebrisUpdate()},
      {"debrisAtlas", vex::glsl::fullscreen, vex::glsl::debrisAtlas, interfaces::DebrisAtlas()},
      {"debrisPoses", vex::glsl::fullscreen, vex::glsl::debrisPoses, interfaces::DebrisPoses()},
      {"debrisTiles", vex::glsl::fullscreen, vex::glsl::debrisTiles, interfaces::DebrisTiles()},
      {"debrisComposite", vex::glsl::debrisTileQuad, vex::glsl::debrisComposite, interfaces::DebrisComposite()},
      {"debrisCompositeBare", vex::glsl::debrisTileQuad, vex::glsl::debrisCompositeBare,
       interfaces::DebrisCompositeBare()},
  };
  // Materials that share shape, additive and quantised settings yield identical text, so the set
  // keeps the first of each and every distinct composite is linked once, labelled with the first
  // material that needs it.
  std::set<std::string> variants;
  for (const vex::MaterialEntry& row : vex::kMaterials) {
    const vex::Material& m = row.constants;
    // The two flags use different comparisons: mAdditive 0.5 counts as additive, while mQuant 0.5
    // does not count as quantised.
    const bool additive = m.mAdditive >= 0.5f, quantised = m.mQuant > 0.5f;
    const std::string text =
        vex::TiledComposite::TextForShape(vex::glsl::debrisComposite, m.mShape, additive, quantised);
    if (variants.insert(text).second)
      programs.push_back({std::string("debrisComposite for ") + row.label, vex::glsl::debrisTileQuad, text,
                          interfaces::DebrisComposite()});
  }
  // Each fixture is checked as written and again after TextForShape specialises it for shape 3
  // with neither additive nor quantised.
  for (const char* fixture : {"debrisCompositeUnculled.glsl", "debrisCompositePerPixel.glsl"}) {
    programs.push_back({fixture, vex::glsl::debrisTileQuad, FixtureText(fixture), interfaces::DebrisComposite()});
    programs.push_back({std::string(fixture) + ", one shape", vex::glsl::debrisTileQuad,
                        vex::TiledComposite::TextForShape(FixtureText(fixture).c_str(), 3, false, false),
                        interfaces::DebrisComposite()});
  }
  return programs;
}

using DebrisProgramInterfaceTest = vextest::GLTest;

// Linking first surfaces compile and link errors with the log; only a linked program is then
// checked by BindInterface against the expected interface, and each program is deleted before the
// next is built.
TEST_F(DebrisProgramInterfaceTest, EveryProgramMatchesTheInterfaceItIsCheckedFor) {
  for (const DebrisProgram& p : AllDebrisPrograms()) {
    SCOPED_TRACE(p.name);
    ASSERT_FALSE(p.fragment.empty());
    std::string log;
    const GLuint program = vextest::LinkProgram(p.vertex, p.fragment, &log);
    ASSERT_NE(program, 0u) << log;
    EXPECT_TRUE(ffglkit::BindInterface(program, p.name.c_str(), p.expected));
    glDeleteProgram(program);
  }
}

}  // namespace
