// The debris step's uniforms, one std140 block a program (gl/UniformBlock.h says how
// a block struct is written): the names are the GLSL members'. The material row goes
// up whole inside the update's block: its 23 fields are 32-bit scalars, which std140
// packs exactly as the C++ record, so the row is copied in as it is.
#pragma once

#include <array>
#include <cstddef>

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
    constexpr std::array<F, 7> frame = {F{"stepTime", offsetof(DebrisUpdateUniforms, stepTime)},
                                        F{"amount", offsetof(DebrisUpdateUniforms, amount)},
                                        F{"inertia", offsetof(DebrisUpdateUniforms, inertia)},
                                        F{"seed", offsetof(DebrisUpdateUniforms, seed)},
                                        F{"aspect", offsetof(DebrisUpdateUniforms, aspect)},
                                        F{"useMotion", offsetof(DebrisUpdateUniforms, useMotion)},
                                        F{"mFloor", offsetof(DebrisUpdateUniforms, mFloor)}};
    constexpr auto material = MaterialFields(offsetof(DebrisUpdateUniforms, material));
    std::array<F, frame.size() + material.size()> all{};
    for (size_t i = 0; i < frame.size(); ++i) all[i] = frame[i];
    for (size_t i = 0; i < material.size(); ++i) all[frame.size() + i] = material[i];
    return all;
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

}  // namespace vex
