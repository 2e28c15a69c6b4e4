/*
 * Saves the host's GL state around one host call, sets the few states the passes depend on, and
 * puts the saved values back. The constructor runs Backup, then SetUpForPasses, then makes the
 * call's state cache from the backed-up framebuffer, viewport and debug-group room. The destructor
 * ends that cache and then runs Restore. Backup must come first, because every value it reads
 * would otherwise be the plugin's and not the host's.
 */
#include "gl/HostGLState.h"

#include "gl/ProgramInterface.h"

namespace ffglkit {

namespace {

void SetEnabled(GLenum cap, GLboolean on) {
  if (on) {
    glEnable(cap);
  } else {
    glDisable(cap);
  }
}

}  // namespace

// Asked with the rest of the backup, so that the frame itself reads nothing back.
bool HostGLState::DebugGroupRoomNow() {
  // Without KHR_debug or its loaded push and pop functions, no group is ever pushed.
  if (!GLAD_GL_KHR_debug || glPushDebugGroup == nullptr || glPopDebugGroup == nullptr) return false;
  GLint depth = 0, most = 0;
  glGetIntegerv(GL_DEBUG_GROUP_STACK_DEPTH, &depth);
  glGetIntegerv(GL_MAX_DEBUG_GROUP_STACK_DEPTH, &most);
  // One more group must keep the depth below the maximum: depth 1 and maximum 64 give true, and
  // depth 63 gives false.
  return depth + 1 < most;
}

namespace {

// Reads one face's seven stencil values; the front and back faces differ only in the query enums
// passed in.
void BackUpStencilFace(HostGLState::StencilFace& f, GLenum func, GLenum ref, GLenum valueMask, GLenum writeMask,
                       GLenum fail, GLenum depthFail, GLenum depthPass) {
  glGetIntegerv(func, &f.func);
  glGetIntegerv(ref, &f.ref);
  glGetIntegerv(valueMask, &f.valueMask);
  glGetIntegerv(writeMask, &f.writeMask);
  glGetIntegerv(fail, &f.fail);
  glGetIntegerv(depthFail, &f.depthFail);
  glGetIntegerv(depthPass, &f.depthPass);
}

}  // namespace

HostGLState::HostGLState() {
  Backup();
  SetUpForPasses();
  // Made after the set-up, so that the cache starts from the bindings the passes actually find.
  cache_.emplace(static_cast<GLuint>(drawFramebuffer_), viewport_, debugGroupRoom_);
}

HostGLState::~HostGLState() {
  // The call's cache ends before the host's state is written back.
  cache_.reset();
  Restore();
}

void HostGLState::Backup() {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
  glGetIntegerv(GL_VIEWPORT, viewport_);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
  glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer_);
  glGetIntegerv(GL_UNIFORM_BUFFER_BINDING, &uniformBuffer_);
  // The indexed binding at the passes' block point is read separately from the generic one,
  // together with its start and size, so that Restore can tell a range binding from a whole-buffer
  // binding.
  glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, kUniformBlockBinding, &blockBuffer_);
  glGetInteger64i_v(GL_UNIFORM_BUFFER_START, kUniformBlockBinding, &blockStart_);
  glGetInteger64i_v(GL_UNIFORM_BUFFER_SIZE, kUniformBlockBinding, &blockSize_);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
  for (int unit = 0; unit < kUnits; ++unit) {
    // Selecting each unit changes the active unit, which is why it was saved first and is put back
    // after the loop.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &textures_[unit]);
    glGetIntegerv(GL_SAMPLER_BINDING, &samplers_[unit]);
  }
  glActiveTexture(static_cast<GLenum>(activeTexture_));
  for (int i = 0; i < kDrawBuffers; ++i) {
    const GLuint index = static_cast<GLuint>(i);
    // Blend and colour mask are read per draw buffer, because a host may set them differently for
    // each one.
    blend_[i] = glIsEnabledi(GL_BLEND, index);
    glGetBooleani_v(GL_COLOR_WRITEMASK, index, colorMask_[i]);
  }
  for (int i = 0; i < kClipDistances; ++i) clipDistance_[i] = glIsEnabled(GL_CLIP_DISTANCE0 + static_cast<GLenum>(i));
  glGetIntegerv(GL_POLYGON_MODE, polygonMode_);
  scissorTest_ = glIsEnabled(GL_SCISSOR_TEST);
  depthTest_ = glIsEnabled(GL_DEPTH_TEST);
  stencilTest_ = glIsEnabled(GL_STENCIL_TEST);
  BackUpStencilFace(stencil_[0], GL_STENCIL_FUNC, GL_STENCIL_REF, GL_STENCIL_VALUE_MASK, GL_STENCIL_WRITEMASK,
                    GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL, GL_STENCIL_PASS_DEPTH_PASS);
  BackUpStencilFace(stencil_[1], GL_STENCIL_BACK_FUNC, GL_STENCIL_BACK_REF, GL_STENCIL_BACK_VALUE_MASK,
                    GL_STENCIL_BACK_WRITEMASK, GL_STENCIL_BACK_FAIL, GL_STENCIL_BACK_PASS_DEPTH_FAIL,
                    GL_STENCIL_BACK_PASS_DEPTH_PASS);
  cullFace_ = glIsEnabled(GL_CULL_FACE);
  rasterizerDiscard_ = glIsEnabled(GL_RASTERIZER_DISCARD);
  logicOp_ = glIsEnabled(GL_COLOR_LOGIC_OP);
  alphaToCoverage_ = glIsEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE);
  sampleMask_ = glIsEnabled(GL_SAMPLE_MASK);
  // Read here, with the rest of the backup, so that the frame itself queries nothing.
  debugGroupRoom_ = DebugGroupRoomNow();
}

