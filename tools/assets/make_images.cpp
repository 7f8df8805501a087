// Draws every picture of the game: flower photos and illustrations, cloud puffs, the title logo's
// dissolve pattern, the launcher banner and the window icon into <data>/images, and the model
// textures (swirl pattern, plate bump map, text and logo finishes) into <data>/models.
//   make_images --out <data folder>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "Paint.h"

namespace fs = std::filesystem;
using namespace assets;

namespace {

constexpr double kPi = std::numbers::pi;
std::string g_out;
// Counts pictures that could not be saved. A failure does not stop the run: the remaining pictures
// are still drawn, and main turns a non-zero count into exit code 1.
int g_failures = 0;

// Owns the surface and context for one picture: draw paints into them and must not destroy either.
// The context goes before saving, the surface after it, since both savers read from the surface.
void Make(const std::string& rel, int w, int h, const std::function<void(cairo_t*, int, int)>& draw) {
  cairo_surface_t* s = NewSurface(w, h);
  cairo_t* cr = cairo_create(s);
  draw(cr, w, h);
  cairo_destroy(cr);
  fs::path path = fs::path(g_out) / rel;
  fs::create_directories(path.parent_path());
  // The extension alone picks the format, and the comparison is case-sensitive: ".bmp" gives a
  // BMP, anything else a PNG.
  const bool bmp = path.extension() == ".bmp";
  if (!(bmp ? SaveBmp(s, path.string()) : SavePng(s, path.string()))) {
    std::fprintf(stderr, "make_images: cannot write %s\n", path.c_str());
    ++g_failures;
  }
  cairo_surface_destroy(s);
}

// Per-pixel pictures: f(x, y) gives straight (not premultiplied) RGBA in 0..1.
struct Rgba {
  double r, g, b, a;
};
// Runs f once per pixel, from the top row down, and writes the results straight into the memory of
// the surface that Make created. Components outside 0..1 are clamped here, so f may overshoot.
void MakePixels(const std::string& rel, int w, int h, const std::function<Rgba(double, double)>& f) {
  Make(rel, w, h, [&](cairo_t* cr, int, int) {
    cairo_surface_t* s = cairo_get_target(cr);
    // Direct pixel access has to sit between this flush and the mark_dirty below: the first
    // finishes cairo's pending drawing, the second tells it the memory has changed.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
      // The stride is in bytes and may be larger than 4 * w, so rows are stepped on the byte
      // pointer before the cast to 32-bit pixels.
      auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
      for (int x = 0; x < w; ++x) {
        // Samples at pixel centres: with w = 256 the first u is 0.5 / 256, about 0.002, and the
        // last about 0.998, so f never sees exactly 0 or 1.
        Rgba c = f((x + 0.5) / w, (y + 0.5) / h);
        auto q = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        uint32_t a = q(c.a);
        // Cairo stores colour premultiplied. Scaling by the already rounded alpha keeps a channel
        // from exceeding it: alpha 0.5 becomes 128, and a full red then becomes 128 too.
        auto pm = [&](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * a)); };
        row[x] = (a << 24) | (pm(c.r) << 16) | (pm(c.g) << 8) | pm(c.b);
      }
    }
    cairo_surface_mark_dirty(s);
  });
}

// ---------------------------------------------------------------------------------------------
// Flowers

void GreenBokeh(cairo_t* cr, int w, int h, uint32_t seed) {
  cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(bg, 0, 0.12, 0.32, 0.14);
  cairo_pattern_add_color_stop_rgb(bg, 1, 0.04, 0.16, 0.08);
  cairo_set_source(cr, bg);
  cairo_paint(cr);
  // The context holds its own reference to a source pattern, so dropping ours straight after use
  // is enough to avoid a leak.
  cairo_pattern_destroy(bg);
  Rng rng(seed);
  for (int i = 0; i < 40; ++i) {
    // Position, radius, colour and opacity are drawn from one generator in this order, so adding
    // or moving a call changes the blobs that follow.
    double x = rng.Range(0, w), y = rng.Range(0, h), r = rng.Range(0.04, 0.16) * w;
    Rgb c = Mix({0.35, 0.6, 0.25}, {0.85, 0.95, 0.6}, rng.Next());
    SoftBlob(cr, x, y, r, c, rng.Range(0.1, 0.35));
  }
}

