// The main program of DUDI_Lumenshade exactly as the kit hands it to the compiler.
#include <glad/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "effects/DUDI_Lumenshade.h"
#include "framework/MainPassUnits.h"
#include "gl/Shader.h"
#include "tests/support/GLTestContext.h"

namespace vextest {
namespace {

using MainProgramTest = GLTest;

TEST_F(MainProgramTest, CompilesAndLinksWithEveryParameterDeclared) {
  vex::DUDI_Lumenshade effect;
  const std::string fragment = effect.BuildFragmentSource();
  ASSERT_EQ(effect.GetParams().size(), 21u);
  // The look's text names neither the body's velocity nor the spring, so the whole
  // look rides the body through the framework's displacement.
  EXPECT_TRUE(effect.genericInertia());
  EXPECT_TRUE(effect.make3D());
  EXPECT_TRUE(effect.motionReveal());
  for (const auto& p : effect.GetParams())
    EXPECT_NE(fragment.find("uniform float " + p->GetName() + ";\n"), std::string::npos) << p->GetName();

  std::string log;
  const GLuint program = LinkProgram(effect.GetVertexSource(), fragment, &log);
  ASSERT_NE(program, 0u) << "the main program does not build:\n" << log;
  // Every parameter the look reads is live in the linked program.
  for (const char* name : {"Mode", "Hue", "Density", "Glow", "Volume_3D", "Mix", "Scope", "Mask_Source",
                           "Luma_Key", "Inertia", "Studio_3D", "Motion_Mode", "Motion"})
    EXPECT_GE(glGetUniformLocation(program, name), 0) << name;
  glDeleteProgram(program);
}

// The framework's samplers are declared once each, from the unit table, and the kit's
// link-time check points each one the program uses at its unit, in the full program
// and in the lean one.
TEST_F(MainProgramTest, EveryFrameworkSamplerIsDeclaredOnceAndReadsItsTableUnit) {
  vex::DUDI_Lumenshade effect;
  for (const std::string& body :
       {effect.GetFragmentShaderBody(), effect.GetLeanFragmentShaderBody(1), effect.GetLeanFragmentShaderBody(2)}) {
    ASSERT_FALSE(body.empty());
    const std::string fragment = effect.BuildFragmentSource(body);
    for (const vex::MainSamplerUnit& u : vex::kMainSamplerUnits) {
      const std::string declaration = std::string("uniform sampler2D ") + u.sampler + ";";
      const size_t first = fragment.find(declaration);
      ASSERT_NE(first, std::string::npos) << u.sampler;
      EXPECT_EQ(fragment.find(declaration, first + 1), std::string::npos) << u.sampler << " is declared twice";
    }
    ffglkit::Shader program;
    ASSERT_TRUE(program.Compile("main", effect.GetVertexSource(), fragment, effect.MainProgramInterface()));
    int used = 0;
    for (const vex::MainSamplerUnit& u : vex::kMainSamplerUnits) {
      const GLint location = glGetUniformLocation(program.GetGLID(), u.sampler);
      if (location < 0) continue;
      GLint unit = -1;
      glGetUniformiv(program.GetGLID(), location, &unit);
      EXPECT_EQ(unit, u.unit) << u.sampler;
      ++used;
    }
    EXPECT_GE(used, 4) << "the look reads the input, the mask, the physics and the inertia fields";
    program.FreeGLResources();
  }
}

}  // namespace
}  // namespace vextest
