/*
 * Draws leaves and flowers with cairo and saves surfaces as PNG or BMP. The plant functions move
 * and turn the context, draw around a local origin, and restore it at the end. Their flat switch
 * replaces gradients with plain fills and outlines. Random variation comes from generators with
 * fixed seeds, so the same arguments repeat the same picture. Both savers flush the surface before
 * reading its pixels and turn cairo's premultiplied colours into straight ones.
 */
#include "Paint.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include <cmath>
#include <numbers>

namespace assets {

constexpr double kPi = std::numbers::pi;

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Up to 1 the factor darkens; above 1 the excess is the share of the way to white, full at 2.
// Shade 1.25 takes a channel of 0.6 to 0.7.
Rgb Shade(Rgb c, double f) {
  if (f <= 1) return {c.r * f, c.g * f, c.b * f};
  return Mix(c, {1, 1, 1}, std::min(1.0, f - 1));
}

// A linear congruential step. The shift drops the low eight bits, the least random ones in such a
// generator; dividing by 2^24 puts a 32-bit state in 0 up to, but not including, 1.
double Rng::Next() {
  state_ = state_ * 1664525u + 1013904223u;
  return (state_ >> 8) / 16777216.0;
}

// The caller owns the surface and must destroy it. On failure cairo returns a surface in an error
// state, not null.
cairo_surface_t* NewSurface(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  return s;
}

bool SavePng(cairo_surface_t* s, const std::string& path) {
  // Written through libpng as straight RGBA, so every file carries its alpha channel, opaque or not.
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by stride, which may exceed w * 4 bytes. Pixels are native 32-bit words
    // with alpha in the top byte, so the shifts work on either byte order.
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x], a = p >> 24;
      // Undoes the premultiplication, rounded to nearest: channel 64 at alpha 128 gives 16384 /
      // 128 = 128. Alpha 0 gives 0 instead of a division by zero, and the cap covers a channel
      // larger than its alpha.
      auto un = [a](uint32_t c) { return static_cast<unsigned char>(a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0); };
      unsigned char* o = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      o[0] = un((p >> 16) & 0xFF);
      o[1] = un((p >> 8) & 0xFF);
      o[2] = un(p & 0xFF);
      o[3] = static_cast<unsigned char>(a);
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  // The first 0 asks for no conversion to 8 bits; the second lets libpng take rows as tightly
  // packed, which rgba is.
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

bool SaveBmp(cairo_surface_t* s, const std::string& path) {
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<unsigned char> out;
  // Appends the low bytes of v, lowest first, as BMP stores its numbers.
  auto put = [&out](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  // File header plus information header is 122 bytes, also the offset of the pixels. A 2 x 2 image
  // adds 16 bytes, 138 in total.
  const uint32_t headers = 14 + 108, image = static_cast<uint32_t>(w) * h * 4;
  out.push_back('B');
  out.push_back('M');
  put(headers + image, 4);
  put(0, 4);
  put(headers, 4);
  put(108, 4);  // version-4 information header
  put(static_cast<uint32_t>(w), 4);
  put(static_cast<uint32_t>(h), 4);  // positive: rows from the bottom up
  put(1, 2);
  put(32, 2);
  put(3, 4);  // bit fields
  put(image, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  // Channel masks in the order red, green, blue, alpha. They must agree with the shifts that pack
  // the pixels below.
  put(0x00FF0000, 4);
  put(0x0000FF00, 4);
  put(0x000000FF, 4);
  put(0xFF000000, 4);
  put(0x73524742, 4);  // sRGB
  // Nine words of end points and three of gamma complete the 108 bytes of the information header.
  for (int i = 0; i < 12; ++i) put(0, 4);  // end points and gamma, unused with sRGB
  for (int y = h - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x], a = p >> 24;
      auto un = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
      put(un(p & 0xFF) | un((p >> 8) & 0xFF) << 8 | un((p >> 16) & 0xFF) << 16 | a << 24, 4);
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose stands first so the file is closed even after a short write, and an error while
  // flushing still gives false.
  return std::fclose(f) == 0 && ok;
}

void SetRgb(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Adds a path without painting it. The new sub-path prevents a line from the current point to the
// first arc, and cairo joins the four corner arcs with the straight sides. r should be at most
// half the shorter side, or the corners overlap.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Opacity falls in two slopes: with alpha 0.8 it is 0.6 at 45% of the radius and 0 at the rim, so
// no edge shows.
void SoftBlob(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, alpha * 0.75);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The base sits at (bx, by) and the tip lies length away along dir, in radians. width is the
// offset of the control points, which the curve does not reach: the blade extends about 0.68 of it
// to either side.
void DrawLeaf(cairo_t* cr, double bx, double by, double dir, double length, double width, Rgb colour, bool flat) {
  cairo_save(cr);
  cairo_translate(cr, bx, by);
  cairo_rotate(cr, dir);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, length * 0.25, -width, length * 0.7, -width * 0.8, length, 0);
  cairo_curve_to(cr, length * 0.7, width * 0.8, length * 0.25, width, 0, 0);
  cairo_close_path(cr);
  if (flat) {
    SetRgb(cr, colour);
    cairo_fill_preserve(cr);
    SetRgb(cr, Shade(colour, 0.55));
    cairo_set_line_width(cr, std::max(1.0, length * 0.03));
    cairo_stroke(cr);
  } else {
    // The gradient lies in the leaf's own turned frame, so its light side turns with the leaf.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -width, 0, width);
    Rgb light = Shade(colour, 1.25), dark = Shade(colour, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, colour.r, colour.g, colour.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  // Midrib and veins.
  SetRgb(cr, Shade(colour, flat ? 0.55 : 1.35), flat ? 1 : 0.6);
  cairo_set_line_width(cr, std::max(0.8, length * 0.02));
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, length * 0.3, -width * 0.05, length * 0.6, -width * 0.05, length * 0.95, 0);
  cairo_stroke(cr);
  cairo_set_line_width(cr, std::max(0.5, length * 0.01));
  for (int i = 1; i <= 5; ++i) {
    // Vein pairs start at 0.27 to 0.87 of the length. The sine makes them longest near the middle
    // and shorter towards both ends, following the blade.
    double x = length * (0.12 + 0.15 * i);
    double reach = width * 0.7 * std::sin(kPi * x / length);
    for (int side = -1; side <= 1; side += 2) {
      cairo_move_to(cr, x, 0);
      cairo_curve_to(cr, x + reach * 0.3, side * reach * 0.4, x + reach * 0.6, side * reach * 0.7,
                     x + reach * 0.9, side * reach * 0.85);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

void DrawHibiscus(cairo_t* cr, double cx, double cy, double radius, double turn, bool flat) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, turn);
  const Rgb edge = Shade(kRed, 1.18), body = kRed, throat{0.45, 0.02, 0.08};
  // Random numbers are drawn outside the flat branches, so both styles consume the same sequence
  // and get the same petal shapes. Adding a call inside one branch would make them differ.
  Rng rng(7);
  for (int i = 0; i < 5; ++i) {
    cairo_save(cr);
    cairo_rotate(cr, 2 * kPi * i / 5 + 0.12);
    // A broad petal, widest near its outer edge, with a ruffled rim.
    const double r = radius;
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, r * 0.35, -r * 0.25, r * 0.55, -r * 0.62, r * 0.86, -r * 0.5);
    const int waves = 5;
    double a0 = -0.52, a1 = 0.52;
    // The rim spans -0.52 to 0.52 radians in five curves. Control points lie farther out than the
    // end points, so each curve bulges into a ruffle. The last end point is pulled inwards to lead
    // into the petal's second side.
    for (int k = 1; k <= waves; ++k) {
      double a = a0 + (a1 - a0) * k / waves, am = a0 + (a1 - a0) * (k - 0.5) / waves;
      double rr = r * (0.98 + 0.05 * rng.Next()), rm = r * (1.04 + 0.04 * rng.Next());
      cairo_curve_to(cr, rm * std::cos(am) * 1.02, rm * std::sin(am), rm * std::cos(am), rm * std::sin(am) + r * 0.03,
                     rr * std::cos(a) * (k == waves ? 0.88 : 1.0), rr * std::sin(a) * (k == waves ? 0.96 : 1.0));
    }
    cairo_curve_to(cr, r * 0.55, r * 0.62, r * 0.35, r * 0.25, 0, 0);
    cairo_close_path(cr);
    if (flat) {
      SetRgb(cr, body);
      cairo_fill_preserve(cr);
      SetRgb(cr, Shade(body, 0.5));
      cairo_set_line_width(cr, std::max(1.2, r * 0.03));
      cairo_stroke(cr);
    } else {
      cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, r * 1.05);
      cairo_pattern_add_color_stop_rgb(p, 0, throat.r, throat.g, throat.b);
      cairo_pattern_add_color_stop_rgb(p, 0.22, throat.r * 1.2, throat.g, throat.b);
      cairo_pattern_add_color_stop_rgb(p, 0.45, body.r, body.g, body.b);
      cairo_pattern_add_color_stop_rgb(p, 0.9, edge.r, edge.g, edge.b);
      cairo_pattern_add_color_stop_rgb(p, 1, body.r * 0.9, body.g, body.b);
      cairo_set_source(cr, p);
      // The path is kept because the shading below fills the same petal again.
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(p);
      // Shade one side of the petal so neighbours read as overlapping.
      cairo_pattern_t* s = cairo_pattern_create_linear(0, -r * 0.6, 0, r * 0.6);
      cairo_pattern_add_color_stop_rgba(s, 0, 1, 1, 1, 0.12);
      cairo_pattern_add_color_stop_rgba(s, 0.5, 1, 1, 1, 0);
      cairo_pattern_add_color_stop_rgba(s, 1, 0.2, 0, 0, 0.25);
      cairo_set_source(cr, s);
      cairo_fill(cr);
      cairo_pattern_destroy(s);
    }
    // Veins from the throat outwards.
    SetRgb(cr, flat ? Shade(body, 0.6) : Shade(throat, 1.0), flat ? 0.7 : 0.22);
    cairo_set_line_width(cr, std::max(0.6, r * (flat ? 0.01 : 0.008)));
    for (int v = -2; v <= 2; ++v) {
      // Before the jitter the veins fan out to 0.34 radians either side, inside the rim's 0.52.
      double a = v * 0.17 + rng.Range(-0.03, 0.03);
      double bend = rng.Range(-0.06, 0.06) * r;
      cairo_move_to(cr, r * 0.1, 0);
      cairo_curve_to(cr, r * 0.35, a * r * 0.3 + bend, r * 0.6, a * r * 0.62 - bend,
                     r * 0.8 * std::cos(a), r * 0.8 * std::sin(a));
      cairo_stroke(cr);
    }
    // Drops this petal's rotation; the eye and column are drawn in the flower's own frame.
    cairo_restore(cr);
  }
  // The dark eye.
  cairo_pattern_t* eye = cairo_pattern_create_radial(0, 0, 0, 0, 0, radius * 0.28);
  cairo_pattern_add_color_stop_rgba(eye, 0, 0.35, 0.0, 0.05, 1);
  cairo_pattern_add_color_stop_rgba(eye, 1, 0.35, 0.0, 0.05, 0);
  cairo_set_source(cr, eye);
  cairo_arc(cr, 0, 0, radius * 0.28, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(eye);
  // The staminal column, curving out of the flower, pollen near its tip, stigma pads at the end.
  const double len = radius * 0.95;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, len * 0.3, -len * 0.25, len * 0.6, -len * 0.45, len * 0.8, -len * 0.75);
  SetRgb(cr, {0.7, 0.15, 0.2});
  cairo_set_line_width(cr, radius * 0.06);
  // The same path is stroked twice: the narrower pale line leaves a dark edge of 0.011 radius on
  // both sides.
  cairo_stroke_preserve(cr);
  SetRgb(cr, {0.98, 0.62, 0.62});
  cairo_set_line_width(cr, radius * 0.038);
  cairo_stroke(cr);
  Rng pollen(11);
  for (int i = 0; i < 22; ++i) {
    double t = 0.55 + 0.3 * pollen.Next();
    // The column's Bezier curve evaluated at t, from 0.55 to 0.85 of its parameter. The factors
    // repeat the control points given to cairo_curve_to above, so a change there must be made here
    // too, or the pollen leaves the column.
    double x = len * (0.3 * 3 * t * (1 - t) * (1 - t) + 0.6 * 3 * t * t * (1 - t) + 0.8 * t * t * t);
    double y = -len * (0.25 * 3 * t * (1 - t) * (1 - t) + 0.45 * 3 * t * t * (1 - t) + 0.75 * t * t * t);
    x += pollen.Range(-1, 1) * radius * 0.07;
    y += pollen.Range(-1, 1) * radius * 0.07;
    SetRgb(cr, {1.0, 0.82, 0.2});
    cairo_arc(cr, x, y, radius * 0.03, 0, 2 * kPi);
    cairo_fill(cr);
    if (flat) {
      SetRgb(cr, {0.6, 0.35, 0.0});
      cairo_set_line_width(cr, 0.8);
      cairo_arc(cr, x, y, radius * 0.025, 0, 2 * kPi);
      cairo_stroke(cr);
    }
  }
  for (int i = 0; i < 5; ++i) {
    double a = -0.9 + 0.3 * (i - 2);
    // Centred on the column's end point, 0.8 and -0.75 of len.
    double x = len * 0.8 + radius * 0.07 * std::cos(a), y = -len * 0.75 + radius * 0.07 * std::sin(a - 0.6);
    SetRgb(cr, {0.75, 0.0, 0.1});
    cairo_arc(cr, x, y, radius * 0.03, 0, 2 * kPi);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void DrawSunflower(cairo_t* cr, double cx, double cy, double radius, double turn, bool flat) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, turn);
  const Rgb petal = kYellow, tip = Shade(kYellow, 1.25), base = Shade(kYellow, 0.72);
  const double disc = radius * 0.42;
  Rng rng(5);
  for (int layer = 0; layer < 2; ++layer) {
    const int n = 21;
    for (int i = 0; i < n; ++i) {
      // The second layer is turned by half a step, about 8.6 degrees, so its shorter petals fall
      // over the gaps of the longer ones behind.
      double a = 2 * kPi * (i + 0.5 * layer) / n + rng.Range(-0.04, 0.04);
      double len = radius * (layer == 0 ? 1.0 : 0.9) * rng.Range(0.93, 1.03);
      double w = radius * 0.15;
      cairo_save(cr);
      cairo_rotate(cr, a);
      // Petals begin inside the disc's edge; the disc is painted later and hides their bases.
      cairo_move_to(cr, disc * 0.8, 0);
      cairo_curve_to(cr, disc + (len - disc) * 0.3, -w, disc + (len - disc) * 0.75, -w * 0.8, len, 0);
      cairo_curve_to(cr, disc + (len - disc) * 0.75, w * 0.8, disc + (len - disc) * 0.3, w, disc * 0.8, 0);
      cairo_close_path(cr);
      if (flat) {
        SetRgb(cr, layer == 0 ? Shade(petal, 0.92) : petal);
        cairo_fill_preserve(cr);
        SetRgb(cr, {0.6, 0.36, 0.0});
        cairo_set_line_width(cr, std::max(1.0, radius * 0.022));
        cairo_stroke(cr);
      } else {
        cairo_pattern_t* p = cairo_pattern_create_linear(disc, 0, len, 0);
        Rgb b = layer == 0 ? Shade(base, 0.85) : base;
        cairo_pattern_add_color_stop_rgb(p, 0, b.r, b.g, b.b);
        cairo_pattern_add_color_stop_rgb(p, 0.45, petal.r, petal.g, petal.b);
        cairo_pattern_add_color_stop_rgb(p, 1, tip.r, tip.g, tip.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        SetRgb(cr, Shade(petal, 0.75), 0.5);
        cairo_set_line_width(cr, std::max(0.5, radius * 0.008));
        cairo_move_to(cr, disc, 0);
        cairo_line_to(cr, len * 0.9, 0);
        cairo_stroke(cr);
      }
      cairo_restore(cr);
    }
  }
  // The disc: dark brown with seeds in a golden-angle spiral.
  cairo_pattern_t* d = cairo_pattern_create_radial(-disc * 0.2, -disc * 0.2, 0, 0, 0, disc);
  cairo_pattern_add_color_stop_rgb(d, 0, 0.42, 0.25, 0.08);
  cairo_pattern_add_color_stop_rgb(d, 0.7, 0.28, 0.15, 0.04);
  cairo_pattern_add_color_stop_rgb(d, 1, 0.2, 0.1, 0.02);
  cairo_set_source(cr, d);
  cairo_arc(cr, 0, 0, disc, 0, 2 * kPi);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(d);
  if (flat) {
    SetRgb(cr, {0.15, 0.07, 0.0});
    cairo_set_line_width(cr, std::max(1.0, radius * 0.022));
    cairo_stroke(cr);
  } else {
    // Discards the path kept by the fill. Otherwise the first seed's arc would be added to it and
    // its fill would repaint the whole disc.
    cairo_new_path(cr);
  }
  // About 137.5 degrees, a turn that keeps successive seeds from lining up in spokes.
  const double golden = kPi * (3 - std::sqrt(5.0));
  const int seeds = flat ? 90 : 260;
  for (int i = 0; i < seeds; ++i) {
    // The square root gives each seed the same share of area, so density stays even. With 90 seeds
    // the first lies at 0.07 of the disc radius and the last at 0.92.
    double rr = disc * 0.92 * std::sqrt((i + 0.5) / seeds), a = i * golden;
    // Seeds grow outwards, from about 0.6 to 1.15 times the base size; the flat style uses fewer,
    // larger ones.
    double size = disc * (flat ? 0.05 : 0.032) * (0.6 + 0.6 * rr / disc);
    Rgb c = Mix({0.55, 0.38, 0.12}, {0.18, 0.09, 0.02}, rr / disc);
    SetRgb(cr, c);
    cairo_arc(cr, rr * std::cos(a), rr * std::sin(a), size, 0, 2 * kPi);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace assets
