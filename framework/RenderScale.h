// The render scale chosen by Render_Scale: "Auto" (0), "Full" (1), "75%" (2) or
// "50%" (3). Auto renders at full size up to about 9.8 million output pixels and
// above that scales down to the pixel count of 3840 x 2160.
#pragma once

namespace vex {

// declared: whether the effect has Render_Scale at all (undeclared behaves as Auto);
// value: its value as the host set it; frameWidth / frameHeight: the frame viewport.
float RenderScaleFor(bool declared, float value, int frameWidth, int frameHeight);

}  // namespace vex
