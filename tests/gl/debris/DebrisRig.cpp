/*
 * Helpers for GL tests of the debris programs. Each piece's sixteen floats are spread over four
 * 96x1 RGBA32F textures. UpdateRig ping-pongs two such sets through the update program.
 * CompositeRig drives the tiled composite over a set the test fills. Free functions sample texture
 * contents from callbacks and write uniforms, putting block members into one zero-filled buffer
 * per program on binding point 0. Call UpdateRig::Init before Step, and ReleaseBlockBuffer before
 * deleting a program so its map entry does not outlive it.
 */
#include "tests/gl/debris/DebrisRig.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "debris/debrisUpdate.glsl.h"
#include "gl/HostGLState.h"
#include "tests/support/GLTestContext.h"

namespace debristest {

// Scales each input, keeps its fraction, mixes both through a shared dot term, then takes the
// fraction of the product. With a = b = 0, px, py and d stay 0 and the result is 0.
float H21(float a, float b) {
  auto fract = [](float x) { return x - std::floor(x); };
  float px = fract(a * 123.34f);
  float py = fract(b * 456.21f);
  const float d = px * (px + 45.32f) + py * (py + 45.32f);
  px += d;
  py += d;
  return fract(px * py);
}

Piece LivePiece(float x, float y, const vex::Material& mat) {
  Piece p;
  p.posX = x;
  p.posY = y;
  p.life = 1.0f;
  // Midpoint of the material's size range: sizes 0.2 and 0.6 give 0.4. Fields not set here keep
  // Piece's defaults, so z, velocity and spin are 0.
  p.size = 0.5f * (mat.mSizeMin + mat.mSizeMax);
  p.lifeS = 1.0f;
  return p;
}

std::array<float, 16> Piece::Flat() const {
  std::array<float, 16> v;
  // Relies on Piece being exactly sixteen floats in declared order, which the header's
  // static_assert checks. Channel k of texture t is index 4t+k.
  std::memcpy(v.data(), this, sizeof(v));
  return v;
}

void Piece::SetFlat(const std::array<float, 16>& v) { std::memcpy(static_cast<void*>(this), v.data(), sizeof(v)); }

bool StateSet::Create() {
  for (int t = 0; t < 4; ++t) {
    vextest::Target target;
    // On any failure the partly built target and every earlier one are released, so a failed
    // Create leaves no names behind.
    if (!target.Create(kPieces, 1, GL_RGBA32F)) {
      target.Release();
      Release();
      return false;
    }
    fbo[t] = target.fbo;
    texture[t] = target.texture;
  }
  // The shared framebuffer attaches the same four textures, so one draw with four outputs can fill
  // the whole set.
  glGenFramebuffers(1, &all);
  glBindFramebuffer(GL_FRAMEBUFFER, all);
  const GLenum buffers[4] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2, GL_COLOR_ATTACHMENT3};
  for (int t = 0; t < 4; ++t) glFramebufferTexture2D(GL_FRAMEBUFFER, buffers[t], GL_TEXTURE_2D, texture[t], 0);
  // Draw-buffer state belongs to the bound framebuffer, so this must run while `all` is bound.
  glDrawBuffers(4, buffers);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Release();
    return false;
  }
  // Starts every piece at Piece's defaults: all channels 0 except lifeS, which is 1.
  Upload(Pieces(kPieces));
  return true;
}

void StateSet::Release() {
  // Zero names are skipped and reset, so a second Release, or one after a failed Create, deletes
  // nothing.
  if (all) glDeleteFramebuffers(1, &all);
  all = 0;
  for (int t = 0; t < 4; ++t) {
    if (fbo[t]) glDeleteFramebuffers(1, &fbo[t]);
    if (texture[t]) glDeleteTextures(1, &texture[t]);
    fbo[t] = texture[t] = 0;
  }
}

