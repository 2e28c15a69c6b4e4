// PNG files through libpng's simplified API: 8-bit straight-alpha RGBA in and out.
// Writes go to a hidden temporary file next to the target and are renamed into
// place only when complete, so an interrupted or failed run never leaves a
// truncated picture under the final name.
#pragma once

#include <string>

#include "host/Image.h"

namespace vexhost {

// Reads any PNG as straight RGBA8. Pictures wider or taller than maxSide are
// refused before their pixels are allocated.
bool ReadPng(const std::string& path, int maxSide, Image* out, std::string* error);

// Writes a straight-alpha RGBA8 picture atomically (temporary name, then rename).
bool WritePngAtomic(const std::string& path, const Image& straight, std::string* error);

// Creates a folder and its missing parents.
bool MakeDirectories(const std::string& path, std::string* error);

}  // namespace vexhost
