#include "host/SyntheticPerformer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vexhost {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec {
  double x, y;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

double Smoothstep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

enum class Material { Shirt, Skin, Trousers, Shoe, Scarf, Head };

// One body part: a capsule from a to b (a circle when a == b), in frame-height units.
struct Part {
  Vec a, b;
  double radius;
  Material material;
  double opacity;
};

struct Colour {
  double r, g, b;
};

// Where the figure stands and how its limbs are posed at time t. Units: the frame
// height, x to the right, y downwards.
struct Pose {
  std::vector<Part> parts;  // back to front
  Vec headCentre, up, side;
};

// Where the body stands and leans at time t, and how it bounces on the beat.
struct Stance {
  Vec hip, neck, head, up, side, down;
  double from, to, travel, beat;
};

Stance MakeStance(double aspect, double t) {
  // The dancer hops between marks on the floor: a quick move of a third of a second,
  // then it stands and dances on the spot. The sudden starts and stops are what make
  // inertia (lag and overshoot) and motion trails visible.
  static const double kMarks[] = {0.50, 0.32, 0.60, 0.40, 0.68, 0.46};
  const double period = 1.2;
  const double cycle = std::floor(t / period);
  const double f = t / period - cycle;
  const long long k = static_cast<long long>(cycle);
  const int n = 6;
  Stance s;
  s.from = kMarks[((k % n) + n) % n];
  s.to = kMarks[(((k + 1) % n) + n) % n];
  const double move = Smoothstep(0.0, 0.3, f);
  const double cx = aspect * (s.from + (s.to - s.from) * move) + 0.02 * std::sin(2.0 * kPi * t);
  // Leans into the move while it travels.
  s.travel = Smoothstep(0.0, 0.15, f) * (1.0 - Smoothstep(0.15, 0.3, f));
  const double lean = 1.2 * (s.to - s.from) * s.travel;

  s.beat = 2.0 * kPi * t;  // two bounces per second, 120 bpm
  const double hipY = 0.60 - 0.035 * std::fabs(std::sin(s.beat));
  const double tilt = 0.12 * std::sin(0.5 * s.beat) + lean;
  s.up = {std::sin(tilt), -std::cos(tilt)};
  s.side = {std::cos(tilt), std::sin(tilt)};
  s.down = s.up * -1.0;
  s.hip = {cx, hipY};
  s.neck = s.hip + s.up * 0.26;
  s.head = s.neck + s.up * 0.085 + s.side * (0.012 * std::sin(2.0 * s.beat));
  return s;
}

// The scarf hangs from the neck and trails away from the direction of travel; half
// transparent, it gives the alpha channel values between 0 and 1.
void AddScarf(const Stance& s, std::vector<Part>& parts) {
  const double trail = (s.to > s.from ? -1.0 : 1.0) * (0.12 + 0.10 * s.travel);
  const Vec scarf1 = s.neck + s.side * (trail * 0.6) + s.down * 0.06 + s.up * (0.015 * std::sin(1.5 * s.beat));
  const Vec scarf2 = s.neck + s.side * trail + s.down * (0.17 + 0.03 * std::sin(s.beat + 1.0));
  parts.push_back({s.neck + s.down * 0.01, scarf1, 0.03, Material::Scarf, 0.55});
  parts.push_back({scarf1, scarf2, 0.026, Material::Scarf, 0.55});
}

// Legs: the knees lift in turn on the beat.
void AddLegs(const Stance& s, std::vector<Part>& parts) {
  for (int side = -1; side <= 1; side += 2) {
    const Vec outward = s.side * static_cast<double>(side);
    const double lift = std::max(0.0, side < 0 ? std::sin(s.beat) : -std::sin(s.beat));
    const double thighAngle = 0.10 + 0.45 * lift;
    const double shinAngle = thighAngle - 0.9 * lift;
    const Vec hipJoint = s.hip + outward * 0.045;
    const Vec knee = hipJoint + (s.down * std::cos(thighAngle) + outward * std::sin(thighAngle)) * 0.17;
    const Vec ankle = knee + (s.down * std::cos(shinAngle) + outward * std::sin(shinAngle)) * 0.17;
    parts.push_back({hipJoint, knee, 0.042, Material::Trousers, 1.0});
    parts.push_back({knee, ankle, 0.034, Material::Trousers, 1.0});
    parts.push_back({ankle, ankle + outward * 0.045 + s.down * 0.01, 0.024, Material::Shoe, 1.0});
  }
}