void StateSet::Upload(const Pieces& pieces) {
  for (int t = 0; t < 4; ++t) {
    std::vector<float> texels(kPieces * 4);
    // Texture t takes floats 4t..4t+3 of each piece, with piece i at texel x = i. pieces must hold
    // at least kPieces entries.
    for (int i = 0; i < kPieces; ++i) std::copy_n(pieces[i].Flat().begin() + 4 * t, 4, &texels[4 * i]);
    glBindTexture(GL_TEXTURE_2D, texture[t]);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPieces, 1, GL_RGBA, GL_FLOAT, texels.data());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

Pieces StateSet::Download() const {
  std::vector<std::array<float, 16>> flat(kPieces);
  for (int t = 0; t < 4; ++t) {
    std::vector<float> texels = vextest::ReadTextureFloat(texture[t], kPieces, 1);
    // Inverse of Upload: texel i of texture t fills floats 4t..4t+3 of piece i.
    for (int i = 0; i < kPieces; ++i) std::copy_n(&texels[4 * i], 4, flat[i].begin() + 4 * t);
  }
  Pieces pieces(kPieces);
  for (int i = 0; i < kPieces; ++i) pieces[i].SetFlat(flat[i]);
  return pieces;
}

static std::vector<float> Sample(int w, int h, const TexelFn& fn) {
  std::vector<float> data(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Texel centres: for w = 4, column 0 samples u = 0.125 and column 3 samples u = 0.875.
      auto v = fn((x + 0.5f) / w, (y + 0.5f) / h);
      std::copy(v.begin(), v.end(), &data[(static_cast<size_t>(y) * w + x) * 4]);
    }
  return data;
}

GLuint MakeFloatTexture(int w, int h, const TexelFn& fn) {
  return vextest::MakeTextureFloat(w, h, Sample(w, h, fn), GL_RGBA32F);
}

GLuint MakeByteTexture(int w, int h, const TexelFn& fn) {
  std::vector<float> f = Sample(w, h, fn);
  std::vector<uint8_t> bytes(f.size());
  for (size_t i = 0; i < f.size(); ++i)
    bytes[i] = static_cast<uint8_t>(std::lround(std::clamp(f[i], 0.0f, 1.0f) * 255.0f));
  return vextest::MakeTextureRGBA8(w, h, bytes);
}

namespace {

// The buffer each program's block is filled through, bound on point 0 while it draws.
std::map<GLuint, GLuint>& BlockBuffers() {
  // Keyed by program name and shared by every rig in the process. An entry stays until
  // ReleaseBlockBuffer erases it.
  static std::map<GLuint, GLuint> buffers;
  return buffers;
}

// Writes a member of the program's block by its GLSL name, at the offset the driver
// reports; false for a name outside any block.
bool SetBlockMember(GLuint program, const char* name, const void* value, size_t size) {
  GLuint index = GL_INVALID_INDEX;
  glGetUniformIndices(program, 1, &name, &index);
  if (index == GL_INVALID_INDEX) return false;
  GLint block = -1, offset = 0;
  glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
  if (block < 0) return false;
  glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
  // operator[] inserts a zero entry on a program's first block write. That triggers creating a
  // buffer sized and zero-filled for the block of this first member, and tying that block to point
  // 0.
  GLuint& buffer = BlockBuffers()[program];
  if (buffer == 0) {
    GLint blockSize = 0;
    glGetActiveUniformBlockiv(program, static_cast<GLuint>(block), GL_UNIFORM_BLOCK_DATA_SIZE, &blockSize);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    const std::vector<uint8_t> zeros(static_cast<size_t>(blockSize), 0);
    glBufferData(GL_UNIFORM_BUFFER, blockSize, zeros.data(), GL_DYNAMIC_DRAW);
    glUniformBlockBinding(program, static_cast<GLuint>(block), 0);
  }
  // Rebound on every write because DrawPass leaves point 0 unbound.
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, buffer);
  glBufferSubData(GL_UNIFORM_BUFFER, offset, static_cast<GLsizeiptr>(size), value);
  return true;
}

}  // namespace

void SetFloat(GLuint program, const char* name, float v) {
  // Members outside any block go through glUniform1f, which needs the program current. An unknown
  // name gives location -1, which GL ignores.
  if (!SetBlockMember(program, name, &v, sizeof v)) glUniform1f(glGetUniformLocation(program, name), v);
}

void ReleaseBlockBuffer(GLuint program) {
  auto it = BlockBuffers().find(program);
  if (it == BlockBuffers().end()) return;
  glDeleteBuffers(1, &it->second);
  BlockBuffers().erase(it);
}
void SetInt(GLuint program, const char* name, int v) { glUniform1i(glGetUniformLocation(program, name), v); }

void DrawPass(GLuint program, GLuint fbo, int w, int h, const std::vector<GLuint>& units) {
  glUseProgram(program);
  auto block = BlockBuffers().find(program);
  // Every program shares point 0, so the buffer of this program must be rebound before it draws.
  if (block != BlockBuffers().end()) glBindBufferBase(GL_UNIFORM_BUFFER, 0, block->second);
  for (size_t u = 0; u < units.size(); ++u) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u));
    glBindTexture(GL_TEXTURE_2D, units[u]);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, w, h);
  vextest::DrawFullscreenQuad();
  // Bindings are reset to zero afterwards, not to what was bound before the call.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  for (size_t u = 0; u < units.size(); ++u) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u));
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glUseProgram(0);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

