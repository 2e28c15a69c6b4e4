// The pieces of the main program's composition and their order.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "framework/Composition.h"
#include "framework/FXBase.h"
#include "framework/shaders/pieces/mainUniforms.glsl.h"
#include "framework/shaders/pieces/mainWrapper.glsl.h"
#include "framework/shaders/pieces/safeMath.glsl.h"

namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(RenameEffectMain, RenamesOnlyTheFirstOccurrence) {
  EXPECT_EQ(vex::RenameEffectMain("void main()\n{ }"), "void fxMainVex()\n{ }");
  // A "void main()" in a comment ahead of the real one takes the renaming, and the
  // real main stays (the composed program then has two mains and fails to compile).
  EXPECT_EQ(vex::RenameEffectMain("// void main() is below\nvoid main() {}"),
            "// void fxMainVex() is below\nvoid main() {}");
  // Other spellings are not recognised.
  EXPECT_EQ(vex::RenameEffectMain("void main(void) {}"), "void main(void) {}");
  EXPECT_EQ(vex::RenameEffectMain("void  main() {}"), "void  main() {}");
  EXPECT_EQ(vex::RenameEffectMain("float f() { return 1.0; }"), "float f() { return 1.0; }");
}

TEST(ReplaceInputUV, ReplacesTheNameButNotLongerNamesHoldingIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"vec2 uv = i_uv / maxUV;", "vec2 uv = fxUV / maxUV;"},
      {"i_uv", "fxUV"},
      {"(i_uv.x+i_uv.y)", "(fxUV.x+fxUV.y)"},
      {"// i_uv in a comment", "// fxUV in a comment"},
      // The effect's own names only contain the four characters: they stay.
      {"float my_i_uv_scale = 1.0;", "float my_i_uv_scale = 1.0;"},
      {"vec2 q = i_uv2 + i_uv;", "vec2 q = i_uv2 + fxUV;"},
      {"i_uvi_uv i_uv", "i_uvi_uv fxUV"},
      {"s.i_uv", "s.i_uv"},  // a member, not the kit's input
      {"i_u v", "i_u v"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(vex::ReplaceInputUV(in), out) << in;
}

TEST(ComposeMainCode, AnEffectNameHoldingIUvKeepsItsSpelling) {
  // Its declaration and its uses must stay one name, or the program fails to compile.
  const std::string effect =
      "uniform float i_uvScale;\nvoid main() { fragColor = vec4(i_uv * i_uvScale, 0.0, 1.0); }\n";
  const std::string code = vex::ComposeMainCode(effect, {}, "");
  EXPECT_EQ(Count(code, "i_uvScale"), 2u);
  EXPECT_EQ(Count(code, "fxUVScale"), 0u);
  EXPECT_NE(code.find("vec4(fxUV * i_uvScale"), std::string::npos);
}

