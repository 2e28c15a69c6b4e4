// Composition of an effect's main program: plain text operations, run once per
// instance at construction, before any GL context exists.
#include "framework/Composition.h"

#include <array>
#include <utility>

#include "library/common.glsl.h"
#include "framework/shaders/mainWrapper.glsl.h"
#include "framework/shaders/safeMath.glsl.h"

namespace vex {
namespace {

// ASCII only: a locale must never change which names count as calls, and a
// negative char must never reach <cctype>.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.';
}

// Joins two texts so that the second always starts on a line of its own: a piece
// that ends in a line comment or a preprocessor line must not swallow the first
// line of the next one.
void AppendPiece(std::string& out, const std::string& piece) {
  if (!out.empty() && out.back() != '\n') out += '\n';
  out += piece;
}

}  // namespace

std::string FrameworkHeader(const CompositionSettings& settings) {
  std::string header;
  header += "#define FX_GENERIC_INERTIA ";
  header += settings.genericInertia ? "1\n" : "0\n";
  header += "#define FX_MAKE_3D ";
  header += settings.make3D ? "1\n" : "0\n";
  header += "#define FX_MOTION_REVEAL ";
  header += settings.motionReveal ? "1\n" : "0\n";
  header += "vec2 fxUV;\n";
  header += "vec2 fxUV0;\n";
  // Their texture units, like every main sampler's, are in framework/MainPassUnits.h.
  header += "uniform sampler2D revealField;\n";
  header += "uniform sampler2D inertiaField;\n";
  header += "uniform float fxInertiaPre;\n";
  return header;
}

std::string RenameEffectMain(const std::string& effectText) {
  static const std::string kMain = "void main()";
  std::string out = effectText;
  const size_t pos = out.find(kMain);
  if (pos != std::string::npos) out.replace(pos, kMain.size(), "void fxMainVex()");
  return out;
}

std::string ReplaceInputUV(const std::string& text) {
  // Both names are four characters long, so positions stay put and the search
  // simply resumes behind each replacement.
  std::string out = text;
  size_t pos = out.find("i_uv");
  while (pos != std::string::npos) {
    out.replace(pos, 4, "fxUV");
    pos = out.find("i_uv", pos + 4);
  }
  return out;
}

std::string RewriteCalls(const std::string& text, const std::string& name, const std::string& replacement) {
  if (name.empty()) return text;
  std::string out = text;
  size_t pos = out.find(name);
  while (pos != std::string::npos) {
    size_t next = pos + 1;
    const bool candidate = pos == 0 || !IsNameChar(out[pos - 1]);
    const size_t end = pos + name.size();
    if (candidate && end < out.size()) {
      size_t j = end;
      while (j < out.size() && (out[j] == ' ' || out[j] == '\t')) ++j;
      if (j < out.size() && out[j] == '(') {
        out.replace(pos, name.size(), replacement);
        next = pos + replacement.size();
      }
    }
    pos = out.find(name, next);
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
  std::string body;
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

std::string ComposeMainCode(const std::string& effectText, const CompositionSettings& settings) {
  return ComposeMainCode(effectText, settings, glsl::common);
}

}  // namespace vex