void SkyBackdrop(cairo_t* cr, int w, int h, uint32_t seed) {
  cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(bg, 0, 0.16, 0.45, 0.88);
  cairo_pattern_add_color_stop_rgb(bg, 1, 0.6, 0.82, 0.98);
  cairo_set_source(cr, bg);
  cairo_paint(cr);
  cairo_pattern_destroy(bg);
  Rng rng(seed);
  for (int c = 0; c < 4; ++c) {
    double cx = rng.Range(0, w), cy = rng.Range(0.05, 0.45) * h;
    for (int i = 0; i < 9; ++i)
      SoftBlob(cr, cx + rng.Range(-0.12, 0.12) * w, cy + rng.Range(-0.03, 0.03) * h, rng.Range(0.05, 0.1) * w,
               {1, 1, 1}, 0.5);
  }
}

void Photo(cairo_t* cr, int w, int h, bool hibiscus) {
  // The save and the restore at the end bracket the rounded clip, so backdrop, flower and vignette
  // are all cut to the same corners and the caller's clip is left as it was.
  cairo_save(cr);
  RoundedRect(cr, 0, 0, w, h, w * 0.06);
  cairo_clip(cr);
  if (hibiscus) {
    GreenBokeh(cr, w, h, 21);
    Rgb leaf{0.16, 0.46, 0.16};
    DrawLeaf(cr, w * 0.5, h * 0.55, -2.6, w * 0.5, w * 0.14, leaf, false);
    DrawLeaf(cr, w * 0.52, h * 0.56, 0.35, w * 0.48, w * 0.13, Shade(leaf, 0.85), false);
    DrawLeaf(cr, w * 0.5, h * 0.55, 1.9, w * 0.42, w * 0.12, Shade(leaf, 1.1), false);
    DrawHibiscus(cr, w * 0.5, h * 0.48, w * 0.34, -0.3, false);
    DrawHibiscus(cr, w * 0.88, h * 0.12, w * 0.16, 0.8, false);
  } else {
    SkyBackdrop(cr, w, h, 33);
    Rgb leaf{0.2, 0.5, 0.14};
    SetRgb(cr, {0.22, 0.45, 0.12});
    cairo_set_line_width(cr, w * 0.05);
    cairo_move_to(cr, w * 0.5, h * 0.55);
    // The stem runs to 1.05 h, past the lower edge, so its cut end stays out of the picture. The
    // sunflower is painted last, over the stem's top.
    cairo_curve_to(cr, w * 0.52, h * 0.75, w * 0.47, h * 0.9, w * 0.5, h * 1.05);
    cairo_stroke(cr);
    DrawLeaf(cr, w * 0.5, h * 0.8, -2.7, w * 0.36, w * 0.13, leaf, false);
    DrawLeaf(cr, w * 0.5, h * 0.88, -0.3, w * 0.38, w * 0.13, Shade(leaf, 0.85), false);
    DrawSunflower(cr, w * 0.5, h * 0.45, w * 0.36, 0.1, false);
  }
  // A soft vignette, as a lens gives.
  cairo_pattern_t* v = cairo_pattern_create_radial(w / 2.0, h / 2.0, w * 0.35, w / 2.0, h / 2.0, w * 0.75);
  // Clear up to 0.35 w from the centre, then darkening linearly towards 0.75 w. In a square
  // picture the middle of an edge, 0.5 w out, gets about 0.13 black, and a corner at 0.71 w would
  // get about 0.31.
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.35);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  cairo_restore(cr);
}

