/*
 * Lists every program the plugin builds, each as a name plus the vertex and fragment texts handed
 * to the compiler. A DUDI_Lumenshade instance supplies the main program in its full and lean forms
 * over the kit's vertex stage. Each file pass is paired with the full-screen vertex stage, along
 * with the texts derived from blur, physics and input stabilisation, and the inertia disc uses the
 * main vertex stage. The debris composites use the tile-quad stage, one for each distinct shape,
 * additive and quantised combination. CataloguedProgramFiles names the source files used verbatim,
 * so a coverage test can compare them with the tree.
 */
#include "tests/unit/shaders/ProgramCatalogue.h"

#include <set>
#include <string>
#include <utility>

#include "debris/TiledComposite.h"
#include "debris/debrisAtlas.glsl.h"
#include "debris/debrisComposite.glsl.h"
#include "debris/debrisCompositeBare.glsl.h"
#include "debris/debrisPoses.glsl.h"
#include "debris/debrisTileQuad.glsl.h"
#include "debris/debrisTiles.glsl.h"
#include "debris/debrisUpdate.glsl.h"
#include "effects/DUDI_Lumenshade.h"
#include "framework/Composition.h"
#include "framework/FXPipelineState.h"
#include "framework/shaders/blur.glsl.h"
#include "framework/shaders/copy.glsl.h"
#include "framework/shaders/fieldStabilize.glsl.h"
#include "framework/shaders/flowInputs.glsl.h"
#include "framework/shaders/flowReach.glsl.h"
#include "framework/shaders/inertiaLowPass.glsl.h"
#include "framework/shaders/inertiaReach.glsl.h"
#include "framework/shaders/inputStabilize.glsl.h"
#include "framework/shaders/maskField.glsl.h"
#include "framework/shaders/motion.glsl.h"
#include "framework/shaders/motionHistory.glsl.h"
#include "framework/shaders/physics.glsl.h"
#include "framework/shaders/spreadSource.glsl.h"
#include "gl/fullscreen.glsl.h"

