// Instances that a host de-instantiated while another GL context than their own was
// current. Deleting their GL names there would delete whatever those names mean in
// that context (the host's own textures, framebuffers and programs), so their GL
// release waits until a later GL call of the host (codes 17, 18, 19) arrives with
// the owning context current. The host's id is invalid from the moment of code 19.
//
// If the owning context is destroyed before that, its objects go with it and the
// parked instance is simply never released (a known, bounded leak of CPU memory):
// no GL call is ever made for it in a context that does not own it.
#pragma once

#include <cstddef>
#include <memory>

class CFFGLPlugin;

namespace ffglkit {
namespace ParkedInstances {

// Takes ownership of an instance whose context is not current. Safe from any thread:
// the list has its own lock, never held while an instance is released.
void Park(std::shared_ptr<CFFGLPlugin> plugin);
// Releases the GL resources of, and deletes, every parked instance that the current
// context owns. Cheap when nothing is parked.
void ReleaseOwnedByCurrentContext();
std::size_t Count();

}  // namespace ParkedInstances
}  // namespace ffglkit
