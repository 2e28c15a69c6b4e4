// The main program of DUDI_Lumenshade exactly as the kit hands it to the compiler.
#include <glad/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "effects/DUDI_Lumenshade.h"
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

}  // namespace
}  // namespace vextest
