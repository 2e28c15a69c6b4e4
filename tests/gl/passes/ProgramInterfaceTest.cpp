// Every framework program links with the full-screen vertex program, declares
// exactly the uniforms the pipeline sets for it, and matches the interface it is
// checked for at load (its block struct's size and offsets, its samplers): a
// mismatch there would fail the plugin's Init rather than a test.
#include <algorithm>
#include <string>

#include "framework/FXPipelineState.h"
#include "framework/PassInterfaces.h"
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
#include "gl/ProgramInterface.h"
#include "tests/gl/passes/PassHarness.h"

namespace vextest {
namespace {

// One program under test: the name that labels its test instance and is passed to the interface
// check, its shader text, the full set of active uniform names it must declare, and an accessor
// for the interface it is bound against.
struct ProgramCase {
  const char* name;
  const char* source;
  std::vector<std::string> uniforms;
  // This accessor is called inside each test, once per compiled variant, so the interface is
  // fetched when the test runs rather than stored in the case.
  const ffglkit::ProgramInterface& (*expected)();
};
// Googletest uses this overload to print the parameter in failure messages and listings, so a
// failing case shows only its name instead of the struct's raw bytes.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class ProgramInterfaceTest : public PassTest, public ::testing::WithParamInterface<ProgramCase> {};

// Both lists are sorted before the comparison, so the order in which GL enumerates uniforms does
// not matter. A missing name fails the test, and so does an extra one. Arrays are listed under
// their first element, as "kernel[0]" for blur shows.
TEST_P(ProgramInterfaceTest, DeclaresExactlyThePipelineUniforms) {
  GLuint program = Program(GetParam().source);
  // A zero program ends this case here, before any query is made on it.
  ASSERT_NE(program, 0u);
  std::vector<std::string> active = ActiveUniforms(program);
  std::vector<std::string> expected = GetParam().uniforms;
  std::sort(active.begin(), active.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(active, expected);
}

TEST_P(ProgramInterfaceTest, MatchesTheInterfaceItIsCheckedForAtLoad) {
  // With the variants' defines too: those of other programs change nothing there.
  const std::string source = GetParam().source;
  // Each program is linked six times: plain, off-grid, with blur kernel texts of 3 and 8, and with
  // near windows of reach 1 and 2. Every transform is applied even to programs it is not meant
  // for, and each result must still bind the same interface.
  for (const std::string& variant : {source, vex::OffGridText(source), vex::BlurKernelText(source, 3),
                                     vex::BlurKernelText(source, 8), vex::NearWindowText(source, 1),
                                     vex::NearWindowText(source, 2)}) {
    GLuint program = Program(variant.c_str());
    ASSERT_NE(program, 0u);
    EXPECT_TRUE(ffglkit::BindInterface(program, GetParam().name, GetParam().expected()));
  }
}

// The physics step split by the flow reach: the stencil mark reads the reach alone,
// the step without the velocity window neither the flow inputs nor their reach.
class PhysicsSplitInterfaceTest : public PassTest {};

// Two texts derived from the physics program. Each must bind its own interface and declare at
// least the listed samplers, though other uniforms may also be active. Neither may declare
// flowTex.
TEST_F(PhysicsSplitInterfaceTest, MarkAndStillVariantsMatchTheirInterfaces) {
  struct Variant {
    const char* name;
    std::string source;
    const ffglkit::ProgramInterface& expected;
    // Samplers that must be among the active uniforms; unlike the parameterised test, this is not
    // the exact set.
    std::vector<std::string> samplers;
  };
  const Variant variants[] = {
      {"physicsMark", vex::PhysicsMarkText(vex::glsl::physics), vex::interfaces::PhysicsMark(), {"flowReachTex"}},
      {"physicsStill",
       vex::PhysicsStillText(vex::glsl::physics),
       vex::interfaces::PhysicsStill(),
       {"fieldTex", "physTex", "physVTex", "spreadTex"}},
  };
  // SCOPED_TRACE tags failures with the variant's name. An ASSERT failure on the mark variant ends
  // the whole test, so the still variant is then not checked.
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    GLuint program = Program(v.source.c_str());
    ASSERT_NE(program, 0u);
    EXPECT_TRUE(ffglkit::BindInterface(program, v.name, v.expected));
    std::vector<std::string> active = ActiveUniforms(program);
    // A sampler the linker optimised away would not be active, so this also checks that the
    // variant really reads it.
    for (const std::string& sampler : v.samplers)
      EXPECT_NE(std::find(active.begin(), active.end(), sampler), active.end()) << sampler;
    // Neither variant reads what the window reads.
    EXPECT_EQ(std::find(active.begin(), active.end(), "flowTex"), active.end());
  }
}

// The last argument names each instance after its case name, so every name must be unique and made
// only of characters valid in a test name; all names here are plain letters.
INSTANTIATE_TEST_SUITE_P(
    FrameworkPrograms, ProgramInterfaceTest,
    ::testing::Values(
        ProgramCase{"maskField",
                    vex::glsl::maskField,
                    {"inputTexture", "maxUV", "inputRect", "gridTexel", "maskMode", "lumaKey"},
                    vex::interfaces::Mask},
        ProgramCase{"blur", vex::glsl::blur, {"src", "dir", "passIndex", "kernel[0]"}, vex::interfaces::Blur},
        ProgramCase{"inputStabilize",
                    vex::glsl::inputStabilize,
                    {"inputTexture", "prevTex", "inputRect", "amin", "warm", "inputOnGrid"},
                    vex::interfaces::InputStabilise},
        ProgramCase{"fieldStabilize",
                    vex::glsl::fieldStabilize,
                    {"curTex", "prevTex", "amin", "warm"},
                    vex::interfaces::FieldSmooth},
        ProgramCase{
            "motion",
            vex::glsl::motion,
            {"inputTexture", "prevTex", "maxUV", "inputRect", "fieldTexel", "gridTexel", "sens", "decay", "warm"},
            vex::interfaces::Motion},
        ProgramCase{"motionHistory",
                    vex::glsl::motionHistory,
                    {"curTex", "prevTex", "histTex", "texel", "threshold", "decay", "warm"},
                    vex::interfaces::History},
        ProgramCase{
            "flowInputs", vex::glsl::flowInputs, {"fieldTex", "physVTex", "margin"}, vex::interfaces::FlowInputs},
        ProgramCase{"physics",
                    vex::glsl::physics,
                    {"fieldTex", "physTex", "physVTex", "flowTex", "flowReachTex", "spreadTex", "fieldTexel",
                     "gridTexel", "stepTime", "warm", "inertia", "flowReach"},
                    vex::interfaces::Physics},
        ProgramCase{"flowReach", vex::glsl::flowReach, {"flowTex", "margin"}, vex::interfaces::FlowReach},
        ProgramCase{"spreadSource", vex::glsl::spreadSource, {"fieldTex", "physTex"}, vex::interfaces::SpreadSource},
        ProgramCase{
            "inertiaLowPass", vex::glsl::inertiaLowPass, {"physTex", "aspectYX"}, vex::interfaces::InertiaLowPass},
        ProgramCase{
            "inertiaReach", vex::glsl::inertiaReach, {"src", "passIndex", "radius"}, vex::interfaces::InertiaReach},
        ProgramCase{"copy", vex::glsl::copy, {"src"}, vex::interfaces::Copy}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vextest
