// What the long-running tests share: run lengths that a script can raise, the
// process's resident memory, the live GL objects of every kind, and random
// parameter values inside each parameter's own range.
#pragma once

#include <glad/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "host/PluginLoader.h"
#include "tests/support/GLTestContext.h"

namespace endurance {

// A count from the environment (for the full runs of scripts/cycles and scripts/soak),
// or the short default the suite runs.
inline int CountFromEnv(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  const long v = std::strtol(text, nullptr, 10);
  return v > 0 && v < 10000000 ? static_cast<int>(v) : fallback;
}

inline double ResidentMegabytes() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0.0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Every live object of the six kinds in the current context. Names are probed up to
// the newest one GL would hand out now, so nothing made earlier escapes the count.
inline vextest::GLObjectCounts CountAllLiveObjects() {
  GLuint newest = 0, name = 0;
  glGenTextures(1, &name); newest = std::max(newest, name); glDeleteTextures(1, &name);
  glGenFramebuffers(1, &name); newest = std::max(newest, name); glDeleteFramebuffers(1, &name);
  glGenBuffers(1, &name); newest = std::max(newest, name); glDeleteBuffers(1, &name);
  glGenVertexArrays(1, &name); newest = std::max(newest, name); glDeleteVertexArrays(1, &name);
  glGenQueries(1, &name); newest = std::max(newest, name); glDeleteQueries(1, &name);
  name = glCreateProgram(); newest = std::max(newest, name); glDeleteProgram(name);
  return vextest::CountLiveObjects(std::max<GLuint>(newest + 64, 4096));
}

inline std::string Describe(const vextest::GLObjectCounts& c) {
  return std::to_string(c.textures) + " textures, " + std::to_string(c.framebuffers) + " framebuffers, " +
         std::to_string(c.programs) + " programs, " + std::to_string(c.buffers) + " buffers, " +
         std::to_string(c.vertexArrays) + " vertex arrays, " + std::to_string(c.queries) + " queries";
}

// A value a host could set: an option's entry index, or a point of the range.
inline float RandomValue(const vexhost::ParamInfo& p, std::mt19937& rng) {
  if (p.IsOption() && !p.elements.empty()) {
    std::uniform_int_distribution<int> pick(0, static_cast<int>(p.elements.size()) - 1);
    return static_cast<float>(pick(rng));
  }
  std::uniform_real_distribution<float> pick(p.min, p.max);
  return pick(rng);
}

}  // namespace endurance
