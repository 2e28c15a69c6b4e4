// The main program's frame values (framework/MainUniforms.h), set by the frame
// pipeline for every draw of the main program. Both stages declare the block, word
// for word: the vertex stage reads maxUV.
layout(std140) uniform MainUniforms {
    vec4 inputRect;        // the input's texels' centres: min uv (xy), max uv (zw), half a texel in
    vec2 maxUV;            // visible part of the input texture
    vec2 fieldTexel;       // the unit of field-based sizes, in uv (library/common.glsl)
    vec2 resolution;       // the size drawn at, in pixels
    float beatClock;       // host bars elapsed, fractional
    float fxInertiaPre;    // the displacement was low-passed per field texel
    float fxInertiaReach;  // the inertia reach ran: its cells can skip the disc
    float fxInertiaDisc;   // the disc pass drew each pixel's disc into inertiaDisc
    vec2 fxDiscOrigin;     // the disc target's pixel at gl_FragCoord (0, 0)
};
