// The layers of a composite pixel, back to front: the pieces behind and their glow,
// the contact shadow, the look (which covers everything behind it), then the pieces
// in front and their glow. Shared by the full composite and the program for tiles
// no piece can touch, so both give the same pixel when every layer is empty.
// Premultiplied in, a valid premultiplied colour out.
vec4 compositeLayers(vec4 f, vec4 front, vec4 back, vec3 glowF, vec3 glowB, float shadow) {
  vec4 gB = vec4(glowB, clamp(max(glowB.r, max(glowB.g, glowB.b)), 0.0, 1.0));
  vec4 gF = vec4(glowF, clamp(max(glowF.r, max(glowF.g, glowF.b)), 0.0, 1.0));
  vec4 behind = back + gB * (1.0 - back.a);
  behind = behind + vec4(0.0, 0.0, 0.0, shadow) * (1.0 - behind.a);
  vec4 res = f + behind * (1.0 - f.a);
  vec4 infront = front + gF * (1.0 - front.a);
  vec4 o = infront + res * (1.0 - infront.a);
  float alpha = clamp(o.a, 0.0, 1.0);
  return vec4(clamp(o.rgb, vec3(0.0), vec3(alpha)), alpha);
}
