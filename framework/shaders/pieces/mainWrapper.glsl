// The main program's own main: places the effect (renamed fxMainVex) on the
// displaced coordinate fxUV, then adds the framework's studio lighting and motion
// reveal on top of its result. Switched by the defines of the framework header so
// that an effect pays only for what it uses.

void main()
{
    vec2 uv0 = i_uv / maxUV;
    fxUV = i_uv;
    fxUV0 = i_uv;  // stays undisplaced, for screen-fixed overlays

#if FX_GENERIC_INERTIA
    if (Inertia > 0.0) {
        // The displacement's golden-angle disc, read once: large outputs have it
        // low-passed once per field texel, the others from the disc pass, which drew
        // each pixel's disc (zero where the inertia reach shows it would fade to
        // nothing, as the fade below then makes it). Neither is a loop or a branch
        // around taps: a software rasteriser runs both sides of every branch, and a
        // loop anywhere before the effect's own code costs it far more than the
        // disc's nine reads.
        vec2 Dm;
        if (fxInertiaPre > 0.5) {
            Dm = texture(inertiaField, clamp(uv0, 0.0, 1.0)).rg;
        } else {
            ivec2 last = textureSize(inertiaDisc, 0) - 1;
            ivec2 texel = clamp(ivec2(gl_FragCoord.xy) - ivec2(fxDiscOrigin), ivec2(0), last);
            Dm = texelFetch(inertiaDisc, texel, 0).rg;
        }
        float dl = length(Dm);
        if (dl > 0.02) Dm *= 0.02 / dl;
        // Fade tiny displacements out so the picture does not shimmer at rest.
        Dm *= smoothstep(0.0015, 0.005, dl);
        fxUV = i_uv - Dm * Inertia * maxUV;
    }
#endif

    fxMainVex();

#if FX_MAKE_3D
    if (Studio_3D > 0.001) {
        fragColor = make3DPM(fragColor, uv0, 0.9 * Studio_3D, 0.6 * Studio_3D, 0.7 * Studio_3D);
    }
#endif

#if FX_MOTION_REVEAL
    if (Motion_Mode > 0.5 && Motion > 0.001) {
        // revealField lives in the input texture's own coordinates, like the input.
        float mv = smoothstep(0.02, 0.5, texture(revealField, i_uv).r);
        fragColor = mix(srcPM(uv0), fragColor, mix(1.0, mv, Motion));
    }
#endif
}
