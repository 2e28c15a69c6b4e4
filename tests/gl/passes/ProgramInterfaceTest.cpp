// Every framework program links with the full-screen vertex program and declares
// exactly the uniforms the pipeline sets for it: the kit ignores a name a program
// does not use, so a misspelt uniform would silently leave a pass at 0.
#include <algorithm>

#include "framework/shaders/blur.glsl.h"
#include "framework/shaders/copy.glsl.h"
#include "framework/shaders/fieldStabilize.glsl.h"
#include "framework/shaders/flowInputs.glsl.h"
#include "framework/shaders/inertiaLowPass.glsl.h"
#include "framework/shaders/inertiaReach.glsl.h"
#include "framework/shaders/inputStabilize.glsl.h"
#include "framework/shaders/maskField.glsl.h"
#include "framework/shaders/motion.glsl.h"
#include "framework/shaders/motionHistory.glsl.h"
#include "framework/shaders/physics.glsl.h"
#include "tests/gl/passes/PassHarness.h"

namespace vextest {
namespace {

struct ProgramCase {
  const char* name;
  const char* source;
  std::vector<std::string> uniforms;
};
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class ProgramInterfaceTest : public PassTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ProgramInterfaceTest, DeclaresExactlyThePipelineUniforms) {
  GLuint program = Program(GetParam().source);
  ASSERT_NE(program, 0u);
  std::vector<std::string> active = ActiveUniforms(program);
  std::vector<std::string> expected = GetParam().uniforms;
  std::sort(active.begin(), active.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(active, expected);
}

INSTANTIATE_TEST_SUITE_P(
    FrameworkPrograms, ProgramInterfaceTest,
    ::testing::Values(
        ProgramCase{"maskField",
                    vex::glsl::maskField,
                    {"inputTexture", "maxUV", "inputRect", "gridTexel", "maskMode", "lumaKey"}},
        ProgramCase{"blur", vex::glsl::blur, {"src", "dir", "passIndex"}},
        ProgramCase{"inputStabilize",
                    vex::glsl::inputStabilize,
                    {"inputTexture", "prevTex", "inputRect", "amin", "warm", "inputOnGrid"}},
        ProgramCase{"fieldStabilize", vex::glsl::fieldStabilize, {"curTex", "prevTex", "amin", "warm"}},
        ProgramCase{"motion",
                    vex::glsl::motion,
                    {"inputTexture", "prevTex", "maxUV", "inputRect", "fieldTexel", "gridTexel", "sens", "decay", "warm"}},
        ProgramCase{"motionHistory",
                    vex::glsl::motionHistory,
                    {"curTex", "prevTex", "histTex", "texel", "thr", "decay", "warm"}},
        ProgramCase{"flowInputs", vex::glsl::flowInputs, {"fieldTex", "physVTex", "margin"}},
        ProgramCase{"physics",
                    vex::glsl::physics,
                    {"fieldTex", "physTex", "physVTex", "flowTex", "fieldTexel", "gridTexel", "dt", "warm", "inertia"}},
        ProgramCase{"inertiaLowPass", vex::glsl::inertiaLowPass, {"physTex", "aspYX"}},
        ProgramCase{"inertiaReach", vex::glsl::inertiaReach, {"src", "passIndex", "radius"}},
        ProgramCase{"copy", vex::glsl::copy, {"src"}}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vextest
