// The generated models load the way the game loads them (assimp, converted to left-handed,
// triangulated, identical vertices joined), with the subsets their users draw, the textures their
// materials name, and the orientation Direct3D expects: clockwise front faces, v = 0 at the top.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kLoadFlags =
    aiProcess_ConvertToLeftHanded | aiProcess_Triangulate | aiProcess_JoinIdenticalVertices;

fs::path DataDir() { return fs::path(PELLORY_DATA_DIR); }

struct Loaded {
  Assimp::Importer importer;
  const aiScene* scene = nullptr;
};

void Load(Loaded& l, const std::string& rel) {
  l.scene = l.importer.ReadFile((DataDir() / rel).string(), kLoadFlags);
}

// Material indices that have faces, as the engine's subsets.
std::set<unsigned> Subsets(const aiScene* s) {
  std::set<unsigned> used;
  for (unsigned i = 0; i < s->mNumMeshes; ++i)
    if (s->mMeshes[i]->mNumFaces > 0) used.insert(s->mMeshes[i]->mMaterialIndex);
  return used;
}

aiVector3D FaceNormal(const aiMesh* m, const aiFace& f) {
  const aiVector3D a = m->mVertices[f.mIndices[0]], b = m->mVertices[f.mIndices[1]], c = m->mVertices[f.mIndices[2]];
  return (b - a) ^ (c - a);  // the outward normal of a clockwise front face in left-handed space
}

struct ModelCase {
  const char* file;
  unsigned subsets;
  std::vector<std::string> textures;  // texture file of each material, "" for none
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.file; }

