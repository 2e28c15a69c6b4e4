/*
 * Draws the debris composite in up to four passes per frame. First a poses pass writes per-piece
 * values into the caller's poses target. Then a tile pass writes per-tile piece sets into
 * TileSets. Finally the composite program for the material's shape draws the busy tiles, and the
 * bare program draws the rest. Programs build lazily; a per-shape variant is made on first use
 * from the composite text, with defines inserted after its first line. If culling is off or no
 * tile sets can be made, one quad listing every piece replaces the tile draws. The empty vertex
 * array is remade for each GL context it is drawn in.
 */
#include "debris/TiledComposite.h"

#include <string>

#include "debris/DebrisInterfaces.h"
#include "debris/debrisComposite.glsl.h"
#include "debris/debrisCompositeBare.glsl.h"
#include "debris/debrisPoses.glsl.h"
#include "debris/debrisTileQuad.glsl.h"
#include "debris/debrisTiles.glsl.h"
#include "gl/GLOwner.h"
#include "gl/GLRelease.h"
#include "gl/StateCache.h"
#include "gl/fullscreen.glsl.h"

namespace vex {

namespace {

// The moment and the material a piece's pose and reach depend on: the poses pass,
// the tile pass and the composite read them (the old composites the tests compare
// with work the poses out per pixel from them).
template <class Block>
void SetPieceValues(Block& u, const CompositeInputs& in) {
  u.aspect = in.aspect;
  u.lastDt = in.lastDt;
  // The whole material record is copied into the block, so in.mat must be non-null; Draw checks
  // this before any pass.
  u.material = *in.mat;
}

}  // namespace

std::string TiledComposite::TextForShape(const char* compositeText, int shape, bool additive, bool quantised) {
  std::string s(compositeText);
  const size_t eol = s.find('\n');
  // With no line break there is no first line to insert after; the empty result makes CompositeFor
  // skip building the variant.
  if (eol == std::string::npos) return std::string();
  // Shape 3, not additive, quantised gives "#define PIECE_SHAPE 3", "#define PIECE_ADDITIVE 0",
  // "#define PIECE_QUANT 1", each on its own line.
  s.insert(eol + 1, "#define PIECE_SHAPE " + std::to_string(shape) + "\n#define PIECE_ADDITIVE " +
                        (additive ? "1" : "0") + "\n#define PIECE_QUANT " + (quantised ? "1" : "0") + "\n");
  return s;
}

bool TiledComposite::EnsurePrograms() {
  // The && chain stops at the first program whose Ensure returns false, so the later ones are not
  // ensured in that call.
  return poses_.Ensure("debrisPoses", glsl::fullscreen, programTexts_("debrisPoses", glsl::debrisPoses),
                       interfaces::DebrisPoses()) &&
         anyShape_.Ensure("debrisComposite", glsl::debrisTileQuad,
                          programTexts_("debrisComposite", glsl::debrisComposite), interfaces::DebrisComposite()) &&
         bare_.Ensure("debrisCompositeBare", glsl::debrisTileQuad,
                      programTexts_("debrisCompositeBare", glsl::debrisCompositeBare),
                      interfaces::DebrisCompositeBare()) &&
         tilePass_.Ensure("debrisTiles", glsl::fullscreen, programTexts_("debrisTiles", glsl::debrisTiles),
                          interfaces::DebrisTiles());
}

bool TiledComposite::ProgramsReady() const {
  // The per-shape variants are left out: a frame can draw without them through the any-shape
  // program.
  return poses_.ready() && anyShape_.ready() && bare_.ready() && tilePass_.ready();
}

bool TiledComposite::Failed() const {
  using State = ffglkit::LazyProgram::State;
  // For the same reason, a failed per-shape variant is not reported here.
  return poses_.state() == State::kFailed || anyShape_.state() == State::kFailed || bare_.state() == State::kFailed ||
         tilePass_.state() == State::kFailed;
}

ffglkit::Shader& TiledComposite::CompositeFor(const Material& mat) {
  const int shape = static_cast<int>(mat.mShape);
  // Out-of-range shapes get no variant slot and use the any-shape program.
  if (shape < 0 || shape >= kShapes) return anyShape_.program();
  // The same tests as the program's for any shape (materialAdditive, materialQuantised).
  const bool additive = mat.mAdditive >= 0.5f;
  const bool quantised = mat.mQuant > 0.5f;
  // The slot is 4*shape + 2*additive + quantised, in 0..35. Gas Fire (shape 4, mAdditive 0.5,
  // mQuant 0) uses slot 18; Sparks (shape 6, mAdditive 1) uses slot 26.
  ffglkit::LazyProgram& p = shaped_[static_cast<size_t>(4 * shape + (additive ? 2 : 0) + (quantised ? 1 : 0))];
  // Building is tried only from the unbuilt state.
  if (p.state() == ffglkit::LazyProgram::State::kUnbuilt) {
    const std::string text =
        TextForShape(programTexts_("debrisComposite", glsl::debrisComposite), shape, additive, quantised);
    const std::string name = "debrisComposite, shape " + std::to_string(shape) + (additive ? ", additive" : "") +
                             (quantised ? ", quantised" : "");
    if (!text.empty()) p.Ensure(name.c_str(), glsl::debrisTileQuad, text.c_str(), interfaces::DebrisComposite());
  }
  // A shape whose program failed keeps drawing with the one for any shape.
  return p.ready() ? p.program() : anyShape_.program();
}

// What depends on the piece and the moment only, once for the frame.
void TiledComposite::WorkOutPoses(const CompositeInputs& in, const ffglkit::FullScreenQuad& quad) {
  DebrisPosesUniforms u;
  SetPieceValues(u, in);
  u.ptime = in.ptime;
  // One fragment per pose texel, 96 x 9, reading the atlas and all four state textures.
  ffglkit::DrawPass(poses_.program(),
                    ffglkit::PassBindings::Into(in.poses->Framebuffer(), kPoseColumns, kPoseRows,
                                                {{"atlasTex", in.atlas},
                                                 {"s0Tex", in.state[0]},
                                                 {"s1Tex", in.state[1]},
                                                 {"s2Tex", in.state[2]},
                                                 {"s3Tex", in.state[3]}})
                        .Uniforms(u),
                    quad);
}

// Lists, per tile of the viewport, the pieces that can touch the tile. False when
// there are no tile sets this frame (a viewport GL cannot hold, or a failed
// creation).
bool TiledComposite::ListPieces(const CompositeInputs& in, const ffglkit::FullScreenQuad& quad) {
  // viewport[2] and viewport[3] are the width and height. A false return makes Draw fall back to
  // the single all-pieces quad.
  if (!tiles_.Ensure(in.viewport[2], in.viewport[3])) return false;
  DebrisTilesUniforms u;
  SetPieceValues(u, in);
  u.tileUV[0] = tiles_.TileU();
  u.tileUV[1] = tiles_.TileV();
  // One fragment per tile texel; this pass reads only the state textures.
  ffglkit::DrawPass(
      tilePass_.program(),
      ffglkit::PassBindings::Into(
          tiles_.Framebuffer(), tiles_.Columns(), tiles_.Rows(),
          {{"s0Tex", in.state[0]}, {"s1Tex", in.state[1]}, {"s2Tex", in.state[2]}, {"s3Tex", in.state[3]}})
          .Uniforms(u),
      quad);
  return true;
}

// u arrives by value, so each call sets its own tile values without disturbing the caller's block.
void TiledComposite::DrawTiles(ffglkit::Shader& program, ffglkit::PassBindings bindings, DebrisCompositeUniforms u,
                               bool busy, bool listAll) {
  // With listAll, a tile size of 1 in uv and a single column make one tile span the whole
  // viewport.
  u.tileUV[0] = listAll ? 1.0f : tiles_.TileU();
  u.tileUV[1] = listAll ? 1.0f : tiles_.TileV();
  u.tileColumns = listAll ? 1 : tiles_.Columns();
  u.drawBusy = busy ? 1 : 0;
  u.listAll = listAll ? 1 : 0;
  // An integer texture is only complete with nearest filtering.
  bindings.Add({"tileTex", listAll ? 0u : tiles_.Texture(), -1, ffglkit::SamplerFilter::kNearest});
  // If the pass cannot be applied, nothing is drawn.
  if (!ffglkit::ApplyPass(program, bindings.Uniforms(u))) return;
  ffglkit::StateCache::Current().BindVertexArray(VertexArrayHere());
  // Each instance is a four-vertex strip, so one quad per tile. A 1920 x 1080 viewport gives 120 x
  // 68 = 8160 instances. Both calls issue every tile; drawBusy tells the program which of the two
  // draws this is.
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, listAll ? 1 : tiles_.Columns() * tiles_.Rows());
}