bool UpdateRig::Init(std::string* log, const std::string& fragmentSource) {
  // An empty source selects the built-in update fragment.
  const char* fragment = fragmentSource.empty() ? vex::glsl::debrisUpdate : fragmentSource.c_str();
  program_ = vextest::LinkProgram(vextest::FullscreenVertexSource(), fragment, log);
  // On failure, whatever was created stays until Release.
  if (!program_ || !sets_[0].Create() || !sets_[1].Create()) return false;
  // Only a `stage` uniform with a location switches Step to four draws, one per state texture.
  fourDraws_ = glGetUniformLocation(program_, "stage") >= 0;
  // Neutral inputs: an empty look and fields, no body motion.
  SetLook(MakeByteTexture(64, 36, [](float, float) { return std::array<float, 4>{0, 0, 0, 0}; }));
  SetPhys(MakeFloatTexture(480, 270, [](float, float) { return std::array<float, 4>{0, 0, 0, 0}; }));
  SetField(MakeFloatTexture(480, 270, [](float, float) { return std::array<float, 4>{0, 0, 0, 0}; }));
  SetMotion(MakeFloatTexture(480, 270, [](float, float) { return std::array<float, 4>{0, 0, 0, 0}; }));
  return true;
}

void UpdateRig::Replace(GLuint& slot, GLuint texture) {
  // The rig owns every input texture: the old one is deleted when replaced, and Replace(slot, 0)
  // just frees it.
  if (slot) glDeleteTextures(1, &slot);
  slot = texture;
}

void UpdateRig::Release() {
  // The block buffer goes first so its map entry never outlives the program name.
  ReleaseBlockBuffer(program_);
  if (program_) glDeleteProgram(program_);
  program_ = 0;
  sets_[0].Release();
  sets_[1].Release();
  Replace(look_, 0);
  Replace(phys_, 0);
  Replace(field_, 0);
  Replace(motion_, 0);
}

Pieces UpdateRig::Step(const UpdateUniforms& u) {
  glUseProgram(program_);
  // Unit order must match `units` below entry for entry: unit 7 is s3Tex, after the motion field.
  const char* samplers[] = {"fxTex", "s0Tex", "s1Tex", "s2Tex", "physTex", "fieldTex", "motionTex", "s3Tex"};
  for (int s = 0; s < 8; ++s) SetInt(program_, samplers[s], s);
  SetFloat(program_, "stepTime", u.dt);
  SetFloat(program_, "amount", u.amount);
  SetFloat(program_, "inertia", u.inertia);
  SetFloat(program_, "seed", u.seed);
  SetFloat(program_, "aspect", u.aspect);
  SetFloat(program_, "useMotion", u.useMotion);
  const vex::Material& m = u.mat;
  SetFloat(program_, "mG", m.mG);
  SetFloat(program_, "mTau", m.mTau);
  SetFloat(program_, "mInherit", m.mInherit);
  SetFloat(program_, "mPop", m.mPop);
  SetFloat(program_, "mSpin", m.mSpin);
  SetFloat(program_, "mLife", m.mLife);
  SetFloat(program_, "mSizeMin", m.mSizeMin);
  SetFloat(program_, "mSizeMax", m.mSizeMax);
  SetFloat(program_, "mSpawn", m.mSpawn);
  SetFloat(program_, "mDrip", m.mDrip);
  SetFloat(program_, "mTurb", m.mTurb);
  SetFloat(program_, "mSizeBy", m.mSizeBy);
  SetFloat(program_, "mRest", m.mRest);
  SetFloat(program_, "mFric", m.mFric);
  // Collide scales the material's own value, while ground replaces mFloor outright.
  SetFloat(program_, "mCollide", m.mCollide * u.collide);
  SetFloat(program_, "mFloor", u.ground);

  // Reads one set and writes the other, then flips: with current_ 0 it reads sets_[0], writes
  // sets_[1], and current_ becomes 1, so GetPieces returns the new frame.
  const StateSet& cur = sets_[current_];
  const StateSet& next = sets_[1 - current_];
  const std::vector<GLuint> units = {look_, cur.texture[0], cur.texture[1], cur.texture[2],
                                     phys_, field_,         motion_,        cur.texture[3]};
  if (fourDraws_) {
    for (int stage = 0; stage < 4; ++stage) {
      // DrawPass ends with glUseProgram(0), and the glUniform1f fallback in SetFloat needs the
      // program current again.
      glUseProgram(program_);
      SetFloat(program_, "stage", static_cast<float>(stage));
      DrawPass(program_, next.fbo[stage], kPieces, 1, units);
    }
  } else {
    DrawPass(program_, next.all, kPieces, 1, units);
  }
  current_ = 1 - current_;
  return GetPieces();
}

