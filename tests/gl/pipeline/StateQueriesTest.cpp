// What a frame asks GL: the host call's boundary backs the host's state up once and
// inspects the host's input texture, and nothing in the frame reads state back after
// that (on a driver with a threaded front end each such read can wait for the driver
// thread). Compared with the boundary alone, so the figure holds whatever the
// boundary itself needs.
#include <gtest/gtest.h>

#include <cstdio>

#include "gl/ContextIdentity.h"
#include "gl/HostGLState.h"
#include "gl/TextureCheck.h"
#include "tests/gl/pipeline/PipelineHarness.h"
#include "tests/support/GLCallCount.h"

namespace {

using namespace pipetest;

class StateQueriesTest : public PipelineTest {
 protected:
  // The queries of a host call that only inspects its input.
  static int BoundaryQueries(GLuint input) {
    vextest::GLCallCount count;
    {
      const ffglkit::ContextScope context;
      const ffglkit::HostGLState call;
      EXPECT_TRUE(ffglkit::Inspect2DTexture(input));
    }
    return count.queries;
  }
};

// The real look without the probe's hooks, whose own reads would count.
TEST_F(StateQueriesTest, AFrameReadsNoStateBeyondItsBoundary) {
  constexpr int kW = 320;
  constexpr int kH = 180;
  struct Case {
    const char* name;
    float material;  // 0: None, 1: Auto (debris on)
  };
  for (const Case c : {Case{"default look", 0.0f}, Case{"with debris", 1.0f}}) {
    auto fx = Instantiate<vex::DUDI_Lumenshade>(kW, kH);
    ASSERT_TRUE(fx);
    fx->GetParam("Material")->SetValue(c.material);
    vextest::Target& host = HostTarget(kW, kH);
    const GLint vp[4] = {0, 0, kW, kH};
    ffgl::FFGLTextureStruct input = Input(kW, kH, KeyedFigure(kW, kH));
    // The first frames make targets and programs; the steady frame is the one counted.
    for (int frame = 0; frame < 3; ++frame) {
      fx->SetTime(frame / 30.0);
      ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
    }
    fx->SetTime(3 / 30.0);
    int queries = 0, binds = 0;
    {
      vextest::GLCallCount count;
      ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
      queries = count.queries;
      binds = count.binds;
    }
    const int boundary = BoundaryQueries(input.Handle);
    EXPECT_EQ(queries, boundary) << c.name;
    std::printf("%s: %d state queries (the boundary's %d), %d binds\n", c.name, queries, boundary, binds);
    ASSERT_EQ(vextest::CheckHostState(host.fbo, vp), "") << c.name;
    Deinstantiate(fx);
  }
}

}  // namespace
