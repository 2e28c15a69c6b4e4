// The first members of DebrisCompositeUniforms (debris/DebrisUniforms.h), before the
// material row: the draw's tiles and the moment. Both stages of the composite declare
// the block from this text, so they cannot drift apart.
  vec2 tileUV;      // one tile's size in uv
  int tileColumns;
  int drawBusy;     // 1: tiles with pieces, 0: tiles without
  int listAll;      // 1: one quad over the viewport, listing every piece
  float aspect;
  float ptime;      // the pieces' clock, seconds
  float lastDt;     // the last step's time, seconds
