// The frame plan without a GL context: which passes a frame runs, at which sizes,
// with which uniforms, along which route, and what it leaves for the next frame
// (warm-ups, stage switches, clock).
#include <gtest/gtest.h>

#include <cmath>

#include "framework/FramePlan.h"

namespace {

using vex::FramePlan;
using vex::FrameRequest;
using vex::FrameResources;
using vex::FrameSize;
using vex::OutputRoute;
using vex::ResourceState;

// A 64x36 frame of a Lumenshade-like instance with every parameter at its default.
FrameRequest DefaultRequest() {
  FrameRequest r;
  r.values = vex::FrameworkParams::Defaults(vex::EffectSetup{});
  r.traits.motionReveal = true;
  r.traits.motionPass = true;
  r.traits.genericInertia = true;
  r.traits.autoMaterial = 6;
  r.hostSize = {64, 36};
  r.frameViewport[2] = 64;
  r.frameViewport[3] = 36;
  r.input = {64, 36, 64, 36};
  return r;
}

// Every resource the shape asks for was there already; none was new.
FrameResources AllReady() {
  FrameResources res;
  for (ResourceState* s : {&res.fieldSet, &res.stabilisation, &res.history, &res.inertia, &res.inertiaDisc,
                           &res.debris, &res.scaled})
    *s = ResourceState::kKept;
  return res;
}

// The frame after `plan`: same request, with what the plan left behind.
void Carry(FrameRequest& request, const FramePlan& plan) {
  request.clock = plan.clock;
  request.memory = plan.memory;
}

TEST(FramePlanTest, ADefaultFrameRunsTheAnalysisAndDrawsStraightToTheHost) {
  const FrameRequest request = DefaultRequest();
  const FramePlan plan = vex::PlanFrame(request, AllReady());
  EXPECT_EQ(plan.shape.field, (FrameSize{64, 36}));  // a small frame: one texel per pixel
  EXPECT_EQ(plan.shape.lookField, (FrameSize{480, 270}));
  EXPECT_EQ(plan.shape.render, (FrameSize{64, 36}));
  EXPECT_TRUE(plan.stabilise.run);  // Person scope with Edge_Smooth
  EXPECT_EQ(plan.source, vex::FrameSource::kStabilised);
  EXPECT_FALSE(plan.history.run);   // No Motion
  EXPECT_TRUE(plan.fields.run);
  EXPECT_TRUE(plan.motion.run);
  EXPECT_TRUE(plan.physics.run);
  EXPECT_FALSE(plan.physics.lowPass);
  EXPECT_EQ(plan.route, OutputRoute::kDirect);  // Material None, full scale
  EXPECT_TRUE(plan.main.run);
  EXPECT_FALSE(plan.main.offscreen);
  EXPECT_EQ(plan.main.target, (FrameSize{64, 36}));
  EXPECT_FALSE(plan.debris.run);
  EXPECT_EQ(plan.main.uniforms.fxInertiaPre, 0.0f);
  EXPECT_EQ(plan.fields.texel[0], 1.0f / 480.0f);
  EXPECT_EQ(plan.fields.texel[1], 1.0f / 270.0f);
  EXPECT_EQ(plan.fields.mask.gridTexel[0], 1.0f / 64.0f);
  EXPECT_EQ(plan.fields.mask.gridTexel[1], 1.0f / 36.0f);
}

TEST(FramePlanTest, TheDeclaredMotionSensDefaultReachesBothMotionPasses) {
  FrameRequest request = DefaultRequest();
  request.values.motionMode = 1.0f;
  const FramePlan plan = vex::PlanFrame(request, AllReady());
  ASSERT_TRUE(plan.history.run);
  ASSERT_TRUE(plan.motion.run);
  EXPECT_FLOAT_EQ(plan.motion.uniforms.sens, 0.6f);
  EXPECT_FLOAT_EQ(plan.history.uniforms.threshold, 0.14f - 0.11f * 0.6f);
  EXPECT_FLOAT_EQ(plan.motion.uniforms.decay, vex::PerSixtieth(0.92f, 1.0f / 60.0f));
  EXPECT_FLOAT_EQ(plan.history.uniforms.decay, plan.motion.uniforms.decay);
}

TEST(FramePlanTest, StagesFollowScopeSmoothingAndMotion) {
  struct Case {
    const char* what;
    float scope, edgeSmooth, motionMode, motion, maskSource;
    bool stabilise, history;
    float maskMode;
  };
  const Case cases[] = {
      {"person, smoothing", 1, 0.8f, 0, 1, 0, true, false, 0},
      {"person, no smoothing", 1, 0.0f, 0, 1, 0, false, false, 0},
      {"full frame overrides the key", 0, 0.8f, 0, 1, 1, false, false, 2},
      {"reveal needs the stage", 0, 0.0f, 1, 1, 1, true, true, 2},
      {"reveal with Motion at 0 is off", 1, 0.0f, 1, 0, 0, false, false, 0},
      {"luma key", 1, 0.5f, 0, 1, 1, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRequest request = DefaultRequest();
    request.values.scope = c.scope;
    request.values.edgeSmooth = c.edgeSmooth;
    request.values.motionMode = c.motionMode;
    request.values.motion = c.motion;
    request.values.maskSource = c.maskSource;
    const FramePlan plan = vex::PlanFrame(request, AllReady());
    EXPECT_EQ(plan.stabilise.run, c.stabilise);
    EXPECT_EQ(plan.history.run, c.history);
    EXPECT_EQ(plan.memory.stabilisationActive, c.stabilise);
    EXPECT_EQ(plan.source, c.stabilise ? vex::FrameSource::kStabilised : vex::FrameSource::kInput);
    EXPECT_EQ(plan.fields.mask.maskMode, c.maskMode);
    if (c.edgeSmooth > 0.001f) {
      EXPECT_LT(plan.fields.smooth.amin, 1.0f);
    } else {
      EXPECT_EQ(plan.fields.smooth.amin, 1.0f);  // no smoothing: the field takes each frame as it comes
    }
  }
}

TEST(FramePlanTest, RoutesFallBackWhenTheirTargetsCannotBeHad) {
  struct Case {
    const char* what;
    int material;
    float debris, renderScale;  // Render_Scale option: 1 Full, 3 50%
    bool debrisReady, scaledReady;
    OutputRoute route;
    FrameSize target;
  };
  const Case cases[] = {
      {"debris", 2, 1.0f, 1, true, true, OutputRoute::kDebris, {64, 36}},
      {"debris at half scale", 2, 1.0f, 3, true, true, OutputRoute::kDebris, {32, 18}},
      {"debris amount zero", 2, 0.0f, 3, true, true, OutputRoute::kScaled, {32, 18}},
      {"debris failed, scaled", 2, 1.0f, 3, false, true, OutputRoute::kScaled, {32, 18}},
      {"debris failed, full scale", 2, 1.0f, 1, false, true, OutputRoute::kDirect, {64, 36}},
      {"scaled target failed", 0, 1.0f, 3, true, false, OutputRoute::kDirect, {64, 36}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRequest request = DefaultRequest();
    request.values.material = c.material;
    request.values.debris = c.debris;
    request.values.renderScale = c.renderScale;
    FrameResources res = AllReady();
    res.debris = c.debrisReady ? ResourceState::kKept : ResourceState::kFailed;
    res.scaled = c.scaledReady ? ResourceState::kKept : ResourceState::kFailed;
    const FramePlan plan = vex::PlanFrame(request, res);
    EXPECT_EQ(plan.route, c.route);
    EXPECT_EQ(plan.main.target, c.target);
    EXPECT_EQ(plan.main.offscreen, c.route != OutputRoute::kDirect);
    // The main program's resolution is the size it draws at.
    EXPECT_EQ(plan.main.uniforms.resolution[0], static_cast<float>(c.target.width));
    EXPECT_EQ(plan.main.uniforms.resolution[1], static_cast<float>(c.target.height));
    EXPECT_EQ(plan.debris.run, c.route == OutputRoute::kDebris);
    if (plan.debris.run) {
      EXPECT_EQ(plan.debris.material, c.material);
      EXPECT_EQ(plan.debris.autoMaterial, 6);
      EXPECT_EQ(plan.debris.stepTime, plan.physics.uniforms.stepTime);
    }
  }
}

// Two cold frames after every new history, then warm; the motion history also
// waits for the stabilisation it compares.
TEST(FramePlanTest, WarmUpsStartColdAndCountDownFrameByFrame) {
  FrameRequest request = DefaultRequest();
  request.values.motionMode = 1.0f;
  FrameResources first = AllReady();
  first.fieldSet = ResourceState::kMade;
  first.stabilisation = ResourceState::kMade;
  first.history = ResourceState::kMade;
  const float expected[][5] = {
      // stabilise, history, field, motion, physics
      {0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0},
      {1, 1, 1, 1, 1},
      {1, 1, 1, 1, 1},
  };
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    const FramePlan plan = vex::PlanFrame(request, frame == 0 ? first : AllReady());
    EXPECT_EQ(plan.stabilise.uniforms.warm, expected[frame][0]);
    EXPECT_EQ(plan.history.uniforms.warm, expected[frame][1]);
    EXPECT_EQ(plan.fields.smooth.warm, expected[frame][2]);
    EXPECT_EQ(plan.motion.uniforms.warm, expected[frame][3]);
    EXPECT_EQ(plan.physics.uniforms.warm, expected[frame][4]);
    Carry(request, plan);
  }

  // Switching the reveal on later restarts only the history, which then waits two frames.
  request.values.motionMode = 0.0f;
  Carry(request, vex::PlanFrame(request, AllReady()));
  request.values.motionMode = 1.0f;
  for (float warm : {0.0f, 0.0f, 1.0f}) {
    const FramePlan plan = vex::PlanFrame(request, AllReady());
    EXPECT_EQ(plan.history.uniforms.warm, warm);
    EXPECT_EQ(plan.stabilise.uniforms.warm, 1.0f);
    Carry(request, plan);
  }
}

TEST(FramePlanTest, AStabilisationPairThatCannotBeMadeSkipsTheStageAndStartsItColdLater) {
  FrameRequest request = DefaultRequest();
  request.memory.warmups.stabilise = vex::Warmup::Done();
  request.memory.stabilisationActive = true;
  FrameResources failed = AllReady();
  failed.stabilisation = ResourceState::kFailed;
  failed.history = ResourceState::kAbsent;
  const FramePlan skipped = vex::PlanFrame(request, failed);
  EXPECT_FALSE(skipped.stabilise.run);
  EXPECT_EQ(skipped.stabilise.size, FrameSize{});
  EXPECT_EQ(skipped.source, vex::FrameSource::kInput);
  EXPECT_TRUE(skipped.memory.stabilisationActive);
  EXPECT_EQ(skipped.memory.warmups.stabilise.remaining(), vex::Warmup::kFrames);

  Carry(request, skipped);
  const FramePlan next = vex::PlanFrame(request, AllReady());
  EXPECT_TRUE(next.stabilise.run);
  EXPECT_EQ(next.stabilise.uniforms.warm, 0.0f);
  EXPECT_EQ(next.stabilise.size, (FrameSize{64, 36}));
}

TEST(FramePlanTest, ANewFieldSetRestartsTheStepTimeAndTheBeatClockCountsBars) {
  FrameRequest request = DefaultRequest();
  request.clock.SetHostTime(1.0);
  Carry(request, vex::PlanFrame(request, AllReady()));
  request.clock.SetHostTime(1.05);
  request.clock.SetBeat(120.0f, 0.9f);
  const FramePlan steady = vex::PlanFrame(request, AllReady());
  EXPECT_NEAR(steady.physics.uniforms.stepTime, 0.05f, 1e-6f);
  EXPECT_NEAR(steady.main.uniforms.beatClock, 0.9f, 1e-6f);

  FrameResources created = AllReady();
  created.fieldSet = ResourceState::kMade;
  const FramePlan fresh = vex::PlanFrame(request, created);
  EXPECT_FLOAT_EQ(fresh.physics.uniforms.stepTime, 1.0f / 60.0f);

  // The smoothing runs on the step time the previous frame left, the physics on this one's.
  Carry(request, steady);
  request.clock.SetHostTime(1.06);
  request.clock.SetBeat(120.0f, 0.1f);  // wrapped into the next bar
  const FramePlan next = vex::PlanFrame(request, AllReady());
  EXPECT_NEAR(next.stabilise.uniforms.amin, 1.0f - vex::PerSixtieth(0.9f * 0.8f, steady.physics.uniforms.stepTime),
              1e-6f);
  EXPECT_NEAR(next.physics.uniforms.stepTime, 0.01f, 1e-6f);
  EXPECT_NEAR(next.main.uniforms.beatClock, 1.1f, 1e-6f);
}

// Large renders low-pass the displacement once per field texel, and so does a
// smaller render whose disc pass could not be had: the main program then reads the
// low-passed disc (fxInertiaPre 1) instead of the pass's.
TEST(FramePlanTest, LargeRendersLowPassTheInertiaOnce) {
  struct Case {
    const char* what;
    int w, h;
    bool generic;
    float inertia;
    bool targetReady, lowPass;
    ResourceState disc = ResourceState::kKept;
  };
  const Case cases[] = {
      {"large", 2560, 1600, true, 1.0f, true, true},
      {"small", 1920, 1080, true, 1.0f, true, false},
      {"inertia off", 2560, 1600, true, 0.0f, true, false},
      {"effect handles inertia", 2560, 1600, false, 1.0f, true, false},
      {"no target", 2560, 1600, true, 1.0f, false, false},
      {"small without its disc pass", 1920, 1080, true, 1.0f, true, true, ResourceState::kFailed},
      {"small without either", 1920, 1080, true, 1.0f, false, false, ResourceState::kFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRequest request = DefaultRequest();
    request.frameViewport[2] = c.w;
    request.frameViewport[3] = c.h;
    request.values.renderScale = 1.0f;  // Full
    request.values.inertia = c.inertia;
    request.traits.genericInertia = c.generic;
    FrameResources res = AllReady();
    res.inertia = c.targetReady ? ResourceState::kKept : ResourceState::kAbsent;
    res.inertiaDisc = c.disc;
    const FramePlan plan = vex::PlanFrame(request, res);
    EXPECT_EQ(plan.physics.lowPass, c.lowPass);
    if (c.lowPass) {
      EXPECT_FLOAT_EQ(plan.physics.inertiaLowPass.aspectYX, static_cast<float>(c.h) / static_cast<float>(c.w));
    }
    // Only a program with the generic inertia reads fxInertiaPre; -1 marks it unused.
    const bool discPass = c.generic && c.inertia > 0.0f && c.w * c.h <= 4000000 && vex::Usable(c.disc);
    EXPECT_EQ(plan.disc.run, discPass);
    EXPECT_EQ(plan.main.uniforms.fxInertiaPre, c.generic ? (discPass ? 0.0f : 1.0f) : -1.0f);
    EXPECT_EQ(plan.main.uniforms.fxInertiaDisc, discPass ? 1.0f : 0.0f);
    EXPECT_EQ(plan.main.bindInertia, c.generic && !discPass);
    EXPECT_EQ(plan.main.bindInertiaDisc, discPass);
  }
}

// The disc pass draws the inertia disc of every pixel of renders up to 4,000,000
// pixels; the inertia reach that lets it skip the disc where it fades to nothing
// runs only where that pays, not on thumbnails (nor where inertia is off), and only
// for the disc pass, which is the one that reads it.
TEST(FramePlanTest, TheInertiaReachRunsBetweenThumbnailsAndLargeRenders) {
  struct Case {
    const char* what;
    int w, h;
    float renderScale;  // the option: 1 Full, 3 Half
    float inertia;
    bool disc, reach;
    ResourceState discState = ResourceState::kKept;
  };
  const Case cases[] = {
      {"640x360", 640, 360, 1.0f, 1.0f, true, true},
      {"1920x1080", 1920, 1080, 1.0f, 1.0f, true, true},
      {"768x576", 768, 576, 1.0f, 1.0f, true, true},
      {"480x480", 480, 480, 1.0f, 1.0f, true, true},
      {"576x768, a portrait frame whose reach still pays", 576, 768, 1.0f, 1.0f, true, true},
      {"360x640 portrait: the reach would skip too little", 360, 640, 1.0f, 1.0f, true, false},
      {"1080x1920 portrait", 1080, 1920, 1.0f, 1.0f, true, false},
      {"100x100: cells too large for the frame", 100, 100, 1.0f, 1.0f, true, false},
      {"64x64 thumbnail", 64, 64, 1.0f, 1.0f, true, false},
      {"99x100", 99, 100, 1.0f, 1.0f, true, false},
      {"160x120 rendered at half scale", 160, 120, 3.0f, 1.0f, true, false},
      {"inertia off", 640, 360, 1.0f, 0.0f, false, false},
      {"large render", 2560, 1600, 1.0f, 1.0f, false, false},
      {"640x360 without its disc pass", 640, 360, 1.0f, 1.0f, false, false, ResourceState::kFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRequest request = DefaultRequest();
    request.hostSize = {c.w, c.h};
    request.frameViewport[2] = c.w;
    request.frameViewport[3] = c.h;
    request.values.renderScale = c.renderScale;
    request.values.inertia = c.inertia;
    FrameResources res = AllReady();
    res.inertiaReach = ResourceState::kKept;
    res.inertiaDisc = c.discState;
    const FramePlan plan = vex::PlanFrame(request, res);
    EXPECT_EQ(plan.shape.inertiaReachWanted, c.reach || c.discState == ResourceState::kFailed);
    EXPECT_EQ(plan.shape.inertiaReachWanted,
              c.inertia > 0.0f && !vex::IsLargeRender(plan.shape.render) && !vex::IsThumbnailRender(plan.shape.render) &&
                  vex::InertiaReachPays(plan.shape.field, static_cast<double>(c.h) / c.w));
    EXPECT_EQ(plan.reach.run, c.reach);
    EXPECT_EQ(plan.disc.run, c.disc);
    EXPECT_EQ(plan.disc.mark, c.reach);
    if (c.disc) {
      EXPECT_EQ(plan.disc.target, plan.main.target);
    }
    EXPECT_EQ(plan.main.uniforms.fxInertiaReach, c.reach ? 1.0f : 0.0f);
  }
}

// The physics window is skipped by the flow reach on every field, on the grid or
// coarser than the look's unit, thumbnails too, once the reach's program and cells
// exist; without them the window runs everywhere and the step is told so.
TEST(FramePlanTest, TheFlowReachRunsOnEveryFieldOnceItsCellsExist) {
  struct Case {
    const char* what;
    int w, h;
    ResourceState reachState;
    bool run;
  };
  const Case cases[] = {
      {"640x360", 640, 360, ResourceState::kKept, true},
      {"1920x1080", 1920, 1080, ResourceState::kMade, true},
      {"360x640 portrait", 360, 640, ResourceState::kKept, true},
      {"320x180, a field coarser than the look's unit", 320, 180, ResourceState::kKept, true},
      {"64x64 thumbnail", 64, 64, ResourceState::kKept, true},
      {"640x360 whose reach could not be made", 640, 360, ResourceState::kFailed, false},
      {"64x64 whose reach could not be made", 64, 64, ResourceState::kFailed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRequest request = DefaultRequest();
    request.hostSize = {c.w, c.h};
    request.frameViewport[2] = c.w;
    request.frameViewport[3] = c.h;
    FrameResources res = AllReady();
    res.flowReach = c.reachState;
    const FramePlan plan = vex::PlanFrame(request, res);
    EXPECT_EQ(plan.physics.flowReach, c.run);
    EXPECT_EQ(plan.physics.uniforms.flowReach, c.run ? 1.0f : 0.0f);
  }
}

// Fields coarser than the look's unit: the blur by its kernel where one holds the
// taps (with each pass's weights along its own axis), the physics window near where
// it lies within one or two texels; neither on the look's own grid.
TEST(FramePlanTest, ThumbnailsAndSmallPreviewsBlurByTheirKernelAndReadTheWindowNear) {
  struct Case {
    const char* what;
    int w, h;
    bool onGrid;
    int blurKernel;
    int nearWindow;
  };
  const Case cases[] = {
      {"16x16", 16, 16, false, 3, 1},
      {"64x64 thumbnail", 64, 64, false, 3, 1},
      {"64x36", 64, 36, false, 3, 1},
      {"36x64 portrait", 36, 64, false, 3, 1},
      {"128x72", 128, 72, false, 8, 1},
      {"158x89: the window's last tap under 0.99 of a texel", 158, 89, false, 8, 1},
      {"160x90: the window's last tap a texel out", 160, 90, false, 8, 2},
      {"182x102", 182, 102, false, 8, 2},
      {"200x112: the wide blur beyond the kernel", 200, 112, false, 0, 2},
      {"316x178: the window's last tap under 1.98 texels", 316, 178, false, 0, 2},
      {"320x180: the window's last tap two texels out", 320, 180, false, 0, 0},
      {"480x270, the look's own grid", 480, 270, true, 0, 0},
      {"1920x1080", 1920, 1080, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRequest request = DefaultRequest();
    request.hostSize = {c.w, c.h};
    request.frameViewport[2] = c.w;
    request.frameViewport[3] = c.h;
    request.input = {static_cast<uint32_t>(c.w), static_cast<uint32_t>(c.h), static_cast<uint32_t>(c.w),
                     static_cast<uint32_t>(c.h)};
    const FramePlan plan = vex::PlanFrame(request, AllReady());
    EXPECT_EQ(plan.fields.onGrid, c.onGrid);
    EXPECT_EQ(plan.fields.blurKernel, c.blurKernel);
    EXPECT_EQ(plan.physics.nearWindow, c.nearWindow);
    // Each pass carries the kernel along its own axis: the look's unit over the field's texel.
    for (int pass = 0; pass < 2; ++pass) {
      const int side = pass == 0 ? c.w : c.h;
      const vex::BlurKernel expected = c.blurKernel > 0
                                           ? vex::BlurKernelFor(static_cast<double>(plan.fields.texel[pass]) * side)
                                           : vex::BlurKernel{};
      for (int m = 0; m < 2 * vex::kBlurKernelMaxReach + 1; ++m)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(plan.fields.blur[pass].kernel[m][k], expected.weights[m][k]) << pass;
    }
  }
}

// Drawn straight to the host, the main program's resolution is the instance's size,
// as the kit gives it to every program, even when the host's viewport of the frame
// is another; offscreen it is the render's. The other frame values come from the
// fields' plan.
TEST(FramePlanTest, TheMainFrameValuesComeFromTheInstanceAndTheFields) {
  FrameRequest request = DefaultRequest();
  request.hostSize = {64, 36};
  request.frameViewport[0] = 8;
  request.frameViewport[2] = 48;
  request.frameViewport[3] = 30;
  request.input = {48, 30, 64, 32};
  const FramePlan direct = vex::PlanFrame(request, AllReady());
  ASSERT_FALSE(direct.main.offscreen);
  EXPECT_EQ(direct.main.target, (FrameSize{48, 30}));
  EXPECT_EQ(direct.main.uniforms.resolution[0], 64.0f);
  EXPECT_EQ(direct.main.uniforms.resolution[1], 36.0f);
  const vex::MainUniforms& u = direct.main.uniforms;
  EXPECT_EQ(u.maxUV[0], 48.0f / 64.0f);
  EXPECT_EQ(u.maxUV[1], 30.0f / 32.0f);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(u.inputRect[k], direct.fields.mask.inputRect[k]) << k;
  EXPECT_EQ(u.fieldTexel[0], direct.fields.texel[0]);
  EXPECT_EQ(u.fieldTexel[1], direct.fields.texel[1]);

  request.values.renderScale = 3.0f;  // 50%: drawn offscreen
  const FramePlan scaled = vex::PlanFrame(request, AllReady());
  ASSERT_TRUE(scaled.main.offscreen);
  EXPECT_EQ(scaled.main.uniforms.resolution[0], static_cast<float>(scaled.shape.render.width));
  EXPECT_EQ(scaled.main.uniforms.resolution[1], static_cast<float>(scaled.shape.render.height));
}

// The lean program draws where both the studio light and the reveal are off (the
// wrapper would skip them there), and only when one was compiled; the bare one,
// composed without the effect's volume too, where the volume is also at 0.001 or
// below (vol3D returns every colour as it is there).
TEST(FramePlanTest, TheLeanProgramDrawsWhereTheStudioLightAndTheRevealAreOff) {
  struct Case {
    const char* what;
    bool ready, make3D;
    float studio, motionMode, motion;
    bool lean;
    float volume = 1.0f;
    bool bareReady = false, bare = false;
  };
  const Case cases[] = {
      {"defaults", true, true, 0.0f, 0.0f, 1.0f, true},
      {"no lean program", false, true, 0.0f, 0.0f, 1.0f, false},
      {"studio on", true, true, 0.6f, 0.0f, 1.0f, false},
      {"studio just below its threshold", true, true, 0.001f, 0.0f, 1.0f, true},
      {"studio set but no 3D figure composed", true, false, 1.0f, 0.0f, 1.0f, true},
      {"reveal on", true, true, 0.0f, 1.0f, 0.8f, false},
      {"motion mode with no motion amount", true, true, 0.0f, 1.0f, 0.0f, true},
      {"volume off", true, true, 0.0f, 0.0f, 1.0f, true, 0.0f, true, true},
      {"volume at its threshold", true, true, 0.0f, 0.0f, 1.0f, true, 0.001f, true, true},
      {"volume just above it", true, true, 0.0f, 0.0f, 1.0f, true, 0.0011f, true, false},
      {"volume not a number", true, true, 0.0f, 0.0f, 1.0f, true, std::nanf(""), true, false},
      {"volume off but studio on", true, true, 0.6f, 0.0f, 1.0f, false, 0.0f, true, false},
      {"volume off but reveal on", true, true, 0.0f, 1.0f, 0.8f, false, 0.0f, true, false},
      {"volume off, no bare program", true, true, 0.0f, 0.0f, 1.0f, true, 0.0f, false, false},
      {"volume off, only the bare program", false, true, 0.0f, 0.0f, 1.0f, true, 0.0f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRequest request = DefaultRequest();
    request.leanProgramReady = c.ready;
    request.bareProgramReady = c.bareReady;
    request.traits.make3D = c.make3D;
    request.values.studio3D = c.studio;
    request.values.motionMode = c.motionMode;
    request.values.motion = c.motion;
    request.values.volume = c.volume;
    const vex::MainPlan plan = vex::PlanFrame(request, AllReady()).main;
    EXPECT_EQ(plan.lean, c.lean);
    EXPECT_EQ(plan.bare, c.bare);
  }
}

TEST(FramePlanTest, PerSixtiethIsAFactorPerSixtiethOfASecond) {
  EXPECT_FLOAT_EQ(vex::PerSixtieth(0.5f, 1.0f / 60.0f), 0.5f);
  EXPECT_FLOAT_EQ(vex::PerSixtieth(0.5f, 1.0f / 30.0f), 0.25f);
  EXPECT_EQ(vex::PerSixtieth(-0.5f, 1.0f / 60.0f), 0.0f);
  EXPECT_FALSE(std::isnan(vex::PerSixtieth(-1.0f, 0.02f)));
}

}  // namespace
