#include "platform/gfx/Mesh.h"

#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <cmath>
#include <limits>

#include "platform/gfx/Device.h"
#include "platform/gfx/Gl.h"
#include "platform/gfx/Types.h"
#include "platform/os/MissingFile.h"
#include "platform/os/Path.h"

namespace gfx {

std::unique_ptr<Mesh> Mesh::LoadX(std::string_view path, std::vector<Material>* materials, std::string* error) {
  if (materials != nullptr) materials->clear();
  std::string native = os::ToNativePath(path);
  if (!os::FileExists(path)) {
    os::ReportMissingFile(path);
    if (error != nullptr) *error = "no such file";
    return nullptr;
  }
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(
      native, aiProcess_ConvertToLeftHanded | aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                  aiProcess_PreTransformVertices);
  if (scene == nullptr || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0 || scene->mNumMeshes == 0) {
    if (error != nullptr) *error = importer.GetErrorString();
    return nullptr;
  }
  std::unique_ptr<Mesh> mesh(new Mesh());
  std::size_t materialCount = std::max<std::size_t>(1, scene->mNumMaterials);
  if (materials != nullptr) {
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
      const aiMaterial* m = scene->mMaterials[i];
      Material out;
      aiColor4D c;
      if (aiGetMaterialColor(m, AI_MATKEY_COLOR_DIFFUSE, &c) == AI_SUCCESS) out.diffuse = {c.r, c.g, c.b, c.a};
      if (aiGetMaterialColor(m, AI_MATKEY_COLOR_SPECULAR, &c) == AI_SUCCESS) out.specular = {c.r, c.g, c.b, 1};
      if (aiGetMaterialColor(m, AI_MATKEY_COLOR_EMISSIVE, &c) == AI_SUCCESS) out.emissive = {c.r, c.g, c.b, 1};
      float opacity = 1;
      if (aiGetMaterialFloat(m, AI_MATKEY_OPACITY, &opacity) == AI_SUCCESS && out.diffuse.w == 1) out.diffuse.w = opacity;
      float power = 0;
      if (aiGetMaterialFloat(m, AI_MATKEY_SHININESS, &power) == AI_SUCCESS) out.power = power;
      aiString tex;
      if (m->GetTextureCount(aiTextureType_DIFFUSE) > 0 &&
          m->GetTexture(aiTextureType_DIFFUSE, 0, &tex) == AI_SUCCESS)
        out.textureFile = tex.C_Str();
      materials->push_back(out);
    }
  }
  // Interleaved position, normal, texture coordinate; meshes in material order so each subset
  // is one range of indices.
  std::vector<float> vertices;
  mesh->subsets_.assign(materialCount, Range{});
  for (std::size_t mat = 0; mat < materialCount; ++mat) {
    mesh->subsets_[mat].first = static_cast<std::uint32_t>(mesh->indices_.size());
    for (unsigned mi = 0; mi < scene->mNumMeshes; ++mi) {
      const aiMesh* am = scene->mMeshes[mi];
      if (am->mMaterialIndex != mat && !(mat == 0 && am->mMaterialIndex >= materialCount)) continue;
      auto base = static_cast<std::uint32_t>(mesh->positions_.size());
      for (unsigned v = 0; v < am->mNumVertices; ++v) {
        const aiVector3D& p = am->mVertices[v];
        mesh->positions_.push_back({p.x, p.y, p.z});
        aiVector3D n = am->HasNormals() ? am->mNormals[v] : aiVector3D(0, 0, 0);
        aiVector3D t = am->HasTextureCoords(0) ? am->mTextureCoords[0][v] : aiVector3D(0, 0, 0);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
      }
      for (unsigned f = 0; f < am->mNumFaces; ++f) {
        const aiFace& face = am->mFaces[f];
        if (face.mNumIndices != 3) continue;
        for (int k = 0; k < 3; ++k) mesh->indices_.push_back(base + face.mIndices[k]);
      }
    }
    mesh->subsets_[mat].count = static_cast<std::uint32_t>(mesh->indices_.size()) - mesh->subsets_[mat].first;
  }
  if (materials != nullptr && scene->mNumMaterials == 0) materials->push_back(Material{});

  glGenVertexArrays(1, &mesh->vertexArray_);
  glBindVertexArray(mesh->vertexArray_);
  glGenBuffers(1, &mesh->vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, mesh->vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &mesh->indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices_.size() * sizeof(std::uint32_t)),
               mesh->indices_.data(), GL_STATIC_DRAW);
  constexpr GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(kAttribPosition);
  glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(kAttribNormal);
  glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(kAttribTexCoord0);
  glVertexAttribPointer(kAttribTexCoord0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return mesh;
}

Mesh::~Mesh() {
  if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
  if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_ != 0) glDeleteBuffers(1, &indexBuffer_);
}

int Mesh::SubsetCount() const { return static_cast<int>(subsets_.size()); }

int Mesh::SubsetFaceCount(int subset) const {
  if (subset < 0 || subset >= SubsetCount()) return 0;
  return static_cast<int>(subsets_[static_cast<std::size_t>(subset)].count / 3);
}

void Mesh::DrawSubset(Device& device, int subset) {
  if (subset < 0 || subset >= SubsetCount()) return;
  const Range& r = subsets_[static_cast<std::size_t>(subset)];
  if (r.count == 0) return;
  device.DrawIndexed(vertexArray_, static_cast<int>(r.count), r.first * sizeof(std::uint32_t));
}

RayHit Mesh::Intersect(const Vec3& pos, const Vec3& dir) const {
  RayHit best;
  float bestT = std::numeric_limits<float>::infinity();
  for (std::size_t f = 0; f + 2 < indices_.size(); f += 3) {
    const Vec3& a = positions_[indices_[f]];
    const Vec3& b = positions_[indices_[f + 1]];
    const Vec3& c = positions_[indices_[f + 2]];
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = Cross(dir, e2);
    float det = Dot(e1, p);
    if (std::fabs(det) < 1e-12f) continue;
    float inv = 1.0f / det;
    Vec3 s = pos - a;
    float u = Dot(s, p) * inv;
    if (u < 0 || u > 1) continue;
    Vec3 q = Cross(s, e1);
    float v = Dot(dir, q) * inv;
    if (v < 0 || u + v > 1) continue;
    float t = Dot(e2, q) * inv;
    if (t < 0 || t >= bestT) continue;
    bestT = t;
    best = RayHit{true, static_cast<std::uint32_t>(f / 3), u, v, t};
  }
  return best;
}

}  // namespace gfx