CompositeRig::CompositeRig()
    : composite_([this](const char* program, const char* builtIn) {
        return std::string(program) == "debrisComposite" && !source_.empty() ? source_.c_str() : builtIn;
      }) {}

bool CompositeRig::Init(const std::string& compositeSource) {
  source_ = compositeSource;
  // Short-circuits: a failed step skips the ones after it.
  return quad_.Initialise() && composite_.EnsurePrograms() &&
         poses_.Create(vex::TiledComposite::kPoseColumns, vex::TiledComposite::kPoseRows, GL_RGBA32F);
}

void CompositeRig::Release() {
  composite_.Release();
  poses_.Release();
  quad_.Release();
}

void CompositeRig::Draw(GLuint fbo, const GLint viewport[4], GLuint look, GLuint atlas, const StateSet& state,
                        const CompositeUniforms& u, bool listAll) {
  vex::CompositeInputs in;
  in.look = look;
  in.atlas = atlas;
  std::copy(state.texture.begin(), state.texture.end(), in.state);
  in.poses = &poses_;
  in.aspect = u.aspect;
  in.ptime = u.ptime;
  in.lastDt = u.lastDt;
  in.mat = &u.mat;
  std::copy(viewport, viewport + 4, in.viewport);
  // kNone makes every piece listed at every pixel, bypassing the tile pass's culling.
  composite_.SetCulling(listAll ? vex::TiledComposite::Culling::kNone : vex::TiledComposite::Culling::kTiles);
  // Bound before the guard so the guard records this framebuffer as the one the call found.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  {
    // As in a host call: the composite draws into the framebuffer the call found.
    const ffglkit::HostGLState call;
    composite_.Draw(in, quad_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint32_t> CompositeRig::ReadTiles() const { return ReadTileSets(composite_.Tiles()); }

std::vector<uint32_t> ReadTileSets(const vex::TileSets& tiles) {
  std::vector<uint32_t> words(static_cast<size_t>(tiles.Columns()) * tiles.Rows() * 4);
  // No columns or rows means no GL calls and an empty result.
  if (words.empty()) return words;
  glBindTexture(GL_TEXTURE_2D, tiles.Texture());
  // Each texel is four 32-bit words, so alignment 4 keeps rows tightly packed.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT, words.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return words;
}

float SpawnWorld::LargeBlur(float v) const {
  if (flatField) return 0.9f;
  const float d = bodyAbove ? v - 0.5f : 0.5f - v;
  // With the body below, v = 0.3 gives d = 0.2 and returns 1.0, v = 0.7 returns 0.0, and v = 0.5
  // sits on the outline at 0.5.
  return std::clamp(0.5f + 2.5f * d, 0.0f, 1.0f);
}

void BuildSpawnWorld(UpdateRig& rig, const SpawnWorld& w) {
  rig.SetLook(MakeByteTexture(64, 36, [&](float u, float) {
    // Premultiplied: the colour channels are scaled by the same alpha.
    const float a = u < 0.5f ? w.lookAlphaLeft : 0.0f;
    return std::array<float, 4>{0.5f * a, 0.3f * a, 0.2f * a, a};
  }));
  rig.SetField(MakeFloatTexture(480, 270, [&](float, float v) {
    const float b = w.LargeBlur(v);
    // Strictly above 0.5, so the outline row itself counts as outside.
    const float inside = b > 0.5f ? 1.0f : 0.0f;
    return std::array<float, 4>{inside, b, b, 0.5f};
  }));
  // Capturing w by reference is enough, because the callback runs only inside MakeFloatTexture,
  // before BuildSpawnWorld returns.
  rig.SetPhys(MakeFloatTexture(480, 270, [&](float, float) { return std::array<float, 4>{w.bodyVelX, 0, 0, 0}; }));
  rig.SetMotion(MakeFloatTexture(480, 270, [&](float, float) { return std::array<float, 4>{w.motion, 0, 0, 0}; }));
}

}  // namespace debristest
