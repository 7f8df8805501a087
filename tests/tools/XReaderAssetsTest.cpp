// The game reads its models with its own X reader (platform/gfx/XFileReader.h). Every generated
// model gives it the same triangles, material by material, as assimp's X importer converted to
// left-handed, triangulated and joined, the way the models were first checked.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/gfx/XFileReader.h"
#include "platform/os/ReadFile.h"

namespace fs = std::filesystem;

namespace {

// The tolerance is absolute and inclusive: 0.5 and 0.500005 match, 0.5 and 0.5001 do not. A NaN on
// either side compares false, so it fails the test.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f; }

// Both readers parse the same file, and their triangles are compared corner by corner in order. A
// different face order or starting corner therefore fails, even where the surface would look the
// same.
TEST(XReaderAssets, EveryGeneratedModelReadsAsAssimpReadsIt) {
  int models = 0;
  // Recursive, so models in subfolders such as the font's are covered too.
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(PELLORY_DATA_DIR) / "models")) {
    if (entry.path().extension() != ".x") continue;
    ++models;
    const std::string file = entry.path().string();
    SCOPED_TRACE(file);
    std::string text;
    ASSERT_EQ(os::ReadFile(file, text), os::ReadFileResult::Ok);
    gfx::XModel ours;
    std::string error;
    ASSERT_TRUE(gfx::ReadXText(text, ours, &error)) << error;

    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(
        file, aiProcess_ConvertToLeftHanded | aiProcess_Triangulate | aiProcess_JoinIdenticalVertices);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    // Equal counts keep materials[mat] in range in the loop below.
    ASSERT_EQ(ours.materials.size(), scene->mNumMaterials);
    for (unsigned mat = 0; mat < scene->mNumMaterials; ++mat) {
      aiString tex;
      const bool has = scene->mMaterials[mat]->GetTexture(aiTextureType_DIFFUSE, 0, &tex) == aiReturn_SUCCESS;
      EXPECT_EQ(ours.materials[mat].textureFile, has ? std::string(tex.C_Str()) : std::string());
      // The faces of this material, in order, across assimp's meshes.
      std::vector<gfx::XVertex> theirs;
      // Indices are unrolled to one vertex per corner, so the two readers may share and number
      // their vertices differently and still match.
      for (unsigned mi = 0; mi < scene->mNumMeshes; ++mi) {
        const aiMesh* am = scene->mMeshes[mi];
        if (am->mMaterialIndex != mat) continue;
        for (unsigned f = 0; f < am->mNumFaces; ++f) {
          // Triangulation leaves points and lines with one or two indices; they are not part of a
          // surface.
          if (am->mFaces[f].mNumIndices != 3) continue;
          for (int k = 0; k < 3; ++k) {
            const unsigned v = am->mFaces[f].mIndices[k];
            gfx::XVertex x;
            x.position = {am->mVertices[v].x, am->mVertices[v].y, am->mVertices[v].z};
            if (am->HasNormals()) x.normal = {am->mNormals[v].x, am->mNormals[v].y, am->mNormals[v].z};
            if (am->HasTextureCoords(0)) x.uv = {am->mTextureCoords[0][v].x, am->mTextureCoords[0][v].y};
            theirs.push_back(x);
          }
        }
      }
      // first and count are in indices, not triangles: two triangles make a count of 6.
      const gfx::XModel::Subset& s = ours.subsets[mat];
      ASSERT_EQ(s.count, theirs.size()) << "material " << mat;
      for (size_t i = 0; i < theirs.size(); ++i) {
        const gfx::XVertex& a = ours.vertices[ours.indices[s.first + i]];
        const gfx::XVertex& b = theirs[i];
        ASSERT_TRUE(Near(a.position.x, b.position.x) && Near(a.position.y, b.position.y) &&
                    Near(a.position.z, b.position.z))
            << "material " << mat << " corner " << i;
        ASSERT_TRUE(Near(a.normal.x, b.normal.x) && Near(a.normal.y, b.normal.y) && Near(a.normal.z, b.normal.z))
            << "material " << mat << " corner " << i;
        ASSERT_TRUE(Near(a.uv.x, b.uv.x) && Near(a.uv.y, b.uv.y)) << "material " << mat << " corner " << i;
      }
    }
  }
  // With no models found the loop would pass without checking anything. The 82 files of the glyph
  // table cannot reach this number alone.
  EXPECT_GT(models, 90);
}

}  // namespace