// Each pass draws one full-screen quad (wound clockwise) and writes every channel of
// every pixel it covers; nothing may blend, clip, cull, mask or discard it.
void HostGLState::SetUpForPasses() {
  glDisable(GL_BLEND);
  // Sets the mask for every draw buffer at once; Restore puts the per-buffer masks back.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_RASTERIZER_DISCARD);
  glDisable(GL_COLOR_LOGIC_OP);
  glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  glDisable(GL_SAMPLE_MASK);
  // The vertex stage writes no clip distance: an enabled one would clip at random.
  for (int i = 0; i < kClipDistances; ++i)
    if (clipDistance_[i]) glDisable(GL_CLIP_DISTANCE0 + static_cast<GLenum>(i));
  // New targets are allocated without data; a bound unpack buffer would make that
  // data an offset into the host's buffer.
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

void HostGLState::Restore() const {
  for (int i = 0; i < kDrawBuffers; ++i) {
    const GLuint index = static_cast<GLuint>(i);
    // Only buffers that had blending are re-enabled, because the set-up left blending off
    // everywhere.
    if (blend_[i]) glEnablei(GL_BLEND, index);
    glColorMaski(index, colorMask_[i][0], colorMask_[i][1], colorMask_[i][2], colorMask_[i][3]);
  }
  for (int i = 0; i < kClipDistances; ++i)
    if (clipDistance_[i]) glEnable(GL_CLIP_DISTANCE0 + static_cast<GLenum>(i));
  // The front-face value is used for both faces.
  glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(polygonMode_[0]));
  SetEnabled(GL_SCISSOR_TEST, scissorTest_);
  SetEnabled(GL_DEPTH_TEST, depthTest_);
  SetEnabled(GL_STENCIL_TEST, stencilTest_);
  const GLenum faces[2] = {GL_FRONT, GL_BACK};
  for (int i = 0; i < 2; ++i) {
    const StencilFace& f = stencil_[i];
    glStencilFuncSeparate(faces[i], static_cast<GLenum>(f.func), f.ref, static_cast<GLuint>(f.valueMask));
    glStencilOpSeparate(faces[i], static_cast<GLenum>(f.fail), static_cast<GLenum>(f.depthFail),
                        static_cast<GLenum>(f.depthPass));
    glStencilMaskSeparate(faces[i], static_cast<GLuint>(f.writeMask));
  }
  SetEnabled(GL_CULL_FACE, cullFace_);
  SetEnabled(GL_RASTERIZER_DISCARD, rasterizerDiscard_);
  SetEnabled(GL_COLOR_LOGIC_OP, logicOp_);
  SetEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE, alphaToCoverage_);
  SetEnabled(GL_SAMPLE_MASK, sampleMask_);

  // Walking the units leaves the last unit active, so the host's active unit is restored after the
  // loop.
  for (int unit = 0; unit < kUnits; ++unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textures_[unit]));
    glBindSampler(static_cast<GLuint>(unit), static_cast<GLuint>(samplers_[unit]));
  }
  glActiveTexture(static_cast<GLenum>(activeTexture_));
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpackBuffer_));
  // A range bound with glBindBufferRange comes back as a range, a whole buffer as one.
  if (blockBuffer_ != 0 && blockSize_ > 0) {
    glBindBufferRange(GL_UNIFORM_BUFFER, kUniformBlockBinding, static_cast<GLuint>(blockBuffer_),
                      static_cast<GLintptr>(blockStart_), static_cast<GLsizeiptr>(blockSize_));
  } else {
    glBindBufferBase(GL_UNIFORM_BUFFER, kUniformBlockBinding, static_cast<GLuint>(blockBuffer_));
  }
  // Comes after the indexed bind, because glBindBufferRange and glBindBufferBase also set the
  // generic binding.
  glBindBuffer(GL_UNIFORM_BUFFER, static_cast<GLuint>(uniformBuffer_));
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer_));
  glBindVertexArray(static_cast<GLuint>(vertexArray_));
  glUseProgram(static_cast<GLuint>(program_));
  glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  // The framebuffers are restored last, after every other binding has been put back.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer_));
}

}  // namespace ffglkit
