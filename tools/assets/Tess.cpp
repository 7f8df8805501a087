/*
 * Runs outlines through the GLU tessellator to get either merged boundary loops or triangles of
 * the filled region. One routine sets up both modes, and the callbacks collect results in a state
 * object that GLU passes back to them as user data. Dilation builds on this by adding overlapping
 * shapes and taking the boundary of their union.
 */
#include "Tess.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

namespace assets {
namespace {

#ifndef CALLBACK
#define CALLBACK
#endif

struct TessState {
  // GLU keeps pointers to these coordinates until the polygon ends; a deque does not move its
  // elements when it grows at the end, as a vector would.
  std::deque<std::array<GLdouble, 3>> storage;  // stable addresses for GLU's vertex data
  std::vector<Contour> loops;
  std::vector<V2> current;
  std::vector<Triangle2> triangles;
  bool boundary = false;
};

void CALLBACK OnBegin(GLenum, void* data) {
  static_cast<TessState*>(data)->current.clear();
}

void CALLBACK OnVertex(void* vertex, void* data) {
  auto* s = static_cast<TessState*>(data);
  auto* v = static_cast<GLdouble*>(vertex);
  s->current.push_back({v[0], v[1]});
  // Every three vertices make a triangle in this mode; a boundary loop keeps collecting until
  // OnEnd.
  if (!s->boundary && s->current.size() == 3) {
    s->triangles.push_back({s->current[0], s->current[1], s->current[2]});
    s->current.clear();
  }
}

void CALLBACK OnEnd(void* data) {
  auto* s = static_cast<TessState*>(data);
  if (s->boundary && s->current.size() >= 3) s->loops.push_back(s->current);
  s->current.clear();
}

// Called where edges cross or points merge: the new vertex needs storage that outlives the
// callback, because GLU hands it to OnVertex later.
void CALLBACK OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
  auto* s = static_cast<TessState*>(data);
  s->storage.push_back({coords[0], coords[1], coords[2]});
  *out = s->storage.back().data();
}

// Does nothing itself, but registering an edge flag callback makes GLU emit only separate
// triangles, never fans or strips, which OnVertex depends on.
void CALLBACK OnEdgeFlag(GLboolean, void*) {}

struct TessDeleter {
  void operator()(GLUtesselator* t) const { gluDeleteTess(t); }
};

TessState Run(const std::vector<Contour>& contours, bool boundary) {
  TessState s;
  s.boundary = boundary;
  std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess());
  GLUtesselator* t = tess.get();
  using Fn = void(CALLBACK*)();
  gluTessCallback(t, GLU_TESS_BEGIN_DATA, reinterpret_cast<Fn>(&OnBegin));
  gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<Fn>(&OnVertex));
  gluTessCallback(t, GLU_TESS_END_DATA, reinterpret_cast<Fn>(&OnEnd));
  gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<Fn>(&OnCombine));
  if (!boundary) gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Fn>(&OnEdgeFlag));
  // Contours wound the same way merge where they overlap, while one wound the opposite way cuts a
  // hole.
  gluTessProperty(t, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessProperty(t, GLU_TESS_BOUNDARY_ONLY, boundary ? GL_TRUE : GL_FALSE);
  // A fixed normal makes orientation independent of the input: outer loops come out
  // counter-clockwise and holes clockwise, which keeps the filled side on the left.
  gluTessNormal(t, 0, 0, 1);
  gluTessBeginPolygon(t, &s);
  for (const auto& c : contours) {
    if (c.size() < 3) continue;
    gluTessBeginContour(t);
    for (const auto& p : c) {
      s.storage.push_back({p.x, p.y, 0});
      // The same array serves as position and as the vertex data that OnVertex reads back.
      gluTessVertex(t, s.storage.back().data(), s.storage.back().data());
    }
    gluTessEndContour(t);
  }
  gluTessEndPolygon(t);
  return s;
}

}  // namespace

// Shoelace sum: positive for counter-clockwise contours, negative for clockwise ones, and 0 for an
// empty one.
double SignedArea(const Contour& c) {
  double a = 0;
  for (size_t i = 0; i < c.size(); ++i) a += Cross(c[i], c[(i + 1) % c.size()]);
  return a / 2;
}

std::vector<Contour> Boundary(const std::vector<Contour>& contours) {
  return Run(contours, true).loops;
}

// Covers each boundary edge with a band of width 2 * distance and each corner with a 12-sided
// disc, so the outline grows outwards and holes shrink.
std::vector<Contour> Dilate(const std::vector<Contour>& contours, double distance) {
  std::vector<Contour> parts = Boundary(contours);
  const size_t loops = parts.size();
  for (size_t l = 0; l < loops; ++l) {
    // Copied because the push_back calls below can reallocate parts; the loop count is fixed
    // beforehand so that added shapes are not dilated too.
    const Contour loop = parts[l];
    for (size_t i = 0; i < loop.size(); ++i) {
      V2 a = loop[i], b = loop[(i + 1) % loop.size()];
      V2 n = Normalize(V2{b.y - a.y, a.x - b.x}) * distance;
      Contour quad{a - n, b - n, b + n, a + n};
      // A clockwise quad would add -1 to the filled region's winding of 1 and cut a hole instead
      // of joining it.
      if (SignedArea(quad) < 0) std::reverse(quad.begin(), quad.end());
      parts.push_back(quad);
      Contour disc;
      for (int k = 0; k < 12; ++k) {
        double t = 2 * 3.14159265358979323846 * k / 12;
        disc.push_back({a.x + distance * std::cos(t), a.y + distance * std::sin(t)});
      }
      parts.push_back(disc);
    }
  }
  return Boundary(parts);
}

std::vector<Triangle2> Triangulate(const std::vector<Contour>& contours) {
  auto tris = Run(contours, false).triangles;
  // Swapping two corners makes each triangle counter-clockwise; triangles without area are kept,
  // and callers have to expect them.
  for (auto& t : tris)
    if (Cross(t.b - t.a, t.c - t.a) < 0) std::swap(t.b, t.c);
  return tris;
}

}  // namespace assets
