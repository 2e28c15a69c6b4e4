// Turns an effect's GLSL text into the body of its main program: the framework
// header, the safe-math library, then the shared formulas, the common library, the
// effect (its main renamed, its i_uv made displaceable) and the wrapper main, all
// passed through the safe-math rewrite. Every rewrite matches whole tokens only.
// Text only; no GL.
#pragma once

#include <string>

namespace vex {

struct CompositionSettings {
  bool genericInertia = false;
  bool make3D = false;
  bool motionReveal = false;
  bool volume = true;  // false: the library's vol3D returns its colour as it is
};

// The whole composed body (mainCode).
std::string ComposeMainCode(const std::string& effectText, const CompositionSettings& settings);
// The same, with an explicit common library text (tests use small ones).
std::string ComposeMainCode(const std::string& effectText, const CompositionSettings& settings,
                            const std::string& commonLibrary);

// The pieces, exposed for tests.
std::string FrameworkHeader(const CompositionSettings& settings);
// "uniform sampler2D NAME;" for every main sampler of kMainSamplerUnits the kit does
// not declare itself, in the table's order; part of the framework header.
std::string MainSamplerDeclarations();
std::string RenameEffectMain(const std::string& effectText);  // first "void main()" -> "void fxMainVex()"
std::string ReplaceInputUV(const std::string& text);          // every i_uv token -> "fxUV"
std::string SafeMathRewrite(const std::string& text);         // the seven rules, in order
std::string RewriteCalls(const std::string& text, const std::string& name, const std::string& replacement);

// The disc pass's program (vertex and fragment stage), composed from the same
// pieces as the main program's inertia disc and passed through the same rewrite, so
// that both compute each pixel's disc alike. `mark`: the stencil mark variant.
std::string MainVertexText();
std::string ComposeInertiaDiscProgram(bool mark);

// Whether an effect text asks for the framework's generic inertia (mentions neither
// "bodyVel" nor "inertia").
bool WantsGenericInertia(const std::string& effectText);

}  // namespace vex
