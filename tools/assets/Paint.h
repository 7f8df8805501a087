// Drawing helpers on cairo for the generated pictures: flowers, leaves, soft blobs, and a small
// deterministic random generator.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace assets {

struct Rgb {
  double r, g, b;
};

inline constexpr Rgb kRed{0.870588, 0.105882, 0.113725};
inline constexpr Rgb kYellow{0.980392, 0.713725, 0.039216};

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Shade(Rgb c, double f);  // f < 1 darkens, f > 1 lightens towards white

// A fixed-seed generator, so every run draws the same picture.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed) {}
  double Next();  // in [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

 private:
  uint32_t state_;
};

// An ARGB surface of the given size, cleared to transparent.
cairo_surface_t* NewSurface(int w, int h);
// Writes the surface as PNG; false on failure.
bool SavePng(cairo_surface_t* s, const std::string& path);

// Writes the surface as a 32-bit BMP with an alpha channel (a version-4 header with bit masks),
// the form SDL reads for window icons; false on failure.
bool SaveBmp(cairo_surface_t* s, const std::string& path);

void SetRgb(cairo_t* cr, Rgb c, double a = 1);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// A hibiscus bloom centred at (cx, cy) with the given radius; `turn` rotates it (radians);
// `flat` draws it as an illustration (outlined, fewer shades) instead of painted.
void DrawHibiscus(cairo_t* cr, double cx, double cy, double radius, double turn, bool flat);
// A sunflower head centred at (cx, cy).
void DrawSunflower(cairo_t* cr, double cx, double cy, double radius, double turn, bool flat);
// A leaf from `base` pointing at angle `dir` (radians, 0 = right, y down), `length` long.
void DrawLeaf(cairo_t* cr, double bx, double by, double dir, double length, double width, Rgb colour, bool flat);
// A soft round blob: colour with alpha falling from `alpha` at the centre to 0 at `radius`.
void SoftBlob(cairo_t* cr, double cx, double cy, double radius, Rgb colour, double alpha);

}  // namespace assets
