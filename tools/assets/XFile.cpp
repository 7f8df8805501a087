/*
 * Writes a mesh to disk as text in one forward pass, going back over the same vertex and face
 * arrays for each section. Positions, normals and texture coordinates all come out in vertex
 * order, so one set of face indices serves them all. Each real number goes through a single
 * formatter, which fixes six decimals.
 */
#include "XFile.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace assets {
namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

std::string Num(double v) {
  // 5e-7 is half of the last printed digit, so smaller values would round to zero anyway and lose
  // nothing but their sign.
  if (std::fabs(v) < 5e-7) v = 0;  // never print "-0.000000"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

}  // namespace

bool WriteXFile(const std::string& path, const Mesh& mesh) {
  // Binary mode keeps each newline a single byte on platforms that would otherwise expand it.
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  FILE* o = f.get();
  const size_t nv = mesh.vertices.size();
  const size_t nf = mesh.faces.size();
  std::fprintf(o, "xof 0303txt 0032\n\n");
  std::fprintf(o, "Mesh {\n %zu;\n", nv);
  // Each row closes its own record with ";", then adds "," between rows or a second ";" after the
  // last, so two vertices end in ";," and ";;".
  for (size_t i = 0; i < nv; ++i) {
    const auto& p = mesh.vertices[i].pos;
    std::fprintf(o, " %s;%s;%s;%s\n", Num(p.x).c_str(), Num(p.y).c_str(), Num(p.z).c_str(),
                 i + 1 < nv ? "," : ";");
  }
  std::fprintf(o, " %zu;\n", nf);
  for (size_t i = 0; i < nf; ++i) {
    const auto& t = mesh.faces[i];
    std::fprintf(o, " 3;%u,%u,%u;%s\n", t[0], t[1], t[2], i + 1 < nf ? "," : ";");
  }
  // One material index follows per face, so faceMaterial needs at least as many entries as faces.
  std::fprintf(o, "\n MeshMaterialList {\n  %zu;\n  %zu;\n", mesh.materials.size(), nf);
  for (size_t i = 0; i < nf; ++i)
    std::fprintf(o, "  %u%s\n", mesh.faceMaterial[i], i + 1 < nf ? "," : ";");
  for (const auto& m : mesh.materials) {
    std::fprintf(o, "  Material {\n   %s;%s;%s;%s;;\n   %s;\n   %s;%s;%s;;\n   %s;%s;%s;;\n",
                 Num(m.diffuse[0]).c_str(), Num(m.diffuse[1]).c_str(), Num(m.diffuse[2]).c_str(),
                 Num(m.diffuse[3]).c_str(), Num(m.power).c_str(), Num(m.specular[0]).c_str(),
                 Num(m.specular[1]).c_str(), Num(m.specular[2]).c_str(), Num(m.emissive[0]).c_str(),
                 Num(m.emissive[1]).c_str(), Num(m.emissive[2]).c_str());
    if (!m.texture.empty()) std::fprintf(o, "   TextureFilename {\n    \"%s\";\n   }\n", m.texture.c_str());
    std::fprintf(o, "  }\n");
  }
  std::fprintf(o, " }\n\n MeshNormals {\n  %zu;\n", nv);
  for (size_t i = 0; i < nv; ++i) {
    const auto& n = mesh.vertices[i].normal;
    std::fprintf(o, "  %s;%s;%s;%s\n", Num(n.x).c_str(), Num(n.y).c_str(), Num(n.z).c_str(),
                 i + 1 < nv ? "," : ";");
  }
  std::fprintf(o, "  %zu;\n", nf);
  // Normals are numbered like the vertices, so the face list is repeated unchanged.
  for (size_t i = 0; i < nf; ++i) {
    const auto& t = mesh.faces[i];
    std::fprintf(o, "  3;%u,%u,%u;%s\n", t[0], t[1], t[2], i + 1 < nf ? "," : ";");
  }
  std::fprintf(o, " }\n\n MeshTextureCoords {\n  %zu;\n", nv);
  for (size_t i = 0; i < nv; ++i) {
    const auto& uv = mesh.vertices[i].uv;
    std::fprintf(o, "  %s;%s;%s\n", Num(uv.x).c_str(), Num(uv.y).c_str(), i + 1 < nv ? "," : ";");
  }
  std::fprintf(o, " }\n}\n");
  return std::ferror(o) == 0;
}

}  // namespace assets
