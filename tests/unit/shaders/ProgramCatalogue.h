// Every GL program the plugin can build, as the texts it hands to the compiler: the
// main program full and lean (as the kit builds them for the effect's setup), each
// framework pass, the debris programs with each shape's composite, and the vertex
// stages they are linked with. Text only; no GL.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vextest {

struct ShaderText {
  std::string name;  // e.g. "fullscreen", "main_full"
  std::string text;
};

struct ProgramTexts {
  std::string name;
  ShaderText vertex;
  ShaderText fragment;
};

// Test names and messages show the program's name, not its bytes.
inline void PrintTo(const ProgramTexts& p, std::ostream* os) { *os << p.name; }

std::vector<ProgramTexts> AllPrograms();

// The source files (relative to the project root, e.g. "debris/debrisTiles.glsl")
// whose whole text is one of the stages above, so a new program file that the
// catalogue misses is noticed.
std::vector<std::string> CataloguedProgramFiles();

}  // namespace vextest
