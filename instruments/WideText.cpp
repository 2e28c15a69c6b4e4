/*
 * Converts UTF-8 text to the platform's wide characters and, on Windows, back to UTF-8. On Windows
 * each direction asks the system for the output length first, then converts into a buffer of
 * exactly that size, and widen falls back to the ANSI code page when strict UTF-8 fails. Elsewhere
 * a strict decoder runs first and, on any fault, each byte becomes one wide character.
 */
#include "instruments/WideText.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace vex {

#ifdef _WIN32

namespace {
// Failure gives empty text, which widen takes as the signal to try the next code page.
std::wstring ToWide(const std::string& text, UINT codePage, DWORD flags) {
  const int size = static_cast<int>(text.size());
  const int count = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (count <= 0) return std::wstring();
  std::wstring out(static_cast<size_t>(count), L'\0');
  if (MultiByteToWideChar(codePage, flags, text.data(), size, &out[0], count) != count) return std::wstring();
  return out;
}
}  // namespace

std::wstring widen(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  // MB_ERR_INVALID_CHARS makes an invalid sequence fail the whole conversion instead of being
  // replaced, so the ANSI fallback runs.
  std::wstring out = ToWide(utf8, CP_UTF8, MB_ERR_INVALID_CHARS);
  if (out.empty()) out = ToWide(utf8, CP_ACP, 0);
  return out;
}

std::string narrow(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  const int count = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return std::string();
  std::string out(static_cast<size_t>(count), '\0');
  if (WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, &out[0], count, nullptr, nullptr) != count) return std::string();
  return out;
}

#else

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no
// truncated sequences. Returns false at the first fault.
bool DecodeUtf8(const std::string& text, std::wstring* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char lead = p[i];
    char32_t cp = 0;
    size_t extra = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1F;
      extra = 1;
      minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0F;
      extra = 2;
      minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07;
      extra = 3;
      minimum = 0x10000;
    } else {
      return false;
    }
    // Counts the bytes left after the lead: a three-byte lead at the second-to-last position has
    // extra 2 but only 1 byte left, so it fails.
    if (extra > n - i - 1) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char c = p[i + k];
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // The minimum rejects overlong forms: 0xC0 0x80 decodes to 0, below 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out->push_back(static_cast<wchar_t>(cp));
    i += extra + 1;
  }
  return true;
}

}  // namespace

std::wstring widen(const std::string& utf8) {
  std::wstring out;
  // One wide character per byte at most, so the input size is enough.
  out.reserve(utf8.size());
  if (DecodeUtf8(utf8, &out)) return out;
  out.clear();
  for (unsigned char c : utf8) out.push_back(static_cast<wchar_t>(c));
  return out;
}

#endif

}  // namespace vex
