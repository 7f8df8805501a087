/*
 * Draws a mesh with the painter's algorithm: faces are turned, culled, projected and shaded into a
 * list of flat 2D triangles, which is sorted by depth and filled through cairo from far to near.
 * There is no depth buffer, so the sort alone decides what hides what. Textures are loaded before
 * the face loop, sampled directly from their surface memory, and released after drawing.
 */
#include "Preview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assets {

namespace {

struct Texture {
  int w = 0, h = 0, stride = 0;
  const unsigned char* data = nullptr;
  cairo_surface_t* surface = nullptr;
  // Colour at (u, v), wrapping, as straight RGB.
  void Sample(double u, double v, double rgb[3]) const {
    // Taking off the floor wraps negative coordinates too: u = -0.25 with w = 8 gives 0.75 * 8,
    // column 6. A tiny negative u can round to exactly 1, and the final modulo turns that into
    // column 0.
    int x = static_cast<int>(std::floor((u - std::floor(u)) * w)) % w;
    int y = static_cast<int>(std::floor((v - std::floor(v)) * h)) % h;
    uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
    double a = (p >> 24) / 255.0;
    for (int i = 0; i < 3; ++i) {
      double c = ((p >> (16 - 8 * i)) & 0xFF) / 255.0;
      // Cairo stores colours premultiplied by alpha, so dividing restores the straight colour;
      // fully transparent texels become black instead of dividing by zero.
      rgb[i] = a > 0 ? c / a : 0;
    }
  }
};

}  // namespace

bool WritePreview(const std::string& path, const Mesh& mesh, double yaw, double pitch, int size,
                  const std::string& textureFolder) {
  // Runs parallel to mesh.materials; an entry whose data stays null makes its faces use the
  // diffuse colour.
  std::vector<Texture> textures(mesh.materials.size());
  for (size_t i = 0; i < mesh.materials.size(); ++i) {
    if (textureFolder.empty() || mesh.materials[i].texture.empty()) continue;
    cairo_surface_t* t = cairo_image_surface_create_from_png((textureFolder + "/" + mesh.materials[i].texture).c_str());
    if (cairo_surface_status(t) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(t);
      continue;
    }
    cairo_surface_flush(t);
    // The data pointer belongs to the surface, so the surface is kept until all sampling is done.
    textures[i] = {cairo_image_surface_get_width(t), cairo_image_surface_get_height(t),
                   cairo_image_surface_get_stride(t), cairo_image_surface_get_data(t), t};
  }
  V3 lo, hi;
  mesh.Bounds(lo, hi);
  V3 centre = (lo + hi) * 0.5;
  double radius = Length(hi - lo) * 0.5;
  if (radius <= 0) radius = 1;
  // Moves the centre to the origin, then applies yaw about y before pitch about x.
  auto turn = [&](V3 p) {
    p = p - centre;
    V3 a{p.x * std::cos(yaw) + p.z * std::sin(yaw), p.y, -p.x * std::sin(yaw) + p.z * std::cos(yaw)};
    return V3{a.x, a.y * std::cos(pitch) - a.z * std::sin(pitch), a.y * std::sin(pitch) + a.z * std::cos(pitch)};
  };
  const double dist = radius * 3.0;
  const V3 eye{0, 0, -dist};
  // Scales the bounding sphere's silhouette to 95% of the half picture. With dist = 3 * radius and
  // size = 320, f is about 430 and the silhouette lies 152 pixels from the middle.
  const double f = size * 0.5 / (radius / std::sqrt(dist * dist - radius * radius)) * 0.95;
  struct Tri {
    double depth;
    double x[3], y[3];
    double rgb[3];
  };
  std::vector<Tri> tris;
  const V3 light = Normalize(V3{-0.4, 0.6, -0.7});
  for (size_t i = 0; i < mesh.faces.size(); ++i) {
    const auto& fc = mesh.faces[i];
    V3 p[3];
    for (int k = 0; k < 3; ++k) p[k] = turn(mesh.vertices[fc[k]].pos);
    V3 n = Cross(p[1] - p[0], p[2] - p[0]);
    if (Length(n) <= 0) continue;
    // Tests against the ray to the eye, not a fixed axis, because perspective changes which faces
    // are visible.
    if (Dot(n, eye - p[0]) <= 0) continue;  // back face: not drawn
    n = Normalize(n);
    Tri t;
    t.depth = (p[0].z + p[1].z + p[2].z) / 3;
    for (int k = 0; k < 3; ++k) {
      // Turned points stay within radius of the origin, so w is at least about 2 * radius and
      // never reaches zero.
      double w = p[k].z + dist;
      t.x[k] = size * 0.5 + f * p[k].x / w;
      t.y[k] = size * 0.5 - f * p[k].y / w;
    }
    double shade = 0.35 + 0.65 * std::max(0.0, Dot(n, light));
    double base[3] = {1, 0.95, 0.85};
    const Texture& tex = textures[mesh.faceMaterial[i]];
    if (tex.data) {
      // One sample at the centroid colours the whole triangle, so detail inside a large face is
      // lost.
      V2 uv = (mesh.vertices[fc[0]].uv + mesh.vertices[fc[1]].uv + mesh.vertices[fc[2]].uv) * (1.0 / 3);
      tex.Sample(uv.x, uv.y, base);
    } else {
      const auto& d = mesh.materials[mesh.faceMaterial[i]].diffuse;
      for (int k = 0; k < 3; ++k) base[k] = d[k] * base[k];
    }
    for (int k = 0; k < 3; ++k) t.rgb[k] = base[k] * shade;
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
    cairo_set_source_rgb(cr, t.rgb[0], t.rgb[1], t.rgb[2]);
    // The thin outline in the same colour covers hairline gaps between neighbouring triangles.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  for (auto& t : textures)
    if (t.surface) cairo_surface_destroy(t.surface);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace assets
