#include "Preview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace assets {

bool WritePreview(const std::string& path, const Mesh& mesh, double yaw, double pitch, int size) {
  V3 lo, hi;
  mesh.Bounds(lo, hi);
  V3 centre = (lo + hi) * 0.5;
  double radius = Length(hi - lo) * 0.5;
  if (radius <= 0) radius = 1;
  auto turn = [&](V3 p) {
    p = p - centre;
    V3 a{p.x * std::cos(yaw) + p.z * std::sin(yaw), p.y, -p.x * std::sin(yaw) + p.z * std::cos(yaw)};
    return V3{a.x, a.y * std::cos(pitch) - a.z * std::sin(pitch), a.y * std::sin(pitch) + a.z * std::cos(pitch)};
  };
  const double dist = radius * 3.0;
  const V3 eye{0, 0, -dist};
  const double f = size * 0.5 / (radius / std::sqrt(dist * dist - radius * radius)) * 0.95;
  struct Tri {
    double depth;
    double x[3], y[3];
    double shade;
  };
  std::vector<Tri> tris;
  const V3 light = Normalize(V3{-0.4, 0.6, -0.7});
  for (size_t i = 0; i < mesh.faces.size(); ++i) {
    const auto& fc = mesh.faces[i];
    V3 p[3];
    for (int k = 0; k < 3; ++k) p[k] = turn(mesh.vertices[fc[k]].pos);
    V3 n = Cross(p[1] - p[0], p[2] - p[0]);
    if (Length(n) <= 0) continue;
    if (Dot(n, eye - p[0]) <= 0) continue;  // back face: not drawn
    n = Normalize(n);
    Tri t;
    t.depth = (p[0].z + p[1].z + p[2].z) / 3;
    for (int k = 0; k < 3; ++k) {
      double w = p[k].z + dist;
      t.x[k] = size * 0.5 + f * p[k].x / w;
      t.y[k] = size * 0.5 - f * p[k].y / w;
    }
    t.shade = 0.25 + 0.75 * std::max(0.0, Dot(n, light));
    tris.push_back(t);
  }
  std::sort(tris.begin(), tris.end(), [](const Tri& a, const Tri& b) { return a.depth > b.depth; });
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.15, 0.2, 0.3);
  cairo_paint(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (const auto& t : tris) {
    cairo_move_to(cr, t.x[0], t.y[0]);
    cairo_line_to(cr, t.x[1], t.y[1]);
    cairo_line_to(cr, t.x[2], t.y[2]);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, t.shade, t.shade * 0.95, t.shade * 0.85);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace assets
