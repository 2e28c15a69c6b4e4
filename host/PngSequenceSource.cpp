/*
 * Turns an input string into an ordered list of PNG paths and hands out one frame per call. Open
 * takes a string containing '%' as a numbered pattern, a directory as every visible .png in it,
 * and anything else as a single still. It reads the first file to fix the size. Next serves that
 * cached first image for index 0, reads later files on demand and refuses any size change. Rewind
 * resets the index so the list can be replayed.
 */
#include "host/PngSequenceSource.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>

#include "host/PngIo.h"

namespace vexhost {

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// At least one character must come before the case-insensitive ".png", so a name that is only
// ".png" is refused.
bool EndsWithPng(const std::string& name) {
  return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".png") == 0;
}

}  // namespace

// Each '%' must start "%%", "%d" or "%0Nd"; "f_%04d.png" with 7 gives "f_0007.png". Any other use
// of '%' returns false and leaves out untouched.
bool ExpandFramePattern(const std::string& pattern, long long number, std::string* out) {
  std::string result;
  int fields = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      result += pattern[i];
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      result += '%';
      ++i;
      continue;
    }
    size_t j = i + 1;
    int width = 0;
    if (j < pattern.size() && pattern[j] == '0') {
      ++j;
      // Only one digit from 1 to 9 may follow "%0"; in "%012d" the '2' is not 'd', so that pattern
      // fails.
      if (j >= pattern.size() || pattern[j] < '1' || pattern[j] > '9') return false;
      width = pattern[j] - '0';
      ++j;
    }
    if (j >= pattern.size() || pattern[j] != 'd') return false;
    std::string digits = std::to_string(number);
    // Padding only lengthens: 12345 under "%03d" stays "12345".
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    result += digits;
    ++fields;
    i = j;
  }
  // Zero fields or more than one field are both rejected.
  if (fields != 1) return false;
  *out = result;
  return true;
}

bool IsFramePattern(const std::string& input) {
  std::string ignored;
  return ExpandFramePattern(input, 0, &ignored);
}

bool PngSequenceSource::Open(const std::string& input, std::string* error) {
  input_ = input;
  files_.clear();
  still_ = false;
  next_ = 0;
  struct stat st;
  // Any '%' makes the input a pattern, even when a file with that exact name exists.
  if (input.find('%') != std::string::npos) {
    std::string probe;
    if (!IsFramePattern(input)) {
      *error = input + ": a frame pattern needs exactly one %d or %0Nd (write %% for a percent sign)";
      return false;
    }
    long long start = -1;
    // Only 0 and 1 are tried as first numbers; start becomes the first one that names an existing
    // regular file.
    for (long long s = 0; s <= 1 && start < 0; ++s) {
      ExpandFramePattern(input, s, &probe);
      if (IsRegularFile(probe)) start = s;
    }
    if (start < 0) {
      ExpandFramePattern(input, 0, &probe);
      *error = input + ": no frames found (tried " + probe + " and the number 1)";
      return false;
    }
    // The count goes up until the first missing number, so a gap ends the sequence and later files
    // are ignored.
    for (long long n = start;; ++n) {
      ExpandFramePattern(input, n, &probe);
      if (!IsRegularFile(probe)) break;
      files_.push_back(probe);
    }
  } else if (stat(input.c_str(), &st) != 0) {
    *error = input + ": " + std::strerror(errno);
    return false;
  } else if (S_ISDIR(st.st_mode)) {
    DIR* dir = opendir(input.c_str());
    if (!dir) {
      *error = input + ": " + std::strerror(errno);
      return false;
    }
    const std::string folder = input.back() == '/' ? input : input + "/";
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      // Hidden files include the host's own unfinished temporary files.
      if (name.empty() || name[0] == '.' || !EndsWithPng(name)) continue;
      if (IsRegularFile(folder + name)) files_.push_back(folder + name);
    }
    closedir(dir);
    // The sort is byte-wise, so "f10.png" comes before "f2.png" unless the numbers are
    // zero-padded.
    std::sort(files_.begin(), files_.end());
    if (files_.empty()) {
      *error = input + ": no .png files in this folder";
      return false;
    }
  } else {
    files_.push_back(input);
    still_ = true;
  }
  // The first file is read even for a still; it sets Width and Height and is reused by Next.
  return ReadPng(files_.front(), maxSide_, &first_, error);
}

bool PngSequenceSource::Next(Image* frame, std::string* error) {
  error->clear();
  // A still never ends; each call gives another copy of the same picture.
  if (still_) {
    *frame = first_;
    return true;
  }
  if (next_ >= files_.size()) return false;
  const std::string& path = files_[next_];
  Image image;
  // Index 0 reuses the image read by Open, also after Rewind, so the first file is never decoded
  // twice.
  if (next_ == 0) {
    image = first_;
  } else if (!ReadPng(path, maxSide_, &image, error)) {
    return false;
  }
  if (image.width != first_.width || image.height != first_.height) {
    *error = path + ": is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
             " but the sequence started at " + std::to_string(first_.width) + "x" + std::to_string(first_.height);
    return false;
  }
  // next_ advances only after a good frame, so a failed read leaves the index on that file.
  ++next_;
  *frame = std::move(image);
  return true;
}

}  // namespace vexhost
