// Everything the frame pipeline keeps from one frame to the next: the analysis
// targets, the framework programs, the pooled targets of the scaled route and the
// disc pass, the warm-ups and the last frame's plan. The state creates everything it
// holds and releases all of it in Release.
#pragma once

#include <iterator>
#include <string>
#include <utility>

#include "framework/BlurKernel.h"
#include "framework/FramePlan.h"
#include "framework/FrameSizes.h"
#include "framework/FrameworkEnv.h"
#include "gl/LazyProgram.h"
#include "gl/MultiTargetFramebuffer.h"
#include "gl/RenderTarget.h"
#include "gl/Shader.h"
#include "gl/StencilBuffer.h"
#include "gl/StencilTargetPool.h"
#include "gl/TargetPool.h"

namespace vex {

// A pass program's text compiled for a field coarser than the look's unit: the
// variant whose taps fall between the field's texels (FX_OFF_GRID).
std::string OffGridText(const std::string& text);
// The blur program that sums its taps' weights per texel, over `reach` texels either
// side (one of kBlurKernelReaches).
std::string BlurKernelText(const std::string& blurText, int reach);
// The physics step off the grid whose window lies within `reach` texels of its
// centre (1 or 2, NearWindowReach).
std::string NearWindowText(const std::string& physicsText, int reach);
// The physics program's text compiled for the texels where the flow reach shows its
// velocity window weightless (FX_PHYSICS_STILL: the window left out), and as the
// stencil mark of the others (FX_PHYSICS_MARK: discards where it weighs nothing).
std::string PhysicsStillText(const std::string& physicsText);
std::string PhysicsMarkText(const std::string& physicsText);
// The input stabilisation compiled for inputs of the stage's size (FX_INPUT_ON_GRID):
// the texel fetch alone.
std::string OnGridStabiliseText(const std::string& text);

struct FXPipelineState {
  // The flow inputs' format. Half floats would round each difference to 11 bits,
  // and the spring turns the resulting velocity differences into visibly
  // different displacements; in single precision the step stays within the
  // rounding of the two-draw form it replaced.
  static constexpr GLenum kFlowInputFormat = GL_RGBA32F;

  explicit FXPipelineState(FrameworkEnv env = FrameworkEnv::System()) : env_(std::move(env)) {}
  FXPipelineState(const FXPipelineState&) = delete;
  FXPipelineState& operator=(const FXPipelineState&) = delete;

  // ---- field-resolution set (the field size, RGBA16F) ----
  FrameSize storedField;  // 0x0 forces creation in the next frame
  RenderTarget maskWork;
  RenderTarget maskBlur;
  TargetPair maskField;
  TargetPair motionField;
  TargetPair physics;  // physics and spring flip together: one index
  TargetPair spring;
  // The physics' displacement (its ba) once more as RG16F: what the main program's
  // inertia disc reads nine times a pixel, at half the texel's size and conversion
  // work (effects with the generic inertia). Drawn with the physics, so its newest
  // copy is the one at physics.current (its own index is not used).
  TargetPair displacement;
  RenderTarget inertia;
  // What the physics step's neighbour spread reads, drawn at the start of the step:
  // the previous velocity and this frame's soft mask in one texture.
  RenderTarget spreadSource;
  // The flow inputs of the physics step: the field size plus kFlowMargin texels on
  // every side.
  RenderTarget flowInputs;
  // The physics step's two outputs, one framebuffer per value of the shared index:
  // physicsOut[i] draws into spring.copy[1 - i] (attachment 0),
  // physics.copy[1 - i] (attachment 1) and, where it exists, displacement.copy[1 - i]
  // (attachment 2): the other copies while i is current.
  MultiTargetFramebuffer physicsOut[2];
  // The same outputs with a stencil buffer, for the physics step split by the flow
  // reach (RunPhysics): made with the set when the driver gives them; without them
  // the velocity window runs on every texel.
  StencilBuffer physicsStencil;
  MultiTargetFramebuffer physicsSplitOut[2];