// A flower card: a rounded square in the side's colour with a light inner field and the flower.
void IllustBorder(cairo_t* cr, int w, int h, bool hibiscus) {
  const Rgb side = hibiscus ? kRed : kYellow;
  // m is the outer margin and the unit for the frame. At w = 256 it is 10.24 pixels; the inner
  // field starts at 2.2 m, about 22.5, which leaves a coloured frame 1.2 m, or about 12.3 pixels,
  // wide.
  const double m = w * 0.04, r = w * 0.16;
  RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
  SetRgb(cr, Shade(side, 0.8));
  cairo_fill(cr);
  RoundedRect(cr, m * 2.2, m * 2.2, w - 4.4 * m, h - 4.4 * m, r * 0.8);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  Rgb top = hibiscus ? Rgb{1.0, 0.95, 0.93} : Rgb{1.0, 0.98, 0.9};
  Rgb bottom = hibiscus ? Rgb{0.98, 0.84, 0.82} : Rgb{0.98, 0.92, 0.72};
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_save(cr);
  // The fill above consumed the path, so the same rectangle is built again, this time as a clip
  // that keeps leaves and petals off the frame.
  RoundedRect(cr, m * 2.2, m * 2.2, w - 4.4 * m, h - 4.4 * m, r * 0.8);
  cairo_clip(cr);
  Rgb leaf{0.25, 0.6, 0.2};
  if (hibiscus) {
    DrawLeaf(cr, w * 0.5, h * 0.55, 2.4, w * 0.4, w * 0.12, leaf, true);
    DrawLeaf(cr, w * 0.5, h * 0.55, 0.5, w * 0.4, w * 0.12, leaf, true);
    DrawHibiscus(cr, w * 0.5, h * 0.5, w * 0.33, -0.3, true);
  } else {
    DrawLeaf(cr, w * 0.5, h * 0.6, 2.5, w * 0.4, w * 0.12, leaf, true);
    DrawLeaf(cr, w * 0.5, h * 0.6, 0.6, w * 0.4, w * 0.12, leaf, true);
    DrawSunflower(cr, w * 0.5, h * 0.5, w * 0.32, 0.1, true);
  }
  // Lifts the clip before the highlight, which has to reach over the frame as well as the field.
  cairo_restore(cr);
  // A glossy highlight along the top of the frame.
  RoundedRect(cr, m * 1.4, m * 1.3, w - 2.8 * m, h * 0.3, r * 0.9);
  // The gradient is fully transparent from 0.3 h on, while the shape reaches 1.3 m further down.
  // Its lower edge therefore never shows as a line.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, m, 0, h * 0.3);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.45);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A round badge: the flower on a light disc inside a ring of the side's colour.
void IllustBorder2(cairo_t* cr, int w, int h, bool hibiscus) {
  const Rgb side = hibiscus ? kRed : kYellow;
  // Three discs are painted over one another, each leaving a rim of the one below. At w = 256, R
  // is about 120 pixels, so the white rim (1 to 0.93 R) is about 8 wide and the coloured ring
  // (0.93 to 0.8 R) about 16.
  const double cx = w / 2.0, cy = h / 2.0, R = w * 0.47;
  cairo_arc(cr, cx, cy, R, 0, 2 * kPi);
  SetRgb(cr, {1, 1, 1});
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, R * 0.93, 0, 2 * kPi);
  cairo_pattern_t* ring = cairo_pattern_create_linear(0, 0, 0, h);
  Rgb a = Shade(side, 1.2), b = Shade(side, 0.7);
  cairo_pattern_add_color_stop_rgb(ring, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(ring, 1, b.r, b.g, b.b);
  cairo_set_source(cr, ring);
  cairo_fill(cr);
  cairo_pattern_destroy(ring);
  cairo_arc(cr, cx, cy, R * 0.8, 0, 2 * kPi);
  cairo_pattern_t* field = cairo_pattern_create_radial(cx, cy * 0.8, 0, cx, cy, R * 0.8);
  cairo_pattern_add_color_stop_rgb(field, 0, 1, 1, 0.98);
  cairo_pattern_add_color_stop_rgb(field, 1, hibiscus ? 0.97 : 0.99, hibiscus ? 0.86 : 0.93, hibiscus ? 0.84 : 0.78);
  cairo_set_source(cr, field);
  cairo_fill(cr);
  cairo_pattern_destroy(field);
  cairo_save(cr);
  cairo_arc(cr, cx, cy, R * 0.8, 0, 2 * kPi);
  cairo_clip(cr);
  Rgb leaf{0.25, 0.6, 0.2};
  DrawLeaf(cr, cx, cy * 1.1, 2.3, w * 0.38, w * 0.11, leaf, true);
  DrawLeaf(cr, cx, cy * 1.1, 0.7, w * 0.38, w * 0.11, leaf, true);
  if (hibiscus)
    DrawHibiscus(cr, cx, cy, w * 0.3, -0.3, true);
  else
    DrawSunflower(cr, cx, cy, w * 0.3, 0.1, true);
  cairo_restore(cr);
  // With y pointing down, cairo's angles grow clockwise and 1.5 pi is the top, so this arc from
  // 1.1 pi to 1.9 pi is a gloss stroke along the upper side.
  cairo_arc(cr, cx, cy * 0.72, R * 0.7, kPi * 1.1, kPi * 1.9);
  cairo_set_line_width(cr, R * 0.06);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_stroke(cr);
}

// ---------------------------------------------------------------------------------------------
// Background and effects

// Value noise in [0, 1] on a lattice of the given frequency, smoothly interpolated.
double ValueNoise(double u, double v, int freq, uint32_t seed) {
  // Hashes a lattice point to a value in 0..1. Coordinates wrap at freq, so the noise repeats with
  // period 1 in u and v. The unsigned products are meant to overflow, and the low 16 bits give the
  // result.
  auto lattice = [&](int x, int y) {
    uint32_t h = static_cast<uint32_t>(x % freq) * 73856093u ^ static_cast<uint32_t>(y % freq) * 19349663u ^ seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xFFFF) / 65535.0;
  };
  double x = u * freq, y = v * freq;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  double fx = x - x0, fy = y - y0;
  // Smoothstep weights have zero slope at 0 and 1, so neighbouring cells join without creases. A
  // fraction of 0.25 becomes about 0.156.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  // Adding freq * 8 keeps the operand of % from going negative for inputs slightly below zero: at
  // freq 6, x0 = -1 becomes 47, which wraps to column 5. The offset is a multiple of freq, so the
  // pattern itself does not move.
  auto at = [&](int dx, int dy) { return lattice((x0 + dx + freq * 8), (y0 + dy + freq * 8)); };
  double a = at(0, 0) + (at(1, 0) - at(0, 0)) * fx, b = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
  return a + (b - a) * fy;
}

