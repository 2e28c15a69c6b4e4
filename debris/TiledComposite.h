// The debris composite, culled per screen tile. A per-piece pass first works out
// what depends on the piece and the moment only (96 x kPoseRows values), so the
// composite's per-pixel loop does only what depends on the pixel. A tile pass lists, for every 16 x 16
// pixel tile of the frame viewport, the pieces whose reach or contact shadow can
// touch it; the composite is then drawn tile by tile, the full program (compiled
// for the material's shape) over the tiles with pieces, visiting only the listed
// ones, and the look alone over the rest. A frame with no live piece costs about a
// copy of the look. Owned by DebrisStep; its GL objects are released only by Release().
#pragma once

#include <glad/gl.h>

#include <array>
#include <string>
#include <utility>

#include "debris/DebrisUniforms.h"
#include "debris/MaterialTable.h"
#include "debris/TileSets.h"
#include "gl/FullScreenQuad.h"
#include "gl/GLOwner.h"
#include "gl/LazyProgram.h"
#include "gl/PassBindings.h"
#include "gl/ProgramTexts.h"
#include "gl/RenderTarget.h"

namespace vex {

// What one composite reads and where it draws.
struct CompositeInputs {
  GLuint look = 0;   // premultiplied, at the render size
  GLuint atlas = 0;  // the pieces' pictures
  GLuint state[4] = {0, 0, 0, 0};
  const RenderTarget* poses = nullptr;  // PosesWidth x PosesHeight RGBA32F, written here
  float aspect = 1.0f;                  // of the render
  float ptime = 0.0f;
  float lastDt = 0.0f;
  const Material* mat = nullptr;
  GLint viewport[4] = {0, 0, 0, 0};  // into the framebuffer bound on entry
};

class TiledComposite {
 public:
  // kNone visits every piece at every pixel, drawn as one quad: the comparison path
  // for tests, and what a frame falls back to when no tile sets can be made.
  enum class Culling { kTiles, kNone };
  static constexpr int kShapes = 9;
  // Per shape, one program for each answer to "glows half or more" and "snaps to
  // the size grid".
  static constexpr int kShapeVariants = 4 * kShapes;
  // The per-piece values' target: one column per piece, one row per group of values.
  static constexpr int kPoseColumns = 96;
  static constexpr int kPoseRows = 9;  // as debris/pieces/poseRows.glsl

  // programTexts: where "debrisPoses", "debrisTiles", "debrisComposite" and
  // "debrisCompositeBare" get their fragment text.
  explicit TiledComposite(ffglkit::ProgramTexts programTexts) : programTexts_(std::move(programTexts)) {}

  // The per-piece pass, the tile pass, the look-alone program and the composite for any shape; the
  // per-shape composites are compiled when a frame first needs them.
  bool EnsurePrograms();
  bool ProgramsReady() const;
  bool Failed() const;

  // The composite's text for one shape and its material's answers: PIECE_SHAPE,
  // PIECE_ADDITIVE and PIECE_QUANT defined right after its #version line. Empty for
  // a text without one.
  static std::string TextForShape(const char* compositeText, int shape, bool additive, bool quantised);

  void SetCulling(Culling culling) { culling_ = culling; }
  // Draws into the framebuffer bound on entry, at in.viewport; puts back every
  // binding it changes. Does nothing unless the programs are ready.
  void Draw(const CompositeInputs& in, const ffglkit::FullScreenQuad& quad);
  void Release();

  const TileSets& Tiles() const { return tiles_; }

 private:
  void WorkOutPoses(const CompositeInputs& in, const ffglkit::FullScreenQuad& quad);
  bool ListPieces(const CompositeInputs& in, const ffglkit::FullScreenQuad& quad);
  // The composite for a material's shape, or the one for any shape when that
  // cannot be had.
  ffglkit::Shader& CompositeFor(const Material& mat);
  // One instanced draw of the tile quads: the tiles with pieces (busy) or the
  // others, or with listAll a single quad over the viewport listing every piece.
  // `u` holds the moment and the material; the draw's tile values are set here.
  void DrawTiles(ffglkit::Shader& program, ffglkit::PassBindings bindings, DebrisCompositeUniforms u, bool busy,
                 bool listAll);

  ffglkit::ProgramTexts programTexts_;
  Culling culling_ = Culling::kTiles;
  ffglkit::LazyProgram poses_;
  ffglkit::LazyProgram tilePass_;
  ffglkit::LazyProgram bare_;
  ffglkit::LazyProgram anyShape_;
  std::array<ffglkit::LazyProgram, kShapeVariants> shaped_;
  TileSets tiles_;
  // An empty vertex array (the tile quads come from the vertex and instance ids), one
  // per context it is drawn in: vertex arrays are not shared by a share group.
  GLuint VertexArrayHere();
  ffglkit::GLHandle<ffglkit::GLKind::kVertexArray> vertexArray_;
};
static_assert(ffglkit::kIsNotCopyable<TiledComposite>);

}  // namespace vex