class ModelFiles : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelFiles, LoadsWithItsSubsetsAndTextures) {
  const ModelCase& c = GetParam();
  Loaded l;
  Load(l, std::string("models/") + c.file);
  ASSERT_NE(l.scene, nullptr) << c.file << ": " << l.importer.GetErrorString();
  EXPECT_EQ(Subsets(l.scene).size(), c.subsets) << c.file;
  ASSERT_GE(l.scene->mNumMaterials, c.textures.size()) << c.file;
  for (unsigned i = 0; i < c.textures.size(); ++i) {
    aiString tex;
    bool has = l.scene->mMaterials[i]->GetTexture(aiTextureType_DIFFUSE, 0, &tex) == aiReturn_SUCCESS;
    EXPECT_EQ(has ? std::string(tex.C_Str()) : std::string(), c.textures[i]) << c.file << " material " << i;
    if (has) {
      EXPECT_TRUE(fs::exists(DataDir() / "models" / tex.C_Str())) << tex.C_Str();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Generated, ModelFiles,
    ::testing::Values(
        ModelCase{"sphere.x", 1, {""}}, ModelCase{"sphere_uzu.x", 1, {"sphere_uzu.png"}},
        ModelCase{"sphere_for_hittest.x", 1, {""}}, ModelCase{"box_for_hittest.x", 1, {""}},
        ModelCase{"sky_sphere.x", 1, {""}}, ModelCase{"plate_corner_02.x", 1, {""}},
        ModelCase{"menu_button_return.x", 1, {""}}, ModelCase{"menu_button_mode.x", 1, {""}},
        ModelCase{"menu_button_difficulty.x", 1, {""}}, ModelCase{"menu_button_flower.x", 1, {""}},
        ModelCase{"menu_plate.x", 1, {"menu_plate_bump.png"}}, ModelCase{"game_info_plate.x", 1, {""}},
        ModelCase{"logo_pellory_shape2.x", 1, {""}},
        ModelCase{"logo_halvane.x", 2, {"logo_halvane_face.png", "logo_halvane_side.png"}},
        ModelCase{"title_halvane.x", 2, {"title_halvane_face.png", "title_halvane_side.png"}},
        ModelCase{"mes_pass.x", 2, {"mes_face.png", "mes_side.png"}},
        ModelCase{"mes_game_start.x", 2, {"mes_face.png", "mes_side.png"}},
        ModelCase{"mes_player1_win.x", 2, {"mes_face.png", "mes_side.png"}},
        ModelCase{"mes_player2_win.x", 2, {"mes_face.png", "mes_side.png"}},
        ModelCase{"mes_you_win.x", 2, {"mes_face.png", "mes_side.png"}},
        ModelCase{"mes_com_win.x", 2, {"mes_face.png", "mes_side.png"}},
        ModelCase{"mes_you_lose.x", 2, {"mes_face.png", "mes_side.png"}},
        ModelCase{"mes_draw.x", 2, {"mes_face.png", "mes_side.png"}},
        ModelCase{"mes_demo_play.x", 2, {"mes_face.png", "mes_side.png"}},
        ModelCase{"mes_submenu_mode_select.x", 2, {"mes_face.png", "mes_side.png"}},
        ModelCase{"mes_submenu_records.x", 2, {"mes_face.png", "mes_side.png"}},
        ModelCase{"mes_submenu_difficulty_select.x", 2, {"mes_face.png", "mes_side.png"}},
        ModelCase{"mes_submenu_color_select.x", 2, {"mes_face.png", "mes_side.png"}}),
    [](const auto& info) {
      std::string n = info.param.file;
      return n.substr(0, n.size() - 2);
    });

// Closed round shapes: every face points away from the centre (the dome: towards it).
struct RoundCase {
  const char* file;
  double radius;
  bool inward;
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.file; }

class RoundModels : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundModels, FacesPointTheRightWayAndRadiusHolds) {
  const RoundCase& c = GetParam();
  Loaded l;
  Load(l, std::string("models/") + c.file);
  ASSERT_NE(l.scene, nullptr);
  size_t faces = 0;
  for (unsigned mi = 0; mi < l.scene->mNumMeshes; ++mi) {
    const aiMesh* m = l.scene->mMeshes[mi];
    for (unsigned v = 0; v < m->mNumVertices; ++v) ASSERT_NEAR(m->mVertices[v].Length(), c.radius, 1e-4);
    for (unsigned f = 0; f < m->mNumFaces; ++f) {
      const aiFace& face = m->mFaces[f];
      ASSERT_EQ(face.mNumIndices, 3u);
      aiVector3D centroid = (m->mVertices[face.mIndices[0]] + m->mVertices[face.mIndices[1]] +
                             m->mVertices[face.mIndices[2]]) / 3.0f;
      double d = FaceNormal(m, face) * centroid;
      if (c.inward) {
        EXPECT_LT(d, 0) << c.file << " face " << f;
      } else {
        EXPECT_GT(d, 0) << c.file << " face " << f;
      }
      ++faces;
    }
  }
  EXPECT_GT(faces, 100u);
}

INSTANTIATE_TEST_SUITE_P(Generated, RoundModels,
                         ::testing::Values(RoundCase{"sphere.x", 1, false}, RoundCase{"sphere_uzu.x", 1, false},
                                           RoundCase{"sphere_for_hittest.x", 1, false},
                                           RoundCase{"sky_sphere.x", 4, true}),
                         [](const auto& info) {
                           std::string n = info.param.file;
                           return n.substr(0, n.size() - 2);
                         });

// The face of a text model looks at the camera on -z, wound clockwise as the camera sees it, and its
// texture runs from v = 0 at the top of the letters down.
TEST(TextModels, FrontFacesTheCameraWithTextureTopAtTheTop) {
  Loaded l;
  Load(l, "models/mes_pass.x");
  ASSERT_NE(l.scene, nullptr);
  const aiMesh* face = nullptr;
  for (unsigned i = 0; i < l.scene->mNumMeshes; ++i)
    if (l.scene->mMeshes[i]->mMaterialIndex == 0) face = l.scene->mMeshes[i];
  ASSERT_NE(face, nullptr);
  ASSERT_TRUE(face->HasTextureCoords(0));
  float top = -1e9f, bottom = 1e9f, vTop = 0, vBottom = 0;
  for (unsigned v = 0; v < face->mNumVertices; ++v) {
    EXPECT_LT(face->mVertices[v].z, 0.0f);
    if (face->mVertices[v].y > top) top = face->mVertices[v].y, vTop = face->mTextureCoords[0][v].y;
    if (face->mVertices[v].y < bottom) bottom = face->mVertices[v].y, vBottom = face->mTextureCoords[0][v].y;
  }
  EXPECT_NEAR(vTop, 0.0f, 1e-3);
  EXPECT_NEAR(vBottom, 1.0f, 1e-3);
  for (unsigned f = 0; f < face->mNumFaces; ++f) EXPECT_LT(FaceNormal(face, face->mFaces[f]).z, 0.0f) << f;
}

// Bars and plates are drawn at the sizes the scenes place them. At the game's scale of about 0.0295
// a bar's face stays behind its caption (0.326 world units in front of its centre), the records
// plate behind its text (0.1 in front) and the player plate behind its panel (at its centre).
TEST(SlabModels, SizesFitTheirCaptionsAndPanels) {
  struct Case {
    const char* file;
    float width, height, zFront, zBack;
  };
  for (const Case& c : {Case{"menu_button_return.x", 200, 40, -8, 8}, Case{"menu_plate.x", 440, 160, -3, 3},
                        Case{"game_info_plate.x", 100, 145, 1, 9}, Case{"plate_corner_02.x", 2, 2, -0.08f, 0.08f}}) {
    Loaded l;
    Load(l, std::string("models/") + c.file);
    ASSERT_NE(l.scene, nullptr) << c.file;
    aiVector3D lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (unsigned i = 0; i < l.scene->mNumMeshes; ++i)
      for (unsigned v = 0; v < l.scene->mMeshes[i]->mNumVertices; ++v) {
        const aiVector3D& p = l.scene->mMeshes[i]->mVertices[v];
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
    EXPECT_NEAR(hi.x - lo.x, c.width, c.width * 1e-4) << c.file;
    EXPECT_NEAR(hi.y - lo.y, c.height, c.height * 1e-4) << c.file;
    EXPECT_NEAR(lo.z, c.zFront, 1e-4) << c.file;
    EXPECT_NEAR(hi.z, c.zBack, 1e-4) << c.file;
  }
}

}  // namespace