// A cumulus puff: a dense core, billows along its top, a flatter base and a mottled density.
struct PuffShape {
  // Centre and radius as fractions of the picture, with y growing downward.
  struct Blob {
    double x, y, r;
  };
  std::vector<Blob> blobs;
  uint32_t seed;
  PuffShape(uint32_t s, int core, int billows, double flatten) : seed(s) {
    Rng rng(s);
    // The braced initialiser evaluates its random draws from left to right, so x, y and r take
    // them in a defined order. A plain function call would not promise that.
    for (int i = 0; i < core; ++i)
      blobs.push_back({0.5 + rng.Range(-0.16, 0.16), 0.56 + rng.Range(-0.08, 0.06) * flatten, rng.Range(0.15, 0.21)});
    for (int i = 0; i < billows; ++i) {
      // Spreads the billows from left to right over an arc of 0.1 pi to 0.9 pi, each shifted by up
      // to 0.3 of a step. With 7 billows a step is 24 degrees and the shift at most 7.2. The max
      // avoids dividing by zero for a single billow.
      double a = kPi * (0.1 + 0.8 * (i + rng.Range(-0.3, 0.3)) / std::max(1, billows - 1));
      double d = rng.Range(0.18, 0.25);
      // Subtracting the sine lifts the billow above the core, since v grows downward. A flatten
      // below 1 reduces that lift and gives a lower cloud.
      blobs.push_back({0.5 - d * std::cos(a) * 1.1, 0.56 - d * std::sin(a) * flatten, rng.Range(0.09, 0.14)});
    }
  }
  // Sums the blobs into a density, cuts the base, mottles it with noise, turns it into opacity and
  // finally shades it. The object is not changed, so the blobs built once in the constructor serve
  // all pixels of a picture.
  Rgba operator()(double u, double v) const {
    double density = 0;
    for (const auto& b : blobs) {
      double dx = (u - b.x) / b.r, dy = (v - b.y) / b.r;
      // A Gaussian falloff: a blob adds 1 at its centre and about 0.07 at distance r, so r is a
      // soft size and not a hard edge.
      density += std::exp(-(dx * dx + dy * dy) * 2.6);
    }
    // The base is flatter than the top.
    density *= std::clamp((0.8 - v) / 0.12, 0.0, 1.0);
    // The weights add up to 1, which keeps the mix in 0..1. Each octave has its own seed so that
    // their lattices are unrelated.
    double noise = 0.55 * ValueNoise(u, v, 6, seed) + 0.3 * ValueNoise(u, v, 13, seed + 1) +
                   0.15 * ValueNoise(u, v, 29, seed + 2);
    // The exponential lets overlapping blobs approach full opacity without passing it. Density 1
    // with noise 0.5 gives 1 - exp(-1.235), about 0.71. The constant 0.4 keeps some cloud where
    // the noise is zero.
    double alpha = 1 - std::exp(-1.9 * density * (0.4 + 1.0 * noise * noise));
    // Nothing reaches the border of the square.
    double r = std::hypot(u - 0.5, v - 0.5);
    // Full strength up to 0.38 from the centre, gone at 0.48, just inside the nearest border at
    // 0.5.
    alpha *= std::clamp((0.48 - r) / 0.1, 0.0, 1.0);
    // Lit from the upper left: at u = 0.5 the shade climbs from 0.82 at v = 0.72 to 1 at v = 0.27.
    // The alpha cap of 0.92 below leaves even the core slightly see-through.
    double light = 0.82 + 0.18 * std::clamp((0.72 - v) / 0.45 + (0.5 - u) * 0.3, 0.0, 1.0);
    return {light, light, std::min(1.0, light + 0.02), std::clamp(alpha, 0.0, 0.92)};
  }
};

