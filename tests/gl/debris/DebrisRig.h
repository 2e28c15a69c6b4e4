// Test rigs for the debris programs: pieces as plain records, 96x1 float state sets
// that tests fill and read back, hand-made field and look textures, and drivers for
// the update program and for the tile pass with the composite.
#pragma once

#include <glad/gl.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "debris/MaterialTable.h"
#include "debris/TiledComposite.h"
#include "gl/FullScreenQuad.h"

namespace debristest {

constexpr int kPieces = 96;
constexpr float kAspect = 16.0f / 9.0f;

// One piece, in the channel order of the four state textures.
struct Piece {
  float posX = 0, posY = 0, velX = 0, velY = 0;     // s0
  float life = 0, grav = 0, ang = 0, spin = 0;      // s1
  float size = 0, sd = 0, spawned = 0, lifeS = 1;   // s2
  float z = 0, vz = 0, tilt = 0, tspd = 0;          // s3
  // All sixteen channels, texture by texture.
  std::array<float, 16> Flat() const;
  void SetFlat(const std::array<float, 16>& v);
};
static_assert(sizeof(Piece) == 16 * sizeof(float), "four texels of four floats");

using Pieces = std::vector<Piece>;  // always kPieces long

// The programs' hash in single precision, operation for operation, so tests can
// predict the per-piece randoms (to within the rounding of the last products).
float H21(float a, float b);

// A live piece of a middle size at rest, living long, at the body's depth.
Piece LivePiece(float x, float y, const vex::Material& mat);

// Four 96x1 RGBA32F targets (s0..s3), each with its framebuffer, and one framebuffer
// with all four as colour attachments 0..3.
struct StateSet {
  std::array<GLuint, 4> fbo{};
  std::array<GLuint, 4> texture{};
  GLuint all = 0;
  bool Create();
  void Release();
  void Upload(const Pieces& pieces);
  Pieces Download() const;
};

using TexelFn = std::function<std::array<float, 4>(float u, float v)>;
// Textures sampled at texel centres (u, v in 0..1, v up).
GLuint MakeFloatTexture(int w, int h, const TexelFn& fn);
GLuint MakeByteTexture(int w, int h, const TexelFn& fn);  // channels 0..1, rounded to bytes

// Everything the update program reads besides the state.
struct UpdateUniforms {
  float dt = 1.0f / 60.0f;
  float amount = 0.0f;
  float inertia = 1.0f;
  float seed = 1.61803f;
  float aspect = kAspect;
  float useMotion = 0.0f;
  vex::Material mat{};
  float collide = 1.0f;  // multiplies mat.mCollide
  float ground = 1.0f;   // mFloor
};

// The update program over two state sets; Step advances the current set by one frame.
class UpdateRig {
 public:
  // fragmentSource: the update's fragment text (the program's own by default). A
  // program with a `stage` uniform writes one texture a draw and is drawn four times.
  bool Init(std::string* log, const std::string& fragmentSource = "");
  void Release();
  void SetPieces(const Pieces& pieces) { sets_[current_].Upload(pieces); }
  Pieces GetPieces() const { return sets_[current_].Download(); }
  const StateSet& Current() const { return sets_[current_]; }
  Pieces Step(const UpdateUniforms& u);

  // Inputs; replaced textures are released by the rig.
  void SetLook(GLuint texture) { Replace(look_, texture); }
  void SetPhys(GLuint texture) { Replace(phys_, texture); }
  void SetField(GLuint texture) { Replace(field_, texture); }
  void SetMotion(GLuint texture) { Replace(motion_, texture); }

 private:
  static void Replace(GLuint& slot, GLuint texture);
  GLuint program_ = 0;
  bool fourDraws_ = false;
  StateSet sets_[2];
  int current_ = 0;
  GLuint look_ = 0, phys_ = 0, field_ = 0, motion_ = 0;
};

// Uniform helpers for a program that is current.
// A float outside a block, or a member of the program's block, written through a
// buffer of the program's own (released with ReleaseBlockBuffer before the program).
void SetFloat(GLuint program, const char* name, float v);
void ReleaseBlockBuffer(GLuint program);
void SetInt(GLuint program, const char* name, int v);

// Binds textures to units 0..n-1, draws a full-screen quad into fbo with viewport
// (0,0,w,h) and unbinds everything again.
void DrawPass(GLuint program, GLuint fbo, int w, int h, const std::vector<GLuint>& units);

// Everything the tile pass and the composite read besides the textures.
struct CompositeUniforms {
  float aspect = kAspect;
  float ptime = 0.0f;
  float lastDt = 1.0f / 60.0f;
  vex::Material mat{};
};

// The composite as the step draws it (tile pass, then tile by tile) over a state
// set the test fills, into a framebuffer at a viewport.
class CompositeRig {
 public:
  CompositeRig();
  // compositeSource: the composite's fragment text (the program's own by default).
  bool Init(const std::string& compositeSource = "");
  void Release();
  // look and atlas premultiplied RGBA; listAll visits every piece at every pixel.
  void Draw(GLuint fbo, const GLint viewport[4], GLuint look, GLuint atlas, const StateSet& state,
            const CompositeUniforms& u, bool listAll = false);
  // The tile sets of the last Draw, four words per tile, row 0 at the bottom.
  std::vector<uint32_t> ReadTiles() const;
  const vex::TileSets& Tiles() const { return composite_.Tiles(); }

 private:
  std::string source_;
  vex::TiledComposite composite_;
  vex::RenderTarget poses_;
  ffglkit::FullScreenQuad quad_;
};

// The tile sets of a texture, four words per tile, row 0 at the bottom.
std::vector<uint32_t> ReadTileSets(const vex::TileSets& tiles);

// Whether piece i is in a tile's set (the tile's four words).
inline bool Listed(const uint32_t* tile, int i) { return (tile[i / 32] >> (i % 32)) & 1u; }

// The world used by the spawn tests: the body below an outline at y = 0.5 (or above
// it when `bodyAbove`), the look opaque on the left half only.
struct SpawnWorld {
  float lookAlphaLeft = 1.0f;
  float motion = 1.0f;
  float bodyVelX = 0.5f;  // physics field r, uv/s before the 1.6 gain
  bool bodyAbove = false;
  bool flatField = false;  // large blur 0.9 everywhere: nowhere is the outline
  float LargeBlur(float v) const;
};
void BuildSpawnWorld(UpdateRig& rig, const SpawnWorld& w);

}  // namespace debristest