namespace vextest {

namespace {

// The path gives both the program's name, through StemOf, and an entry of CataloguedProgramFiles.
struct FileProgram {
  const char* file;  // relative to the project root
  const char* text;
};

// The framework's passes and the debris programs drawn over the full-screen quad.
const FileProgram kFullScreenPasses[] = {
    {"framework/shaders/maskField.glsl", vex::glsl::maskField},
    {"framework/shaders/blur.glsl", vex::glsl::blur},
    {"framework/shaders/motion.glsl", vex::glsl::motion},
    {"framework/shaders/flowInputs.glsl", vex::glsl::flowInputs},
    {"framework/shaders/flowReach.glsl", vex::glsl::flowReach},
    {"framework/shaders/physics.glsl", vex::glsl::physics},
    {"framework/shaders/spreadSource.glsl", vex::glsl::spreadSource},
    {"framework/shaders/inputStabilize.glsl", vex::glsl::inputStabilize},
    {"framework/shaders/fieldStabilize.glsl", vex::glsl::fieldStabilize},
    {"framework/shaders/inertiaLowPass.glsl", vex::glsl::inertiaLowPass},
    {"framework/shaders/inertiaReach.glsl", vex::glsl::inertiaReach},
    {"framework/shaders/motionHistory.glsl", vex::glsl::motionHistory},
    {"framework/shaders/copy.glsl", vex::glsl::copy},
    {"debris/debrisUpdate.glsl", vex::glsl::debrisUpdate},
    {"debris/debrisAtlas.glsl", vex::glsl::debrisAtlas},
    {"debris/debrisTiles.glsl", vex::glsl::debrisTiles},
    {"debris/debrisPoses.glsl", vex::glsl::debrisPoses},
};

// "framework/shaders/blur.glsl" -> "blur"
std::string StemOf(const std::string& file) {
  // With no slash, rfind returns npos. Then slash + 1 wraps to 0 and the length comes to dot, so
  // "blur.glsl" still yields "blur".
  const size_t slash = file.rfind('/');
  const size_t dot = file.rfind('.');
  return file.substr(slash + 1, dot - slash - 1);
}

}  // namespace

std::vector<ProgramTexts> AllPrograms() {
  std::vector<ProgramTexts> programs;
  // Shared vertex stages: many entries below pair their fragment with one of these two.
  const ShaderText fullscreen{"fullscreen", vex::glsl::fullscreen};
  const ShaderText tileQuad{"debrisTileQuad", vex::glsl::debrisTileQuad};

  // The main program as the kit compiles it for the effect, in both forms.
  vex::DUDI_Lumenshade effect;
  // The full program and each lean one share the vertex stage taken from the effect.
  const ShaderText kitVertex{"kitVertex", effect.GetVertexSource()};
  programs.push_back({"main_full", kitVertex, {"main_full", effect.BuildFragmentSource()}});
  // k runs from 1 to kMaxLeanPrograms inclusive, and empty bodies are skipped. Lean entries are
  // named "main_lean", then "main_lean2" and so on.
  for (int k = 1; k <= vex::DUDI_Lumenshade::kMaxLeanPrograms; ++k) {
    const std::string body = effect.GetLeanFragmentShaderBody(k);
    if (body.empty()) continue;
    const std::string name = k == 1 ? "main_lean" : "main_lean" + std::to_string(k);
    programs.push_back({name, kitVertex, {name, effect.BuildFragmentSource(body)}});
  }

  // The stem becomes the program's name and thus its test name.
  for (const FileProgram& p : kFullScreenPasses) {
    const std::string stem = StemOf(p.file);
    programs.push_back({stem, fullscreen, {stem, p.text}});
  }
  // Small frames' variants, whose taps fall between the field's texels.
  for (const auto& [stem, text] : {std::pair{"blur", vex::glsl::blur}, std::pair{"physics", vex::glsl::physics}}) {
    const std::string name = std::string(stem) + "OffGrid";
    programs.push_back({name, fullscreen, {name, vex::OffGridText(text)}});
  }
  // Their forms for thumbnails and small previews: the blur by its kernel, the window near.
  for (int reach : vex::kBlurKernelReaches) {
    const std::string name = "blurKernel" + std::to_string(reach);
    programs.push_back({name, fullscreen, {name, vex::BlurKernelText(vex::glsl::blur, reach)}});
  }
  // Reaches 1 to kNearWindowMaxReach inclusive.
  for (int reach = 1; reach <= vex::kNearWindowMaxReach; ++reach) {
    const std::string name = "physicsNear" + std::to_string(reach);
    programs.push_back({name, fullscreen, {name, vex::NearWindowText(vex::glsl::physics, reach)}});
  }
  // The physics step split by the flow reach: its stencil mark and the step without the window.
  programs.push_back({"physicsMark", fullscreen, {"physicsMark", vex::PhysicsMarkText(vex::glsl::physics)}});
  programs.push_back({"physicsStill", fullscreen, {"physicsStill", vex::PhysicsStillText(vex::glsl::physics)}});
  // The input stabilisation for inputs of the stage's size.
  programs.push_back({"inputStabilizeOnGrid",
                      fullscreen,
                      {"inputStabilizeOnGrid", vex::OnGridStabiliseText(vex::glsl::inputStabilize)}});

  // The disc pass, over the main program's vertex stage: the disc and its stencil mark.
  const ShaderText mainVertex{"mainVertex", vex::MainVertexText()};
  // Both disc programs share mainVertex; false builds the disc and true its stencil mark.
  programs.push_back({"inertiaDisc", mainVertex, {"inertiaDisc", vex::ComposeInertiaDiscProgram(false)}});
  programs.push_back({"inertiaDiscMark", mainVertex, {"inertiaDiscMark", vex::ComposeInertiaDiscProgram(true)}});

  programs.push_back({"debrisComposite", tileQuad, {"debrisComposite", vex::glsl::debrisComposite}});
  // The per-shape programs the materials draw with.
  std::set<std::string> variants;
  // Material rows can share a shape and flags. Additive needs mAdditive at least 0.5, while
  // quantised needs mQuant strictly above 0.5. Shape 2 with mAdditive 1 and mQuant 0 gives
  // "debrisComposite_shape2_additive".
  for (const vex::MaterialEntry& row : vex::kMaterials) {
    const vex::Material& m = row.constants;
    const bool additive = m.mAdditive >= 0.5f, quantised = m.mQuant > 0.5f;
    const std::string name = "debrisComposite_shape" + std::to_string(m.mShape) + (additive ? "_additive" : "") +
                             (quantised ? "_quantised" : "");
    // A repeated name is skipped, so each variant is built once. That keeps parameter names
    // unique, as the test instantiation requires.
    if (!variants.insert(name).second) continue;
    programs.push_back(
        {name,
         tileQuad,
         {name, vex::TiledComposite::TextForShape(vex::glsl::debrisComposite, m.mShape, additive, quantised)}});
  }
  programs.push_back({"debrisCompositeBare", tileQuad, {"debrisCompositeBare", vex::glsl::debrisCompositeBare}});
  return programs;
}

std::vector<std::string> CataloguedProgramFiles() {
  // The stages used verbatim outside kFullScreenPasses; each pass file is appended after them.
  std::vector<std::string> files = {"gl/fullscreen.glsl", "debris/debrisTileQuad.glsl", "debris/debrisComposite.glsl",
                                    "debris/debrisCompositeBare.glsl"};
  for (const FileProgram& p : kFullScreenPasses) files.push_back(p.file);
  return files;
}

}  // namespace vextest