  // ---- inertia reach (effects with the generic inertia) ----
  // Per cell of 8 x 8 field texels, the largest displacement the main program's
  // inertia disc can read from the cell (pass 0 along x into `inertiaReachRows`,
  // pass 1 along y). Where it is below the wrapper's fade the disc is skipped. Made
  // with the field's size when first wanted; without it the disc runs everywhere.
  RenderTarget inertiaReachRows;
  RenderTarget inertiaReach;
  FrameSize storedReachField;

  // ---- disc pass (smaller renders with the generic inertia) ----
  // Each pixel's inertia disc at the main pass's size, in single precision so the
  // main program reads the disc exactly as computed; drawn through its framebuffer
  // with a stencil that marks the pixels the inertia reach does not skip. Drawn and
  // read within the frame, so it is pooled: the instances of a context that render
  // at one size share one. Without it the frame takes the large renders' low-passed
  // disc.
  StencilPoolHolder inertiaDisc = nullptr;
  FrameSize storedDisc;

  // ---- flow reach (every frame's physics) ----
  // Per cell of kFlowReachCell x kFlowReachCell field texels, the largest flow input
  // differences the physics window reads from the cell; where they are too small to
  // give it any weight, the window is skipped. Made with the field's size when first
  // wanted; without it the window runs everywhere.
  RenderTarget flowReach;
  FrameSize storedFlowReachField;

  // ---- stabilisation stage (stabilisation size, RGBA8) ----
  FrameSize storedStabilisation;
  TargetPair stabilised;
  TargetPair history;

  // ---- scaled route ----
  PoolHolder scaled = nullptr;
  FrameSize storedScaled;

  // ---- framework programs ----
  ffglkit::Shader maskProgram;
  ffglkit::Shader blurProgram;
  ffglkit::Shader motionProgram;
  ffglkit::Shader flowInputProgram;
  ffglkit::Shader physicsProgram;
  ffglkit::Shader spreadSourceProgram;
  ffglkit::Shader inputStabiliseProgram;
  ffglkit::LazyProgram inputStabiliseOnGridProgram;  // made with the first on-grid input
  ffglkit::Shader fieldStabiliseProgram;
  ffglkit::Shader inertiaProgram;
  ffglkit::LazyProgram historyProgram;  // compiled in the first frame that wants it
  ffglkit::LazyProgram inertiaReachProgram;
  ffglkit::LazyProgram flowReachProgram;
  // The disc pass's stencil mark and the disc itself (made with its target).
  ffglkit::LazyProgram inertiaDiscMarkProgram;
  ffglkit::LazyProgram inertiaDiscProgram;
  // The physics step split by the flow reach (made with it): the stencil mark of
  // the texels that need the velocity window, and the step without the window for
  // the others.
  ffglkit::LazyProgram physicsMarkProgram;
  ffglkit::LazyProgram physicsStillProgram;
  // The blur and the physics whose taps fall between the field's texels (frames
  // under 480 pixels along their long side); compiled in the first frame that
  // needs them.
  ffglkit::LazyProgram blurOffGridProgram;
  ffglkit::LazyProgram physicsOffGridProgram;
  // Their forms for thumbnails and small previews: the blur by its kernel, one per
  // reach of kBlurKernelReaches, and the physics whose window is near, one per reach
  // up to kNearWindowMaxReach.
  ffglkit::LazyProgram blurKernelPrograms[std::size(kBlurKernelReaches)];
  ffglkit::LazyProgram physicsNearPrograms[kNearWindowMaxReach];
  ffglkit::LazyProgram copyProgram;  // compiled in the first frame that scales

  PipelineMemory memory;
  FramePlan last;

