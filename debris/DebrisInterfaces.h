// What each debris program is checked for at link: its block (DebrisUniforms.h) and
// its samplers, on units 0, 1, ... in the order given.
#pragma once

#include "debris/DebrisUniforms.h"
#include "gl/ProgramInterface.h"

namespace vex::interfaces {

using ffglkit::ProgramInterface;

inline const ProgramInterface& DebrisUpdate() {
  static const ProgramInterface i = ProgramInterface::Of<DebrisUpdateUniforms>(
      {"fxTex", "s0Tex", "s1Tex", "s2Tex", "physTex", "fieldTex", "motionTex", "s3Tex"});
  return i;
}
inline const ProgramInterface& DebrisAtlas() {
  static const ProgramInterface i = ProgramInterface::Of<DebrisAtlasUniforms>({"fxTex", "prevAtlas", "s0Tex", "s2Tex"});
  return i;
}
inline const ProgramInterface& DebrisPoses() {
  static const ProgramInterface i =
      ProgramInterface::Of<DebrisPosesUniforms>({"atlasTex", "s0Tex", "s1Tex", "s2Tex", "s3Tex"});
  return i;
}
inline const ProgramInterface& DebrisTiles() {
  static const ProgramInterface i = ProgramInterface::Of<DebrisTilesUniforms>({"s0Tex", "s1Tex", "s2Tex", "s3Tex"});
  return i;
}
// The composite for any shape and each shape's. Every one reads the look and its
// tile's set; some shapes draw no picture of the look (a droplet, a light, a spark, a
// grain) and leave the atlas unread; the state textures are bound too, for
// composites that work the per-piece values out per pixel from them (the old ones
// the tests compare with), which in turn leave the per-piece values unread.
inline const ProgramInterface& DebrisComposite() {
  static const ProgramInterface i = [] {
    ProgramInterface c = ProgramInterface::Of<DebrisCompositeUniforms>({"fxTex", "tileTex"});
    const bool mayBeUnused = true;
    c.Sampler("atlasTex", 2, mayBeUnused)
        .Sampler("poseTex", 3, mayBeUnused)
        .Sampler("s0Tex", 4, mayBeUnused)
        .Sampler("s1Tex", 5, mayBeUnused)
        .Sampler("s2Tex", 6, mayBeUnused)
        .Sampler("s3Tex", 7, mayBeUnused);
    return c;
  }();
  return i;
}
// The look alone over the tiles no piece can touch: the composite's vertex stage
// brings the block, of which it reads the tiles' values.
inline const ProgramInterface& DebrisCompositeBare() {
  static const ProgramInterface i = ProgramInterface::Of<DebrisCompositeUniforms>({"fxTex", "tileTex"});
  return i;
}

}  // namespace vex::interfaces
