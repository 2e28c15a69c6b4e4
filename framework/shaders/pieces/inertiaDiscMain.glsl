// The disc pass: the inertia disc of every pixel the inertia reach does not skip,
// drawn into a target of the main pass's size before the main pass reads it there.
// Its vertex stage is the main program's, and its frame values the same, so each
// pixel's uv0 and disc are the main program's own. Compiled twice: as the stencil
// mark (FX_INERTIA_DISC_MARK), which discards the pixels the reach skips and writes
// no colour, and as the disc itself, drawn only on the marked pixels, so that a
// software rasteriser runs no tap where the disc would fade to nothing.
void main()
{
    vec2 uv0 = i_uv / maxUV;
#ifdef FX_INERTIA_DISC_MARK
    if (fxInertiaStill(uv0)) discard;
    fragColor = vec4(0.0);
#else
    fragColor = vec4(fxInertiaDiscAt(uv0), 0.0, 0.0);
#endif
}