  // The programs every frame needs, in the order the frame uses them; false at the
  // first that does not compile (Release frees whatever did).
  bool CreatePrograms(const EffectTraits& traits);
  // Makes sure the field-resolution set exists at the given size. True when it
  // does; *created tells whether it was (re)created just now, which restarts every
  // analysis history. On failure the stored size is left alone and no target of the
  // set survives, so the next frame tries again from scratch.
  bool EnsureFieldSet(FrameSize field, bool motionPass, bool genericInertia, bool* created);
  // The stabilisation pair at the shape's size and, when the frame wants it, the
  // history program and pair; reports what became of each.
  void PrepareStabilisation(const FrameShape& shape, FrameResources& resources);
  // The copy program and a pooled target at the render size for the scaled route.
  ResourceState PrepareScaled(FrameSize render);
  // The inertia reach's program and targets for the shape's field when it wants
  // them; failed when either cannot be had (the main program then reads its disc
  // everywhere).
  ResourceState PrepareInertiaReach(const FrameShape& shape);
  // The disc pass's programs and its target, stencil and framebuffer at the main
  // pass's size, when the shape wants the pass; failed when any cannot be had (the
  // frame then low-passes the displacement as large renders do).
  ResourceState PrepareInertiaDisc(const FrameShape& shape, FrameSize mainTarget);
  // The flow reach's programs and its cells at the shape's field size.
  ResourceState PrepareFlowReach(const FrameShape& shape);
  // The blur and the physics for a field whose look unit is not its own texel; null
  // when they cannot be compiled (the frame then takes its taps on the grid).
  ffglkit::Shader* OffGridBlur();
  ffglkit::Shader* OffGridPhysics();
  // The blur by its kernel of this reach, the physics with its window this near;
  // null when they cannot be compiled (the frame then runs the off-grid programs).
  ffglkit::Shader* KernelBlur(int reach);
  ffglkit::Shader* NearPhysics(int reach);
  // The stabilisation's program for inputs of the stage's size, made when first
  // asked for; null when it cannot be made (the general program serves them too).
  ffglkit::Shader* OnGridStabilise();

  // Releases every target of the field-resolution set; the stored size stays.
  void ReleaseFieldSet();
  // Lets go of the pooled disc target.
  void ReleaseInertiaDisc();
  // Releases every framework target the state owns (not the pooled one) and zeroes
  // the stored sizes.
  void ReleaseTargets();
  // Everything: programs, targets, the pooled targets, the stored sizes, and the
  // warm-ups and stage switches, so the next frame starts as the first did.
  void Release();

 private:
  ResourceState PrepareStabilisedPair(const FrameShape& shape);
  ResourceState PrepareHistory(const FrameShape& shape, ResourceState stabilisation);
  // The disc pass's mark and disc programs, composed and compiled the first time only.
  bool EnsureInertiaDiscPrograms();
  // (Re)makes the stencil and framebuffers of the split physics step for the set's
  // pairs; leaves none when the driver refuses them.
  void MakePhysicsSplit();
  // The physics step's framebuffer drawing into the pairs' `copy`.
  bool CreatePhysicsOut(MultiTargetFramebuffer& out, int copy, const StencilBuffer* stencil);
  // `program`'s text as `textOf` makes it (a define added), compiled into `variant`
  // once until Release; null when that failed.
  ffglkit::Shader* Variant(ffglkit::LazyProgram& variant, const char* name, const char* program, const char* builtIn,
                           std::string (*textOf)(const std::string&), const ffglkit::ProgramInterface& expected);
  // The same for a variant made with a number (a reach), named `stem` and the number.
  ffglkit::Shader* Numbered(ffglkit::LazyProgram& variant, const char* stem, int number, const char* program,
                            const char* builtIn, std::string (*textOf)(const std::string&, int),
                            const ffglkit::ProgramInterface& expected);
  const char* Text(const char* program, const char* builtIn) const { return env_.programTexts(program, builtIn); }

  FrameworkEnv env_;
};

}  // namespace vex