void TiledComposite::Draw(const CompositeInputs& in, const ffglkit::FullScreenQuad& quad) {
  if (in.mat == nullptr || in.poses == nullptr || !ProgramsReady()) return;
  if (VertexArrayHere() == 0) return;
  // Runs first because the composite below binds its result as poseTex.
  WorkOutPoses(in, quad);
  // With kNone, ListPieces is never called, so no tile sets are made.
  const bool tiled = culling_ == Culling::kTiles && ListPieces(in, quad);

  DebrisCompositeUniforms u;
  SetPieceValues(u, in);
  u.ptime = in.ptime;
  DrawTiles(CompositeFor(*in.mat),
            ffglkit::PassBindings::IntoBound(in.viewport, {{"fxTex", in.look},
                                                           {"atlasTex", in.atlas},
                                                           {"s0Tex", in.state[0]},
                                                           {"s1Tex", in.state[1]},
                                                           {"s2Tex", in.state[2]},
                                                           {"s3Tex", in.state[3]},
                                                           {"poseTex", in.poses->Texture()}}),
            u, /*busy=*/true, /*listAll=*/!tiled);
  // With listAll, the single quad has already covered the viewport, so no bare pass follows.
  if (tiled)
    DrawTiles(bare_.program(), ffglkit::PassBindings::IntoBound(in.viewport, {{"fxTex", in.look}}), u,
              /*busy=*/false, /*listAll=*/false);
}

GLuint TiledComposite::VertexArrayHere() {
  const ffglkit::ContextId here = ffglkit::CurrentContext();
  // The handle is reused only when it was made in the current context.
  if (vertexArray_ && vertexArray_.owner().context == here.context) return vertexArray_.get();
  vertexArray_.Release();  // in its own context, which may not be this one
  GLuint vertexArray = 0;
  glGenVertexArrays(1, &vertexArray);
  vertexArray_ = {vertexArray, here};
  return vertexArray_.get();
}

// The destructor frees nothing, so this is the only place these GL objects are deleted.
void TiledComposite::Release() {
  poses_.Release();
  tilePass_.Release();
  bare_.Release();
  anyShape_.Release();
  for (ffglkit::LazyProgram& p : shaped_) p.Release();
  tiles_.Release();
  vertexArray_.Release();
}

}  // namespace vex