TEST(FrameworkHeader, LinesFollowTheSettings) {
  struct Case {
    vex::CompositionSettings settings;
    const char* defines;
  };
  const Case cases[] = {
      {{false, false, false},
       "#define FX_GENERIC_INERTIA 0\n#define FX_MAKE_3D 0\n#define FX_MOTION_REVEAL 0\n#define FX_VOLUME 1\n"},
      {{true, false, false},
       "#define FX_GENERIC_INERTIA 1\n#define FX_MAKE_3D 0\n#define FX_MOTION_REVEAL 0\n#define FX_VOLUME 1\n"},
      {{false, true, false},
       "#define FX_GENERIC_INERTIA 0\n#define FX_MAKE_3D 1\n#define FX_MOTION_REVEAL 0\n#define FX_VOLUME 1\n"},
      {{false, false, true},
       "#define FX_GENERIC_INERTIA 0\n#define FX_MAKE_3D 0\n#define FX_MOTION_REVEAL 1\n#define FX_VOLUME 1\n"},
      {{true, true, true},
       "#define FX_GENERIC_INERTIA 1\n#define FX_MAKE_3D 1\n#define FX_MOTION_REVEAL 1\n#define FX_VOLUME 1\n"},
      {{true, false, false, false},
       "#define FX_GENERIC_INERTIA 1\n#define FX_MAKE_3D 0\n#define FX_MOTION_REVEAL 0\n#define FX_VOLUME 0\n"},
  };
  const std::string declarations =
      "vec2 fxUV;\nvec2 fxUV0;\nuniform sampler2D maskField;\nuniform sampler2D motionField;\n"
      "uniform sampler2D physField;\nuniform sampler2D revealField;\nuniform sampler2D inertiaField;\n"
      "uniform sampler2D inertiaDisc;\n" +
      std::string(vex::glsl::mainUniforms);
  for (const Case& c : cases) {
    EXPECT_EQ(vex::FrameworkHeader(c.settings), c.defines + declarations) << c.defines;
  }
  // The frame values are one block, the same text as the main program's vertex stage
  // declares (two stages' blocks of one name must match member for member).
  EXPECT_NE(vex::FXBase::MainVertexSource().find(vex::glsl::mainUniforms), std::string::npos);
}

TEST(WantsGenericInertia, LooksForBodyVelOrInertia) {
  EXPECT_TRUE(vex::WantsGenericInertia("void main() { fragColor = srcPM(i_uv); }"));
  EXPECT_TRUE(vex::WantsGenericInertia("float k = Inertia * 2.0;"));  // the uniform alone does not count
  EXPECT_FALSE(vex::WantsGenericInertia("vec2 d = inertiaD(uv);"));
  EXPECT_FALSE(vex::WantsGenericInertia("// this look handles inertia itself\n"));
  EXPECT_FALSE(vex::WantsGenericInertia("vec2 v = bodyVel(uv);"));
  EXPECT_FALSE(vex::WantsGenericInertia("vec2 v = bodyVelP(uv);"));
}

TEST(ComposeMainCode, PiecesInOrder) {
  const std::string common = "// COMMON\nfloat commonFn(float x) { return pow(x, 2.0); }\n";
  const std::string effect = "// EFFECT\nvoid main()\n{\n  fragColor = vec4(sqrt(i_uv.x));\n}\n";
  const vex::CompositionSettings settings{true, true, true};
  const std::string code = vex::ComposeMainCode(effect, settings, common);

  const std::string header = vex::FrameworkHeader(settings);
  const std::string safeMath = vex::glsl::safeMath;
  ASSERT_EQ(code.compare(0, header.size(), header), 0) << "header first";
  ASSERT_EQ(code.compare(header.size(), safeMath.size(), safeMath), 0) << "safe-math library second, unrewritten";

  const size_t formulasAt = code.find("shared formulas");
  const size_t commonAt = code.find("// COMMON");
  const size_t effectAt = code.find("// EFFECT");
  const size_t effectMainAt = code.find("void fxMainVex()");
  const size_t wrapperAt = code.rfind("void main()");
  ASSERT_NE(commonAt, std::string::npos);
  ASSERT_NE(effectAt, std::string::npos);
  ASSERT_NE(effectMainAt, std::string::npos);
  ASSERT_NE(wrapperAt, std::string::npos);
  ASSERT_NE(formulasAt, std::string::npos);
  EXPECT_LE(header.size() + safeMath.size(), formulasAt);
  EXPECT_LT(formulasAt, commonAt);
  EXPECT_LT(commonAt, effectAt);
  EXPECT_LT(effectAt, effectMainAt);
  EXPECT_LT(effectMainAt, wrapperAt);
  EXPECT_EQ(Count(code, "void main()"), 1u) << "only the wrapper's main keeps the name";

  // The library, the effect and the wrapper are rewritten; the effect's i_uv is
  // replaced but the wrapper keeps reading the real varying.
  EXPECT_NE(code.find("return fxPow(x, 2.0);"), std::string::npos);
  EXPECT_NE(code.find("fragColor = vec4(fxSqrt(fxUV.x));"), std::string::npos);
  const std::string wrapperPart = code.substr(wrapperAt);
  EXPECT_NE(wrapperPart.find("i_uv / maxUV"), std::string::npos);
  EXPECT_NE(wrapperPart.find("fxSmoothstep(0.0015"), std::string::npos);
  EXPECT_NE(wrapperPart.find("texelFetch(inertiaDisc, texel, 0)"), std::string::npos);
  // The shared formulas are rewritten like the wrapper they serve.
  EXPECT_NE(code.substr(formulasAt, commonAt - formulasAt).find("fxSqrt(float(k)"), std::string::npos);
  EXPECT_NE(wrapperPart.find("fxMainVex();"), std::string::npos);
}