// Arms swing up and out, each on its own phase, elbows bending twice per swing.
void AddArms(const Stance& s, std::vector<Part>& parts) {
  for (int side = -1; side <= 1; side += 2) {
    const Vec outward = s.side * static_cast<double>(side);
    const double phase = side < 0 ? 0.0 : 2.0;
    const double upper = (side < 0 ? 0.9 : 1.2) + (side < 0 ? 0.9 : 1.1) * std::sin(0.9 * s.beat + phase);
    const double fore = upper + 0.4 + 0.5 * std::sin(1.8 * s.beat + phase);
    const Vec shoulder = s.neck + outward * 0.08 + s.down * 0.02;
    const Vec elbow = shoulder + (s.down * std::cos(upper) + outward * std::sin(upper)) * 0.13;
    const Vec wrist = elbow + (s.down * std::cos(fore) + outward * std::sin(fore)) * 0.12;
    parts.push_back({shoulder, elbow, 0.03, Material::Shirt, 1.0});
    parts.push_back({elbow, wrist, 0.024, Material::Skin, 1.0});
    parts.push_back({wrist, wrist, 0.028, Material::Skin, 1.0});
  }
}

Pose MakePose(double aspect, double t) {
  const Stance s = MakeStance(aspect, t);
  Pose pose;
  pose.headCentre = s.head;
  pose.up = s.up;
  pose.side = s.side;
  auto& parts = pose.parts;
  AddScarf(s, parts);
  parts.push_back({s.hip + s.up * 0.07, s.neck + s.down * 0.04, 0.078, Material::Shirt, 1.0});
  parts.push_back(
      {s.hip - s.side * 0.04 + s.up * 0.01, s.hip + s.side * 0.04 + s.up * 0.01, 0.056, Material::Trousers, 1.0});
  AddLegs(s, parts);
  parts.push_back({s.neck, s.neck + s.up * 0.05, 0.026, Material::Skin, 1.0});
  parts.push_back({s.head, s.head, 0.062, Material::Head, 1.0});
  AddArms(s, parts);
  return pose;
}

// Signed distance to a capsule, the position along its axis (0..length) and the
// offset across it relative to the radius (-1..1 inside).
struct CapsuleHit {
  double distance, along, across;
};

CapsuleHit Capsule(Vec p, const Part& part) {
  const Vec ab = part.b - part.a;
  const double len2 = Dot(ab, ab);
  const double len = std::sqrt(len2);
  const Vec ap = p - part.a;
  const double h = len2 > 0.0 ? std::clamp(Dot(ap, ab) / len2, 0.0, 1.0) : 0.0;
  const Vec d = ap - ab * h;
  const double dist = std::sqrt(Dot(d, d));
  double across = 0.0;
  if (len > 0.0) across = (ap.x * ab.y - ap.y * ab.x) / len / part.radius;
  return {dist - part.radius, h * len, across};
}

// Surface colour of a part at a point: each material has its own luma pattern, and
// everything is shaded as a rounded limb lit from the upper left.
Colour Shade(const Part& part, const CapsuleHit& hit, Vec p, const Pose& pose) {
  Colour c{0, 0, 0};
  switch (part.material) {
    case Material::Shirt: {
      const bool stripe = static_cast<long long>(std::floor(hit.along / 0.022)) % 2 == 0;
      c = stripe ? Colour{200, 40, 60} : Colour{235, 232, 225};
      break;
    }
    case Material::Trousers: {
      const long long u = static_cast<long long>(std::floor(hit.along / 0.03));
      const long long v = static_cast<long long>(std::floor((hit.across + 1.0) * 2.0));
      c = ((u + v) & 1) ? Colour{60, 90, 170} : Colour{120, 150, 215};
      break;
    }
    case Material::Skin:
      c = {225, 180, 150};
      break;
    case Material::Shoe:
      c = {95, 82, 70};
      break;
    case Material::Scarf:
      c = {250, 215, 60};
      break;
    case Material::Head: {
      c = {225, 180, 150};
      const Vec rel = p - pose.headCentre;
      const double upward = Dot(rel, pose.up);
      const double sideways = Dot(rel, pose.side);
      if (upward > 0.025 + 0.01 * std::cos(sideways * 40.0)) c = {70, 45, 30};  // hair
      for (int s = -1; s <= 1; s += 2) {
        const double ex = sideways - 0.022 * s, ey = upward - 0.008;
        if (ex * ex + ey * ey < 0.0095 * 0.0095) c = {35, 30, 30};  // eyes
      }
      if (std::fabs(sideways) < 0.016 && std::fabs(upward + 0.028) < 0.005) c = {150, 60, 60};  // mouth
      break;
    }
  }
  const double round = std::sqrt(std::max(0.0, 1.0 - hit.across * hit.across));
  const double light = 0.55 + 0.35 * round + 0.12 * std::clamp(-hit.across, -1.0, 1.0);
  return {c.r * light, c.g * light, c.b * light};
}

}  // namespace

