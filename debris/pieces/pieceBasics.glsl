// What the composite and its per-piece pass both use: the key light, straight
// colour from premultiplied and the atlas tile of a piece. The including program
// declares atlasTex (12 x 8 tiles, one per piece).

const vec3 Lk = vec3(-0.4472, 0.6202, 0.6202);  // key light, deliberately unnormalised
const vec3 kUp = vec3(0.0, 0.0, 1.0);

// Straight colour of a premultiplied one, or d where there is no colour to recover.
vec3 unpm(vec4 c, vec3 d) { return c.a > 1e-3 ? c.rgb / c.a : d; }

vec4 atlasAt(int i, vec2 t) {
  vec2 tile = vec2(float(i % 12), float(i / 12));
  return textureLod(atlasTex, (tile + t) / vec2(12.0, 8.0), 0.0);
}
