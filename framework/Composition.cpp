// Composition of an effect's main program: plain text operations, run once per
// instance at construction, before any GL context exists.
#include "framework/Composition.h"

#include <array>
#include <utility>

#include "ffgl/QsPlugin.h"
#include "framework/MainPassUnits.h"
#include "framework/shaders/pieces/inertiaDisc.glsl.h"
#include "framework/shaders/pieces/inertiaDiscMain.glsl.h"
#include "framework/shaders/pieces/mainUniforms.glsl.h"
#include "framework/shaders/pieces/mainWrapper.glsl.h"
#include "framework/shaders/pieces/safeMath.glsl.h"
#include "library/common.glsl.h"
#include "library/formulas.glsl.h"

namespace vex {
namespace {

// ASCII only: a locale must never change which names count, and a negative char
// must never reach <cctype>.
bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The next place from `from` on where `word` stands as a token of its own: not the
// tail of a longer name or of a member access (a.sqrt), and, when it ends in a name
// character, not the head of a longer name either. npos when there is none.
size_t FindToken(const std::string& text, const std::string& word, size_t from) {
  if (word.empty()) return std::string::npos;
  const bool endsInName = IsIdentifierChar(word.back());
  for (size_t pos = text.find(word, from); pos != std::string::npos; pos = text.find(word, pos + 1)) {
    const bool startsClean = pos == 0 || !(IsIdentifierChar(text[pos - 1]) || text[pos - 1] == '.');
    const size_t end = pos + word.size();
    const bool endsClean = !endsInName || end == text.size() || !IsIdentifierChar(text[end]);
    if (startsClean && endsClean) return pos;
  }
  return std::string::npos;
}

// Joins two texts so that the second always starts on a line of its own: a piece
// that ends in a line comment or a preprocessor line must not swallow the first
// line of the next one.
void AppendPiece(std::string& out, const std::string& piece) {
  if (!out.empty() && out.back() != '\n') out += '\n';
  out += piece;
}

}  // namespace

std::string MainSamplerDeclarations() {
  std::string declarations;
  for (const MainSamplerUnit& u : kMainSamplerUnits)
    if (!u.declaredByKit) declarations += std::string("uniform sampler2D ") + u.sampler + ";\n";
  return declarations;
}

std::string FrameworkHeader(const CompositionSettings& settings) {
  std::string header;
  header += "#define FX_GENERIC_INERTIA ";
  header += settings.genericInertia ? "1\n" : "0\n";
  header += "#define FX_MAKE_3D ";
  header += settings.make3D ? "1\n" : "0\n";
  header += "#define FX_MOTION_REVEAL ";
  header += settings.motionReveal ? "1\n" : "0\n";
  header += "#define FX_VOLUME ";
  header += settings.volume ? "1\n" : "0\n";
  header += "vec2 fxUV;\n";
  header += "vec2 fxUV0;\n";
  header += MainSamplerDeclarations();
  AppendPiece(header, glsl::mainUniforms);
  return header;
}

std::string RenameEffectMain(const std::string& effectText) {
  static const std::string kMain = "void main()";
  std::string out = effectText;
  const size_t pos = FindToken(out, kMain, 0);
  if (pos != std::string::npos) out.replace(pos, kMain.size(), "void fxMainVex()");
  return out;
}

std::string ReplaceInputUV(const std::string& text) {
  // Only the name itself: an identifier that merely contains these four characters
  // (my_i_uv_scale) is the effect's own and keeps its spelling.
  std::string out = text;
  for (size_t pos = FindToken(out, "i_uv", 0); pos != std::string::npos; pos = FindToken(out, "i_uv", pos + 4)) {
    out.replace(pos, 4, "fxUV");
  }
  return out;
}

std::string RewriteCalls(const std::string& text, const std::string& name, const std::string& replacement) {
  std::string out = text;
  size_t pos = FindToken(out, name, 0);
  while (pos != std::string::npos) {
    size_t next = pos + 1;
    size_t j = pos + name.size();
    while (j < out.size() && (out[j] == ' ' || out[j] == '\t')) ++j;
    if (j < out.size() && out[j] == '(') {
      out.replace(pos, name.size(), replacement);
      next = pos + replacement.size();
    }
    pos = FindToken(out, name, next);
  }
  return out;
}

std::string SafeMathRewrite(const std::string& text) {
  // Order matters: log2 before log, and every replacement starts with "fx" and a
  // capital so that no later rule finds a name inside an earlier replacement.
  static const std::array<std::pair<const char*, const char*>, 7> kRules = {{
      {"smoothstep", "fxSmoothstep"},
      {"normalize", "fxNormalize"},
      {"sqrt", "fxSqrt"},
      {"pow", "fxPow"},
      {"atan", "fxAtan"},
      {"log2", "fxLog2"},
      {"log", "fxLog"},
  }};
  std::string out = text;
  for (const auto& rule : kRules) out = RewriteCalls(out, rule.first, rule.second);
  return out;
}

bool WantsGenericInertia(const std::string& effectText) {
  return effectText.find("bodyVel") == std::string::npos && effectText.find("inertia") == std::string::npos;
}

std::string ComposeMainCode(const std::string& effectText, const CompositionSettings& settings,
                            const std::string& commonLibrary) {
  // The shared formulas come first: the library's luma and the wrapper's inertia
  // disc are written with them.
  std::string body;
  AppendPiece(body, glsl::formulas);
  AppendPiece(body, commonLibrary);
  AppendPiece(body, ReplaceInputUV(RenameEffectMain(effectText)));
  AppendPiece(body, glsl::mainWrapper);

  // The safe-math library goes in front unrewritten, so its own calls stay the
  // built-ins they guard.
  std::string code = FrameworkHeader(settings);
  AppendPiece(code, glsl::safeMath);
  AppendPiece(code, SafeMathRewrite(body));
  return code;
}

std::string MainVertexText() { return ffglqs::Effect::EffectVertexSource(glsl::mainUniforms); }

std::string ComposeInertiaDiscProgram(bool mark) {
  std::string code = "#version 410 core\n";
  if (mark) code += "#define FX_INERTIA_DISC_MARK 1\n";
  code += "in vec2 i_uv;\nout vec4 fragColor;\n";
  code += "uniform sampler2D physField;\nuniform sampler2D inertiaReach;\nuniform sampler2D inertiaDisplacement;\n";
  AppendPiece(code, glsl::mainUniforms);
  std::string body;
  AppendPiece(body, glsl::formulas);
  AppendPiece(body, glsl::inertiaDisc);
  AppendPiece(body, glsl::inertiaDiscMain);
  AppendPiece(code, glsl::safeMath);
  AppendPiece(code, SafeMathRewrite(body));
  return code;
}

std::string ComposeMainCode(const std::string& effectText, const CompositionSettings& settings) {
  return ComposeMainCode(effectText, settings, glsl::common);
}

}  // namespace vex
