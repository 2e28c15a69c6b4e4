/*
 * Reads and writes 8-bit RGBA PNG files through libpng's simplified API, and creates folder
 * chains. ReadPng reads the header first and checks the size before any pixel buffer is made, then
 * decodes straight into the Image. WritePngAtomic encodes into a uniquely named temporary file in
 * the target's folder, flushes, closes and sets its mode, then renames it over the target. Any
 * failure after the temporary file exists removes it. MakeDirectories creates each missing prefix
 * of a path in turn.
 */
#include "host/PngIo.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vexhost {

namespace {
// Reads errno at the moment of the call, so it must run before any other library call can change
// errno.
std::string Errno() { return std::strerror(errno); }
}  // namespace

bool ReadPng(const std::string& path, int maxSide, Image* out, std::string* error) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    *error = path + ": " + Errno();
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  bool ok = false;
  // Only the header is read here, so width and height are known while no pixel memory exists yet.
  if (!png_image_begin_read_from_stdio(&image, file)) {
    *error = path + ": not a readable PNG (" + image.message + ")";
  } else if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
             image.height > static_cast<png_uint_32>(maxSide)) {
    *error = path + ": picture of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
             " is beyond the limit of " + std::to_string(maxSide) + " pixels per side";
    // finish_read is never reached on this path, so the reader state opened by begin_read is
    // released here.
    png_image_free(&image);
  } else {
    // Asking for RGBA makes libpng convert palette, gray and 16-bit sources to 8-bit RGBA as it
    // decodes.
    image.format = PNG_FORMAT_RGBA;
    Image result(static_cast<int>(image.width), static_cast<int>(image.height));
    // A row stride of 0 means tightly packed rows; no background colour or colormap is given.
    if (png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr)) {
      *out = std::move(result);
      ok = true;
    } else {
      *error = path + ": damaged PNG (" + image.message + ")";
    }
  }
  // Every path that opened the file closes it here, the error paths included.
  std::fclose(file);
  return ok;
}

bool WritePngAtomic(const std::string& path, const Image& straight, std::string* error) {
  // The buffer must hold exactly width*height*4 bytes; for example, a 2x3 picture needs 24.
  if (straight.Empty() || straight.rgba.size() != static_cast<size_t>(straight.width) * straight.height * 4) {
    *error = path + ": nothing to write";
    return false;
  }
  // The temporary file lives in the target's folder (rename is atomic only within
  // one file system) and starts with a dot so that no "*.png" pattern picks it up.
  const size_t slash = path.find_last_of('/');
  // For "out/a.png" the folder is "out/", the name "a.png" and the temporary
  // "out/.a.png.tmp-XXXXXX"; with no slash the temporary goes in the current folder.
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = folder + "." + name + ".tmp-XXXXXX";
  // mkstemp replaces the X's inside temp itself, so temp then holds the real name used by chmod,
  // rename and unlink.
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    *error = path + ": cannot create: " + Errno();
    return false;
  }
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    *error = path + ": cannot write: " + Errno();
    close(fd);
    // When fdopen fails the descriptor is still owned here, so it is closed and the empty
    // temporary file is removed.
    unlink(temp.c_str());
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(straight.width);
  image.height = static_cast<png_uint_32>(straight.height);
  image.format = PNG_FORMAT_RGBA;
  bool ok = png_image_write_to_stdio(&image, file, 0, straight.rgba.data(), 0, nullptr) != 0;
  if (!ok) *error = path + ": cannot encode PNG (" + image.message + ")";
  png_image_free(&image);
  // A flush or close error replaces the message only when nothing failed earlier, so the first
  // reason is kept; fclose still runs to release the descriptor.
  if (std::fflush(file) != 0 && ok) {
    *error = path + ": cannot write: " + Errno();
    ok = false;
  }
  if (std::fclose(file) != 0 && ok) {
    *error = path + ": cannot write: " + Errno();
    ok = false;
  }
  // mkstemp creates the file readable by its owner only; give it the usual mode.
  if (ok) {
    // The umask can only be read by setting it, so it is set to 0 and restored at once; a mask of
    // 022 gives mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(temp.c_str(), 0666 & ~mask);
  }
  // rename replaces an existing target in one step, so a reader sees either the old picture or the
  // whole new one.
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    *error = path + ": cannot write: " + Errno();
    ok = false;
  }
  // This removes the temporary file after a failed encode, flush, close or rename.
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool MakeDirectories(const std::string& path, std::string* error) {
  if (path.empty()) return true;
  std::string partial;
  size_t pos = 0;
  while (pos != std::string::npos) {
    // The search starts one past the last slash, so a leading slash is never a cut; "/a/b" gives
    // "/a" and then "/a/b", and the npos pass takes the whole path.
    pos = path.find('/', pos + 1);
    partial = path.substr(0, pos);
    if (partial.empty()) continue;
    struct stat st;
    if (stat(partial.c_str(), &st) == 0) {
      // A component that exists but is not a directory stops the walk with an error.
      if (!S_ISDIR(st.st_mode)) {
        *error = partial + ": exists and is not a folder";
        return false;
      }
      continue;
    }
    // EEXIST is tolerated in case the folder appeared between stat and mkdir; the 0777 mode is
    // narrowed by the umask.
    if (mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) {
      *error = partial + ": cannot create folder: " + Errno();
      return false;
    }
  }
  return true;
}

}  // namespace vexhost
