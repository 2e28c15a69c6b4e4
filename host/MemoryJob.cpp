/*
 * Measures the GPU memory that the plugin's instances hold, at three sizes with and without
 * debris, and prints one table row per case. Each case uses a fresh session, so earlier cases add
 * nothing to its counts. Within a session the baseline is taken after the input upload and the
 * settings are resolved, then two layers are added in turn and each is measured against that
 * baseline.
 */
#include "host/MemoryJob.h"

#include <cstdio>
#include <string>
#include <vector>

#include "host/GpuMemory.h"
#include "host/HostSession.h"
#include "host/Interrupt.h"

namespace vexhost {

namespace {

constexpr int kFrames = 3;  // enough for every target of the look to exist

struct Size {
  int width;
  int height;
};
// Each size is measured twice, once with debris off and once with Fragment debris.
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}, {3840, 2160}};

struct Measured {
  GpuBytes oneLayer;
  GpuBytes twoLayers;
};

// An opaque ellipse on transparent black: the input's content does not change what
// the instances hold, only its size does.
Image Figure(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The pixel-centre offset from the middle, in units of the image size; the ellipse's
      // half-axes are 0.2 across and 0.4 down.
      const double dx = (x + 0.5) / width - 0.5, dy = (y + 0.5) / height - 0.5;
      if (dx * dx / 0.04 + dy * dy / 0.16 > 1.0) continue;
      uint8_t* p = image.Pixel(x, y);
      p[0] = 200, p[1] = 160, p[2] = 120, p[3] = 255;
    }
  return image;
}

// Instantiates, applies the settings and runs kFrames frames. An interrupt is checked before every
// frame.
JobResult Layer(HostSession& s, const std::vector<ParamValue>& values, ffgl::FFInstanceID* instance) {
  JobResult r = s.Instantiate(&s.plugin, instance);
  if (r.code) return r;
  if (r = s.Apply(&s.plugin, *instance, values); r.code) return r;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (Interrupted()) return JobResult::Fail(kExitInterrupted, "interrupted");
    if (r = s.RunFrame(&s.plugin, *instance, frame, 30.0, 120.0); r.code) return r;
  }
  return JobResult::Ok();
}

JobResult Measure(const HostOptions& o, Size size, const std::vector<Assignment>& settings, Measured* out) {
  HostSession s;
  JobResult r = s.LoadPlugin(&s.plugin, o.pluginPath);
  if (r.code) return r;
  if (r = s.StartGL(); r.code) return r;
  if (r = s.CheckSize(size.width, size.height); r.code) return r;
  if (r = s.CreateRunner(size.width, size.height); r.code) return r;
  std::string error;
  if (!s.runner.UploadInput(Figure(size.width, size.height), &error)) return JobResult::Fail(kExitFailure, error);
  std::vector<ParamValue> values;
  if (r = ResolveSettings(s.plugin.Info(), settings, &values); r.code) return r;
  // The baseline is taken after the runner and the input texture exist, so only memory held by the
  // instances is counted.
  const GpuBytes host = CountGpuBytes();
  ffgl::FFInstanceID first = nullptr, second = nullptr;
  if (r = Layer(s, values, &first); r.code) return r;
  out->oneLayer = CountGpuBytes() - host;
  if (r = Layer(s, values, &second); r.code) return r;
  // Measured with both layers alive, which gives their combined footprint.
  out->twoLayers = CountGpuBytes() - host;
  // The instances are de-instantiated in reverse order of creation.
  s.Deinstantiate(&s.plugin, second);
  s.Deinstantiate(&s.plugin, first);
  return JobResult::Ok();
}

double Megabytes(uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

JobResult RunMemory(const HostOptions& o) {
  std::vector<Assignment> withDebris = o.sets;
  // The debris settings are appended after the user's, so they come last in the list.
  withDebris.push_back({"Material", "Fragment"});
  withDebris.push_back({"Debris", "1"});
  std::printf("GPU memory held by the plugin's instances (textures, renderbuffers, buffers; MB = 2^20 bytes)\n");
  std::printf("| size | debris | one layer | a second layer adds | shared by the layers | 16 layers |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const Size& size : kSizes) {
    for (bool debris : {false, true}) {
      Measured m;
      JobResult r = Measure(o, size, debris ? withDebris : o.sets, &m);
      if (r.code) return r;
      const uint64_t one = m.oneLayer.Total();
      const uint64_t added = m.twoLayers.Total() - one;
      // Memory shared between layers is the part of the first layer that the second does not
      // repeat. For example, one = 100 MB and added = 60 MB give 40 MB shared. If added is at
      // least one, shared is 0.
      const uint64_t shared = one > added ? one - added : 0;
      std::printf("| %dx%d | %s | %.1f MB | %.1f MB | %.1f MB | %.0f MB |\n", size.width, size.height,
                  debris ? "Fragment" : "off", Megabytes(one), Megabytes(added), Megabytes(shared),
                  Megabytes(shared + 16 * added));
      std::fflush(stdout);
    }
  }
  return JobResult::Ok();
}

}  // namespace vexhost
