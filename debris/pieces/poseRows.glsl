// The rows of the per-piece values the composite reads (one column per piece):
// worked out once a frame by debrisPoses.glsl, so the composite's per-pixel work is
// only what depends on the pixel.
const int kRowReach = 0;   // centre in P (xy), reach, life
const int kRowFrame = 1;   // contact shadow's 2 sz0^2 and height fade (-1: none), flutter sway in x, size
const int kRowTravel = 2;  // shutter direction (xy) and shortening (0: none), a gas cloud's grown area
const int kRowTurn = 3;    // cos and sin of the angle, tilt foreshortening, end-of-life blend
const int kRowShape = 4;   // what the material's shape needs (see debrisPoses.glsl)
const int kRowTone = 5;    // colour factor, depth, phase, coverage factor
const int kRowLight = 6;   // key light on the face, back-face dimming, highlight, floor nearness
const int kRowColour = 7;  // colour of shapes drawn in one colour, straight
const int kRowQuant = 8;   // centre snapped to the size grid (quantised materials)
const int kPoseRows = 9;