// Hexagonal tiles whose grey level is the moment each tile appears: left to right, with a
// scatter, so the logo assembles from the left.
Rgba Tessel(double u, double v) {
  const double size = 1.0 / 18;  // tile radius in u
  const double aspect = 0.5;     // the picture is twice as wide as high
  // Works in units of the tile radius, which makes the picture 18 wide and 9 high. Without the
  // aspect factor on v the hexagons would come out squashed.
  double x = u / size, y = v * aspect / size;
  // Nearest centre of a hexagonal lattice.
  const double sq3 = std::sqrt(3.0);
  double bestD = 1e9, bx = 0, by = 0;
  // Rows lie 1.5 apart, columns sqrt(3) apart, and odd rows are shifted by half a column. No point
  // is further than 1 from its nearest centre, so these few rows and columns around the point are
  // sure to include it.
  for (int dy = -1; dy <= 2; ++dy) {
    int row = static_cast<int>(std::floor(y / 1.5)) + dy;
    double off = (row & 1) ? sq3 / 2 : 0;
    for (int dx = -1; dx <= 1; ++dx) {
      double cxh = (std::floor((x - off) / sq3) + dx) * sq3 + off, cyh = row * 1.5;
      double d = (x - cxh) * (x - cxh) + (y - cyh) * (y - cyh);
      if (d < bestD) bestD = d, bx = cxh, by = cyh;
    }
  }
  // All pixels of a tile find the same centre, so hashing the centre gives the whole tile one
  // jitter value. Converting a negative sum to unsigned wraps in a defined way.
  uint32_t hsh = static_cast<uint32_t>(std::lround(bx * 7919 + by * 104729));
  hsh ^= hsh >> 13;
  hsh *= 0x5bd1e995u;
  hsh ^= hsh >> 15;
  double jitter = (hsh & 0xFFFF) / 65535.0;
  // Position counts three quarters and jitter one quarter: a tile centred at 0.4 lands somewhere
  // between 0.3 and 0.55. The clamp is needed because centres can lie outside the picture.
  double t = std::clamp(0.75 * (bx * size) + 0.25 * jitter, 0.0, 1.0);
  // A thin darker seam between tiles lets them read as tiles in any shader.
  double edge = std::sqrt(bestD);
  double seam = edge > 0.92 ? 0.85 : 1.0;
  return {t * seam, t * seam, t * seam, 1};
}

// Spiral arms on the front of the patterned sphere: white, the arms in the alpha channel.
Rgba Swirl(double u, double v) {
  double x = u * 2 - 1, y = v * 2 - 1;
  double r = std::sqrt(x * x + y * y);
  if (r > 1.0) return {1, 1, 1, 0};
  double a = std::atan2(y, x);
  const int arms = 3;
  // A logarithmic spiral. The factor arms must be a whole number: atan2 jumps by 2 pi at the left,
  // which becomes 6 pi here, and the cosine shows no seam. Adding 0.05 keeps the logarithm finite
  // at the centre.
  double phase = arms * (a + 3.2 * std::log(r + 0.05));
  double band = 0.5 + 0.5 * std::cos(phase);
  double width = 0.35 + 0.25 * r;  // arms thicken outward
  // Cuts the cosine into arms with a soft edge. At r = 0.6 the width is 0.5, so alpha starts at
  // band 0.5 and is full at 0.62.
  double alpha = std::clamp((band - (1 - width)) / 0.12, 0.0, 1.0);
  // Fades the arms out at the rim and near the centre, where they would crowd together; the dot
  // computed next fills that hole.
  alpha *= std::clamp((1.0 - r) / 0.08, 0.0, 1.0) * std::clamp(r / 0.06, 0.0, 1.0);
  double centre = std::clamp(1 - r / 0.12, 0.0, 1.0);
  return {1, 1, 1, std::max(alpha, centre)};
}

