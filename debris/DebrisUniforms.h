// The debris step's uniforms, one std140 block a program (gl/UniformBlock.h says how
// a block struct is written): the names are the GLSL members'. The material row goes
// up whole inside every block that reads it: its 23 fields are 32-bit scalars, which
// std140 packs exactly as the C++ record, so the row is copied in as it is (GLSL:
// debris/pieces/materialRow.glsl, included inside the block).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "debris/MaterialTable.h"
#include "gl/UniformBlock.h"

namespace vex {

// The material record's fields as block members, `base` bytes into the block.
constexpr std::array<ffglkit::UniformField, 23> MaterialFields(size_t base) {
  using F = ffglkit::UniformField;
  return {F{"mG", base + offsetof(Material, mG)},
          F{"mTau", base + offsetof(Material, mTau)},
          F{"mInherit", base + offsetof(Material, mInherit)},
          F{"mPop", base + offsetof(Material, mPop)},
          F{"mSpin", base + offsetof(Material, mSpin)},
          F{"mFlutA", base + offsetof(Material, mFlutA)},
          F{"mFlutW", base + offsetof(Material, mFlutW)},
          F{"mStretch", base + offsetof(Material, mStretch)},
          F{"mExpand", base + offsetof(Material, mExpand)},
          F{"mTwinkle", base + offsetof(Material, mTwinkle)},
          F{"mAdditive", base + offsetof(Material, mAdditive)},
          F{"mLife", base + offsetof(Material, mLife)},
          F{"mSizeMin", base + offsetof(Material, mSizeMin)},
          F{"mSizeMax", base + offsetof(Material, mSizeMax)},
          F{"mSpawn", base + offsetof(Material, mSpawn)},
          F{"mDrip", base + offsetof(Material, mDrip)},
          F{"mQuant", base + offsetof(Material, mQuant)},
          F{"mTurb", base + offsetof(Material, mTurb)},
          F{"mShape", base + offsetof(Material, mShape)},
          F{"mSizeBy", base + offsetof(Material, mSizeBy)},
          F{"mRest", base + offsetof(Material, mRest)},
          F{"mFric", base + offsetof(Material, mFric)},
          F{"mCollide", base + offsetof(Material, mCollide)}};
}

// A block's own fields followed by the material row's, which starts `base` bytes in.
template <size_t N>
constexpr auto WithMaterialFields(const std::array<ffglkit::UniformField, N>& own, size_t base) {
  constexpr size_t kMaterial = MaterialFields(0).size();
  const auto material = MaterialFields(base);
  std::array<ffglkit::UniformField, N + kMaterial> all{};
  for (size_t i = 0; i < N; ++i) all[i] = own[i];
  for (size_t i = 0; i < kMaterial; ++i) all[N + i] = material[i];
  return all;
}

// debrisUpdate.glsl: one frame of every piece.
struct DebrisUpdateUniforms {
  static constexpr const char* kBlock = "DebrisUpdateUniforms";
  float stepTime = 0.0f;   // seconds
  float amount = 0.0f;     // the Debris parameter
  float inertia = 0.0f;    // the Inertia parameter
  float seed = 0.0f;       // this debris frame's random seed
  float aspect = 1.0f;     // render width / height
  float useMotion = 0.0f;  // 1 when the instance has a motion field
  float mFloor = 0.0f;     // the Ground parameter
  // The material row, with the Collide parameter applied to mCollide.
  Material material{};
  float pad_[2] = {0.0f, 0.0f};
  static constexpr auto Fields() {
    using F = ffglkit::UniformField;
    return WithMaterialFields(
        std::array{F{"stepTime", offsetof(DebrisUpdateUniforms, stepTime)},
                   F{"amount", offsetof(DebrisUpdateUniforms, amount)},
                   F{"inertia", offsetof(DebrisUpdateUniforms, inertia)},
                   F{"seed", offsetof(DebrisUpdateUniforms, seed)}, F{"aspect", offsetof(DebrisUpdateUniforms, aspect)},
                   F{"useMotion", offsetof(DebrisUpdateUniforms, useMotion)},
                   F{"mFloor", offsetof(DebrisUpdateUniforms, mFloor)}},
        offsetof(DebrisUpdateUniforms, material));
  }
};
static_assert(offsetof(DebrisUpdateUniforms, mFloor) == 24 && offsetof(DebrisUpdateUniforms, material) == 28);
static_assert(sizeof(DebrisUpdateUniforms) == 128 && ffglkit::kIsStd140Sized<DebrisUpdateUniforms>);

// debrisAtlas.glsl: the newborn pieces' tiles of the look.
struct DebrisAtlasUniforms {
  static constexpr const char* kBlock = "DebrisAtlasUniforms";
  alignas(16) float aspect = 1.0f;  // render width / height
  static constexpr auto Fields() {
    return std::array{ffglkit::UniformField{"aspect", offsetof(DebrisAtlasUniforms, aspect)}};
  }
};
static_assert(sizeof(DebrisAtlasUniforms) == 16 && ffglkit::kIsStd140Sized<DebrisAtlasUniforms>);

// debrisPoses.glsl: the composite's per-piece values of the moment.
struct DebrisPosesUniforms {
  static constexpr const char* kBlock = "DebrisPosesUniforms";
  alignas(16) float aspect = 1.0f;  // render width / height
  float ptime = 0.0f;               // the pieces' clock, seconds
  float lastDt = 0.0f;              // the last step's time, seconds
  Material material{};
  static constexpr auto Fields() {
    using F = ffglkit::UniformField;
    return WithMaterialFields(
        std::array{F{"aspect", offsetof(DebrisPosesUniforms, aspect)}, F{"ptime", offsetof(DebrisPosesUniforms, ptime)},
                   F{"lastDt", offsetof(DebrisPosesUniforms, lastDt)}},
        offsetof(DebrisPosesUniforms, material));
  }
};
static_assert(offsetof(DebrisPosesUniforms, material) == 12);
static_assert(sizeof(DebrisPosesUniforms) == 112 && ffglkit::kIsStd140Sized<DebrisPosesUniforms>);

// debrisTiles.glsl: which pieces can touch each screen tile.
struct DebrisTilesUniforms {
  static constexpr const char* kBlock = "DebrisTilesUniforms";
  alignas(16) float tileUV[2] = {1.0f, 1.0f};  // one tile's size in the composite's uv
  float aspect = 1.0f;
  float lastDt = 0.0f;
  Material material{};
  static constexpr auto Fields() {
    using F = ffglkit::UniformField;
    return WithMaterialFields(std::array{F{"tileUV", offsetof(DebrisTilesUniforms, tileUV)},
                                         F{"aspect", offsetof(DebrisTilesUniforms, aspect)},
                                         F{"lastDt", offsetof(DebrisTilesUniforms, lastDt)}},
                              offsetof(DebrisTilesUniforms, material));
  }
};
static_assert(offsetof(DebrisTilesUniforms, aspect) == 8 && offsetof(DebrisTilesUniforms, material) == 16);
static_assert(sizeof(DebrisTilesUniforms) == 112 && ffglkit::kIsStd140Sized<DebrisTilesUniforms>);

// debrisTileQuad.glsl with debrisComposite.glsl (any shape, each shape's, and the
// look alone, debrisCompositeBare.glsl, which reads only the tiles' values): one
// draw of the composite's tiles.
struct DebrisCompositeUniforms {
  static constexpr const char* kBlock = "DebrisCompositeUniforms";
  alignas(16) float tileUV[2] = {1.0f, 1.0f};  // one tile's size in uv
  int32_t tileColumns = 1;
  int32_t drawBusy = 1;  // 1: the tiles with pieces, 0: the others
  int32_t listAll = 0;   // 1: one quad over the viewport listing every piece
  float aspect = 1.0f;
  float ptime = 0.0f;
  float lastDt = 0.0f;
  Material material{};
  static constexpr auto Fields() {
    using F = ffglkit::UniformField;
    return WithMaterialFields(std::array{F{"tileUV", offsetof(DebrisCompositeUniforms, tileUV)},
                                         F{"tileColumns", offsetof(DebrisCompositeUniforms, tileColumns)},
                                         F{"drawBusy", offsetof(DebrisCompositeUniforms, drawBusy)},
                                         F{"listAll", offsetof(DebrisCompositeUniforms, listAll)},
                                         F{"aspect", offsetof(DebrisCompositeUniforms, aspect)},
                                         F{"ptime", offsetof(DebrisCompositeUniforms, ptime)},
                                         F{"lastDt", offsetof(DebrisCompositeUniforms, lastDt)}},
                              offsetof(DebrisCompositeUniforms, material));
  }
};
static_assert(offsetof(DebrisCompositeUniforms, tileColumns) == 8 && offsetof(DebrisCompositeUniforms, aspect) == 20 &&
              offsetof(DebrisCompositeUniforms, material) == 32);
static_assert(sizeof(DebrisCompositeUniforms) == 128 && ffglkit::kIsStd140Sized<DebrisCompositeUniforms>);

}  // namespace vex
