// Composed main programs, with the real common library and look, as the kit builds
// them: they must compile and link as GLSL 4.10 with every combination of defines.
#include <gtest/gtest.h>

#include <string>

#include "effects/DUDI_Lumenshade.h"
#include "framework/FXBase.h"
#include "tests/support/GLTestContext.h"

namespace {

vex::EffectSetup SetupWithStudio(bool studio3D) {
  vex::EffectSetup setup;
  setup.studio3D = studio3D;
  return setup;
}


class ComposedProgramGL : public vextest::GLTest {
 protected:
  static void ExpectLinks(const vex::FXBase& fx) {
    std::string log;
    const GLuint program = vextest::LinkProgram(fx.GetVertexSource(), fx.BuildFragmentSource(), &log);
    EXPECT_NE(program, 0u) << log;
    if (program) glDeleteProgram(program);
  }
};

TEST_F(ComposedProgramGL, LumenshadeLinks) {
  const vex::DUDI_Lumenshade fx;
  ExpectLinks(fx);
}

// An effect that switches every optional block off: its own Motion_Sens (no reveal),
// no Studio_3D, and a text that handles inertia itself (no generic inertia). The
// wrapper must not refer to the parameters that are then missing.
class BareEffect : public vex::FXBase {
 public:
  explicit BareEffect(int make3D) {
    AddRange("Motion_Sens", 0.5f, 0.0f, 1.0f);
    SetupEffect(
        "// follows inertia by itself\n"
        "void main()\n{\n    vec2 uv = i_uv / maxUV - inertiaD(i_uv / maxUV) * Inertia;\n"
        "    fragColor = srcPM(uv) * pow(Motion_Sens, 2.0);\n}\n",
        SetupWithStudio(make3D != 0));
  }
};

TEST_F(ComposedProgramGL, EveryOptionalBlockOffLinks) {
  const BareEffect bare(0);
  ASSERT_FALSE(bare.genericInertia());
  ASSERT_FALSE(bare.motionReveal());
  ASSERT_FALSE(bare.make3D());
  ExpectLinks(bare);
  ExpectLinks(BareEffect(1));
}

TEST_F(ComposedProgramGL, TwoMainsFailToLink) {
  // A "void main()" in a comment takes the renaming, so the real one clashes with
  // the wrapper's: the failure surfaces at compilation, as it should.
  class TwoMains : public vex::FXBase {
   public:
    TwoMains() { SetupEffect("// void main() below\nvoid main() { fragColor = vec4(1.0); }\n", SetupWithStudio(true)); }
  };
  const TwoMains fx;
  std::string log;
  const GLuint program = vextest::LinkProgram(fx.GetVertexSource(), fx.BuildFragmentSource(), &log);
  EXPECT_EQ(program, 0u);
  if (program) glDeleteProgram(program);
}

}  // namespace