// A normal map of gentle frosted ripples, tangent space (x right, y up, z out of the plate).
Rgba PlateBump(double u, double v) {
  auto hgt = [](double x, double y) {
    return 0.5 * std::sin(x * 2 * kPi * 11 + std::sin(y * 2 * kPi * 3) * 1.5) * std::sin(y * 2 * kPi * 4) +
           0.35 * std::sin((x * 0.7 + y) * 2 * kPi * 9) + 0.15 * std::sin((x - y * 1.3) * 2 * kPi * 23);
  };
  // Central differences with a step of one pixel across the 512-pixel width. The height is a
  // formula, so sampling just outside 0..1 at the borders is fine. k sets how strongly the slopes
  // tilt the normal.
  const double e = 1.0 / 512, k = 0.008;
  double dx = (hgt(u + e, v) - hgt(u - e, v)) / (2 * e) * k;
  double dy = (hgt(u, v + e) - hgt(u, v - e)) / (2 * e) * k;
  // A normal leans against the slope, hence -dx. v runs downward while the map's y points up,
  // which flips the sign of dy once more and leaves it positive. Flat ground encodes as 128, 128,
  // 255.
  double n[3] = {-dx, dy, 1};
  double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  return {0.5 + 0.5 * n[0] / l, 0.5 + 0.5 * n[1] / l, 0.5 + 0.5 * n[2] / l, 1};
}

// ---------------------------------------------------------------------------------------------
// Launcher and window

