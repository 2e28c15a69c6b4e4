// The pieces' one hash: a cheap value in [0, 1) from two numbers. The update
// draws births, turbulence and drips from it and the poses pass the blink and
// tint of some shapes; both must read the same numbers for a piece.
float h21(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}
