// A 5x7 pixel font for the labels of the contact sheet, so the sheet says what each
// row shows without a font library. Upper-case letters, digits and common signs;
// lower case is drawn as upper case, anything else as '?'.
#pragma once

#include <cstdint>
#include <string>

#include "host/Image.h"

namespace vexhost {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Width in pixels of a text drawn at a scale (one pixel of space between glyphs).
int TextWidth(const std::string& text, int scale);
// Draws opaque text with its top-left corner at (x, y); clipped to the picture.
void DrawText(Image* image, int x, int y, const std::string& text, int scale, uint8_t r, uint8_t g, uint8_t b);

}  // namespace vexhost