void Chip(cairo_t* cr, double x, double y, double r, Rgb c) {
  // The small highlight circle lies wholly inside the outer one (0.53 r off centre), so the
  // gradient covers the disc without gaps.
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.05, x, y, r);
  Rgb hi = Shade(c, 1.6), lo = Shade(c, 0.45);
  cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(p, 0.45, c.r, c.g, c.b);
  cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, p);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // A swirl on the chip, as on the board.
  cairo_save(cr);
  cairo_arc(cr, x, y, r * 0.8, 0, 2 * kPi);
  cairo_clip(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
  cairo_set_line_width(cr, r * 0.12);
  for (int arm = 0; arm < 3; ++arm) {
    // Each arm grows from the centre to 0.75 r while turning 3 radians, with arms 120 degrees
    // apart. Half the line width adds 0.06 r, so the clip at 0.8 r trims the tips.
    for (int i = 0; i <= 30; ++i) {
      double t = i / 30.0, a = arm * 2 * kPi / 3 + t * 3.0, rr = r * 0.75 * t;
      double px = x + rr * std::cos(a), py = y + rr * std::sin(a);
      if (i == 0) cairo_move_to(cr, px, py); else cairo_line_to(cr, px, py);
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  cairo_arc(cr, x - r * 0.3, y - r * 0.35, r * 0.22, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
}

void GlassBead(cairo_t* cr, double x, double y, double r) {
  // All stops are partly transparent, weakest at 0.6 of the radius, so whatever was painted before
  // shows through. Draw the background and shadow first.
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.35, 0, x, y, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.7);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 0.75, 0.88, 1, 0.25);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.4, 0.6, 0.9, 0.55);
  cairo_set_source(cr, p);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Banner(cairo_t* cr, int w, int h) {
  SkyBackdrop(cr, w, h, 47);
  // The water line.
  cairo_pattern_t* sea = cairo_pattern_create_linear(0, h * 0.72, 0, h);
  cairo_pattern_add_color_stop_rgb(sea, 0, 0.1, 0.38, 0.78);
  cairo_pattern_add_color_stop_rgb(sea, 1, 0.04, 0.18, 0.45);
  cairo_set_source(cr, sea);
  cairo_rectangle(cr, 0, h * 0.72, w, h * 0.28);
  cairo_fill(cr);
  cairo_pattern_destroy(sea);
  // A few rows of the board in perspective, over the water, with their reflections.
  const int pattern[4][6] = {{0, 0, 1, 2, 0, 0}, {0, 1, 1, 2, 2, 0}, {2, 1, 2, 1, 2, 0}, {0, 2, 2, 1, 1, 0}};
  // Two passes put all reflections beneath all chips; with one pass, a later row's reflection
  // could cover an earlier chip. In the pattern 0 is a glass bead, 1 a red chip and 2 a yellow
  // one.
  for (int pass = 0; pass < 2; ++pass) {
    for (int row = 0; row < 4; ++row) {
      const double depth = 0.8 + 0.09 * row;  // nearer rows are larger and lower
      const double r = w * 0.042 * depth, pitch = r * 2.35;
      const double y = h * (0.46 + 0.078 * row);
      for (int col = 0; col < 6; ++col) {
        const double x = w / 2.0 + (col - 2.5) * pitch;
        if (pass == 0) {
          // Reflection: a squashed, faint copy below the chip.
          cairo_save(cr);
          // The translation comes before the flip and squash, so the position itself is not scaled
          // and the chip can be drawn around the origin.
          cairo_translate(cr, x, h * 0.72 + (h * 0.72 - y) * -0.35 + r * 0.4);
          cairo_scale(cr, 1, -0.35);
          // A chip is built from overlapping layers. Drawing it into a group and fading the
          // finished result treats it as one picture; fading each layer would let the lower ones
          // show through.
          cairo_push_group(cr);
          if (pattern[row][col] == 0) GlassBead(cr, 0, 0, r);
          else Chip(cr, 0, 0, r, pattern[row][col] == 1 ? kRed : kYellow);
          cairo_pop_group_to_source(cr);
          // Rows 0 and 1 (y = 0.46 h and 0.538 h) are painted at 0.18; rows 2 and 3 lie below 0.6
          // h and get zero.
          cairo_paint_with_alpha(cr, y > h * 0.6 ? 0.0 : 0.18);
          cairo_restore(cr);
        } else {
          cairo_arc(cr, x + r * 0.15, y + r * 0.9, r * 0.9, 0, 2 * kPi);
          cairo_set_source_rgba(cr, 0.02, 0.1, 0.3, 0.18);
          cairo_fill(cr);
          if (pattern[row][col] == 0) GlassBead(cr, x, y, r);
          else Chip(cr, x, y, r, pattern[row][col] == 1 ? kRed : kYellow);
        }
      }
    }
  }
  // The name.
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, w * 0.19);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, "Pellory", &ext);
  // Centres the ink, not the advance. x_bearing is the gap between the pen position and the ink:
  // with w = 215, width 150 and bearing 2, the pen starts at 30.5 and the ink at 32.5.
  double tx = (w - ext.width) / 2 - ext.x_bearing, ty = h * 0.3;
  cairo_move_to(cr, tx + 2, ty + 3);
  cairo_text_path(cr, "Pellory");
  cairo_set_source_rgba(cr, 0.02, 0.1, 0.3, 0.45);
  cairo_fill(cr);
  cairo_move_to(cr, tx, ty);
  cairo_text_path(cr, "Pellory");
  cairo_pattern_t* g = cairo_pattern_create_linear(0, ty - ext.height, 0, ty);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.92, 1);
  cairo_set_source(cr, g);
  // Preserving the path lets the outline below reuse the same letters. The stroke comes second, so
  // the inner half of its width lies over the fill.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_source_rgb(cr, 0.05, 0.25, 0.6);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  DrawHibiscus(cr, w * 0.11, h * 0.89, w * 0.1, 0.4, false);
  DrawSunflower(cr, w * 0.89, h * 0.89, w * 0.09, 0.2, false);
}

void Icon(cairo_t* cr, int w, int h) {
  RoundedRect(cr, w * 0.03, h * 0.03, w * 0.94, h * 0.94, w * 0.2);
  cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(bg, 0, 0.2, 0.55, 0.95);
  cairo_pattern_add_color_stop_rgb(bg, 1, 0.06, 0.25, 0.6);
  cairo_set_source(cr, bg);
  cairo_fill(cr);
  cairo_pattern_destroy(bg);
  // Drawing order decides the overlap: the centres are about 0.36 w apart and the radii add up to
  // 0.48 w, so the yellow chip covers part of the red one.
  Chip(cr, w * 0.36, h * 0.4, w * 0.24, kRed);
  Chip(cr, w * 0.64, h * 0.62, w * 0.24, kYellow);
}

