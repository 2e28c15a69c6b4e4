#version 410 core
// The composite over the screen tiles no piece can touch: the look alone, through
// the composite's own layering with every other layer empty.

in vec2 uv;
out vec4 fragColor;

uniform sampler2D fxTex;  // the look at the render size, premultiplied

#include "debris/pieces/compositeLayers.glsl"

void main() { fragColor = compositeLayers(texture(fxTex, uv), vec4(0.0), vec4(0.0), vec3(0.0), vec3(0.0), 0.0); }
