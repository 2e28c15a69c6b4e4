// Whether a value is a number, decided on its exponent bits: all ones is an
// infinity or not a number. A vendor compiler working with fast math may fold
// isnan() and comparisons with not-a-number away; the bits cannot be.
bool finiteBits(vec4 v) { return all(notEqual(floatBitsToUint(v) & uvec4(0x7f800000u), uvec4(0x7f800000u))); }
bool finiteBits(float x) { return (floatBitsToUint(x) & 0x7f800000u) != 0x7f800000u; }