// Finishes of the 3-D texts and logos: vertical gradients with a soft light band.
Rgba Gradient(double v, Rgb top, Rgb mid, Rgb bottom, double band) {
  // Both branches give mid at v = 0.5, so the halves meet without a step.
  Rgb c = v < 0.5 ? Mix(top, mid, v * 2) : Mix(mid, bottom, (v - 0.5) * 2);
  // The light band peaks at v = 0.3 and falls to 0.37 of its strength 0.08 away. A band of 0
  // switches it off, as the side finishes do.
  double b = std::exp(-std::pow((v - 0.3) / 0.08, 2)) * band;
  c = Mix(c, {1, 1, 1}, b);
  return {c.r, c.g, c.b, 1};
}

}  // namespace

int main(int argc, char** argv) {
  // A trailing --out without a value is ignored and leads to the usage message with exit code 2.
  // Unknown arguments are skipped, and a repeated --out overrides the earlier one.
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--out" && i + 1 < argc) g_out = argv[++i];
  if (g_out.empty()) {
    std::fprintf(stderr, "usage: make_images --out DIR\n");
    return 2;
  }
  Make("images/hibiscus_photo.png", 512, 512, [](cairo_t* cr, int w, int h) { Photo(cr, w, h, true); });
  Make("images/sunflower_photo.png", 512, 512, [](cairo_t* cr, int w, int h) { Photo(cr, w, h, false); });
  Make("images/hibiscus_illust_border.png", 256, 256, [](cairo_t* cr, int w, int h) { IllustBorder(cr, w, h, true); });
  Make("images/sunflower_illust_border.png", 256, 256, [](cairo_t* cr, int w, int h) { IllustBorder(cr, w, h, false); });
  Make("images/hibiscus_illust_border2.png", 256, 256, [](cairo_t* cr, int w, int h) { IllustBorder2(cr, w, h, true); });
  Make("images/sunflower_illust_border2.png", 256, 256, [](cairo_t* cr, int w, int h) { IllustBorder2(cr, w, h, false); });
  MakePixels("images/cloud_parts_01.png", 256, 256, PuffShape(101, 6, 7, 1.0));
  MakePixels("images/cloud_parts_02.png", 256, 256, PuffShape(202, 5, 5, 0.7));
  // The size must stay twice as wide as high, because Tessel has that ratio built in.
  MakePixels("images/logo_tessel.png", 512, 256, Tessel);
  Make("images/banner.png", 215, 207, Banner);
  Make("images/icon.bmp", 64, 64, Icon);  // the window icon, read as BMP
  MakePixels("models/sphere_uzu.png", 256, 256, Swirl);
  MakePixels("models/menu_plate_bump.png", 512, 192, PlateBump);
  // The colour depends on v alone, so all columns are alike and 16 pixels of width are enough.
  MakePixels("models/mes_face.png", 16, 128, [](double, double v) {
    return Gradient(v, {1, 1, 1}, {1.0, 0.93, 0.62}, {0.98, 0.62, 0.12}, 0.6);
  });
  MakePixels("models/mes_side.png", 16, 64, [](double, double v) {
    return Gradient(v, {0.85, 0.5, 0.1}, {0.65, 0.32, 0.05}, {0.45, 0.2, 0.03}, 0);
  });
  MakePixels("models/logo_halvane_face.png", 16, 128, [](double, double v) {
    return Gradient(v, {0.3, 0.62, 0.98}, {0.1, 0.38, 0.85}, {0.04, 0.16, 0.5}, 0.35);
  });
  MakePixels("models/logo_halvane_side.png", 16, 64, [](double, double v) {
    return Gradient(v, {0.05, 0.2, 0.5}, {0.03, 0.12, 0.35}, {0.02, 0.08, 0.25}, 0);
  });
  // The maker's name on the title, light against the sky.
  MakePixels("models/title_halvane_face.png", 16, 128, [](double, double v) {
    return Gradient(v, {1, 1, 1}, {0.9, 0.95, 1.0}, {0.72, 0.82, 0.96}, 0.45);
  });
  MakePixels("models/title_halvane_side.png", 16, 64, [](double, double v) {
    return Gradient(v, {0.7, 0.8, 0.95}, {0.55, 0.66, 0.86}, {0.42, 0.52, 0.74}, 0);
  });
  return g_failures == 0 ? 0 : 1;
}