// The disc pass computes what the main program reads as its disc, so it is
// composed like it: the frame values' block, the safe-math library unrewritten, then
// the shared formulas and the disc rewritten; the mark variant by its define only.
TEST(ComposeInertiaDiscProgram, ComposedLikeTheMainProgram) {
  for (bool mark : {false, true}) {
    SCOPED_TRACE(mark ? "mark" : "disc");
    const std::string code = vex::ComposeInertiaDiscProgram(mark);
    EXPECT_EQ(code.rfind("#version 410 core\n", 0), 0u);
    EXPECT_EQ(code.find("#define FX_INERTIA_DISC_MARK 1\n") != std::string::npos, mark);
    const size_t block = code.find(vex::glsl::mainUniforms);
    const size_t safeMath = code.find(vex::glsl::safeMath);
    const size_t formulas = code.find("shared formulas");
    const size_t disc = code.find("vec2 fxInertiaDiscAt(vec2 p)");
    ASSERT_NE(block, std::string::npos);
    ASSERT_NE(safeMath, std::string::npos);
    ASSERT_NE(formulas, std::string::npos);
    ASSERT_NE(disc, std::string::npos);
    EXPECT_LT(block, safeMath);
    EXPECT_LT(safeMath, formulas);
    EXPECT_LT(formulas, disc);
    EXPECT_NE(code.find("fxSqrt(float(k)", formulas), std::string::npos);
    EXPECT_EQ(Count(code, "void main()"), 1u);
  }
  EXPECT_EQ(vex::MainVertexText(), vex::FXBase::MainVertexSource());
}

TEST(ComposeMainCode, SafeMathLibraryKeepsTheBuiltIns) {
  const std::string code = vex::ComposeMainCode("void main() {}\n", {}, "");
  const std::string safeMath = vex::glsl::safeMath;
  const size_t at = code.find(safeMath);
  ASSERT_NE(at, std::string::npos);
  // Would recurse forever (or fail to compile) if the library had been rewritten.
  EXPECT_NE(safeMath.find("return pow(max(x, 1e-30), y);"), std::string::npos);
  EXPECT_NE(safeMath.find("return sqrt(max(x, 0.0));"), std::string::npos);
}

TEST(ComposeMainCode, PiecesStartOnTheirOwnLine) {
  // A library ending in a line comment without a line break must not comment out
  // the effect's first line.
  const std::string code = vex::ComposeMainCode("float first = 1.0;\nvoid main() {}\n", {}, "// tail");
  EXPECT_NE(code.find("// tail\nfloat first = 1.0;"), std::string::npos);
}

TEST(ComposeMainCode, DefaultOverloadUsesTheCommonLibrary) {
  const std::string withDefault = vex::ComposeMainCode("void main() {}\n", {});
  const std::string withEmpty = vex::ComposeMainCode("void main() {}\n", {}, "");
  EXPECT_GE(withDefault.size(), withEmpty.size());
  EXPECT_EQ(Count(withDefault, "void main()"), 1u);
  EXPECT_EQ(Count(withDefault, "void fxMainVex()"), 1u);
}

}  // namespace