Image SyntheticPerformer::Render(int width, int height, double seconds, Variant variant) {
  Image out(width, height);
  if (out.Empty()) return out;
  const double h = static_cast<double>(height);
  const Pose pose = MakePose(static_cast<double>(width) / h, seconds);

  // Only the pixels near the figure need the distance tests.
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const Part& part : pose.parts) {
    minX = std::min({minX, part.a.x - part.radius, part.b.x - part.radius});
    maxX = std::max({maxX, part.a.x + part.radius, part.b.x + part.radius});
    minY = std::min({minY, part.a.y - part.radius, part.b.y - part.radius});
    maxY = std::max({maxY, part.a.y + part.radius, part.b.y + part.radius});
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(minX * h)) - 2);
  const int x1 = std::min(width, static_cast<int>(std::ceil(maxX * h)) + 2);
  const int y0 = std::max(0, static_cast<int>(std::floor(minY * h)) - 2);
  const int y1 = std::min(height, static_cast<int>(std::ceil(maxY * h)) + 2);

  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Vec p{(x + 0.5) / h, (y + 0.5) / h};
      // Painter's order, premultiplied "over", coverage from the distance in pixels
      // so edges are antialiased over about one pixel.
      double pr = 0, pg = 0, pb = 0, pa = 0;
      for (const Part& part : pose.parts) {
        const CapsuleHit hit = Capsule(p, part);
        const double coverage = std::clamp(0.5 - hit.distance * h, 0.0, 1.0) * part.opacity;
        if (coverage <= 0.0) continue;
        const Colour c = Shade(part, hit, p, pose);
        pr = c.r * coverage + pr * (1.0 - coverage);
        pg = c.g * coverage + pg * (1.0 - coverage);
        pb = c.b * coverage + pb * (1.0 - coverage);
        pa = coverage + pa * (1.0 - coverage);
      }
      if (pa <= 0.0) continue;
      uint8_t* px = out.Pixel(x, y);
      if (variant == Variant::OnBlack) {
        // Over black the premultiplied colour is the picture; alpha is 1 everywhere.
        px[0] = static_cast<uint8_t>(std::lround(std::clamp(pr, 0.0, 255.0)));
        px[1] = static_cast<uint8_t>(std::lround(std::clamp(pg, 0.0, 255.0)));
        px[2] = static_cast<uint8_t>(std::lround(std::clamp(pb, 0.0, 255.0)));
      } else {
        px[0] = static_cast<uint8_t>(std::lround(std::clamp(pr / pa, 0.0, 255.0)));
        px[1] = static_cast<uint8_t>(std::lround(std::clamp(pg / pa, 0.0, 255.0)));
        px[2] = static_cast<uint8_t>(std::lround(std::clamp(pb / pa, 0.0, 255.0)));
        px[3] = static_cast<uint8_t>(std::lround(std::clamp(pa * 255.0, 0.0, 255.0)));
      }
    }
  }
  if (variant == Variant::OnBlack)
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

bool SyntheticPerformer::Next(Image* frame, std::string* error) {
  error->clear();
  *frame = Render(width_, height_, static_cast<double>(index_) / fps_, variant_);
  ++index_;
  return true;
}

std::string SyntheticPerformer::Describe() const {
  return variant_ == Variant::OnBlack ? "performer on black" : "performer";
}

}  // namespace vexhost
