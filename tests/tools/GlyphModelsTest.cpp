// Each glyph model of the mesh font is as wide as its entry in the font's table, centred on its
// origin and standing on the base line, so that text laid out from the table's widths looks right.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// One row of the font's table; the width is in the same units as the model's X coordinates, since
// the two are compared directly.
struct Glyph {
  const char* file;
  double width;
};

// The mesh font's table: model file under models/font and width in font units.
constexpr Glyph kTable[] = {
    {"0.x", 2.6},          {"1.x", 1.525},         {"2.x", 2.6833},        {"3.x", 2.6376},
    {"4.x", 2.6625},       {"5.x", 2.718},         {"6.x", 2.7611},        {"7.x", 2.59},
    {"8.x", 2.8603},       {"9.x", 2.7612},        {"l_A.x", 2.7778},      {"l_B.x", 2.6638},
    {"l_C.x", 2.7652},     {"l_D.x", 2.6513},      {"l_E.x", 2.4139},      {"l_F.x", 2.6056},
    {"l_G.x", 2.8778},     {"l_H.x", 2.6444},      {"l_I.x", 0.477701},    {"l_J.x", 2.6277},
    {"l_K.x", 2.7424},     {"l_L.x", 2.5223},      {"l_M.x", 3.3611},      {"l_N.x", 2.661},
    {"l_O.x", 2.7777},     {"l_P.x", 2.6778},      {"l_Q.x", 2.7777},      {"l_R.x", 2.8111},
    {"l_S.x", 2.7277},     {"l_T.x", 2.7667},      {"l_U.x", 2.661},       {"l_V.x", 2.8277},
    {"l_W.x", 3.111},      {"l_X.x", 2.7999},      {"l_Y.x", 2.811},       {"l_Z.x", 2.6817},
    {"s_a.x", 2.6},        {"s_b.x", 2.41665},     {"s_c.x", 2.40835},     {"s_d.x", 2.41665},
    {"s_e.x", 2.46667},    {"s_f.x", 2.23335},     {"s_g.x", 2.94167},     {"s_h.x", 2.28335},
    {"s_i.x", 0.45},       {"s_j.x", 1.4},         {"s_k.x", 2.3125},      {"s_l.x", 0.45},
    {"s_m.x", 3.3375},     {"s_n.x", 2.2625},      {"s_o.x", 2.4375},      {"s_p.x", 2.3667},
    {"s_q.x", 2.3667},     {"s_r.x", 1.825},       {"s_s.x", 2.4584},      {"s_t.x", 2.1333},
    {"s_u.x", 2.2833},     {"s_v.x", 2.45},        {"s_w.x", 3.1},         {"s_x.x", 2.5},
    {"s_y.x", 2.5111},     {"s_z.x", 2.411},       {"colon.x", 0.887501},  {"scolon.x", 0.889149},
    {"comma.x", 0.889149}, {"dot.x", 0.833324},    {"parsent.x", 3.5233},  {"space.x", 0.45},
    {"kana_a.x", 3.4776},  {"kana_mo.x", 3.45},    {"kana_u.x", 3.3764},   {"kan_kai.x", 3.3778},
    {"kana_so.x", 3.5375}, {"kana_bu.x", 3.6027},  {"star.x", 3.48865},    {"kana_mae.x", 3.5125},
    {"kana_tsugi.x", 3.54712}, {"kana_no.x", 3.50586}, {"kana_re.x", 2.9028}, {"kana_be.x", 3.52221},
    {"kana_ru.x", 3.30977}, {"kana_he.x", 3.52227},
};
// Height of a capital in font units: the top of l_H.x must match it to 1e-3, and the other height
// checks are derived from it.
constexpr double kLineHeight = 3.2423;

// Starts inside out (minimum above maximum), so the first vertex measured sets both ends of each
// range.
struct Box {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  size_t faces = 0;
};

// Widens the box over the vertices of every mesh and adds up the faces. The box is not reset here,
// so pass a fresh one for each model. A failed read fills in the error; a scene without meshes
// also returns false but leaves the error as it was.
bool Measure(const std::string& file, Box& box, std::string& error) {
  Assimp::Importer importer;
  // The importer owns the scene and frees it on return, so only numbers are carried out in the
  // box.
  const aiScene* s = importer.ReadFile(
      (std::filesystem::path(PELLORY_DATA_DIR) / "models" / "font" / file).string(),
      aiProcess_ConvertToLeftHanded | aiProcess_Triangulate | aiProcess_JoinIdenticalVertices);
  if (!s) {
    error = importer.GetErrorString();
    return false;
  }
  // Vertices are taken as stored in each mesh, without applying node transforms.
  for (unsigned i = 0; i < s->mNumMeshes; ++i) {
    const aiMesh* m = s->mMeshes[i];
    box.faces += m->mNumFaces;
    for (unsigned v = 0; v < m->mNumVertices; ++v) {
      box.minX = std::min(box.minX, m->mVertices[v].x);
      box.maxX = std::max(box.maxX, m->mVertices[v].x);
      box.minY = std::min(box.minY, m->mVertices[v].y);
      box.maxY = std::max(box.maxY, m->mVertices[v].y);
    }
  }
  return s->mNumMeshes > 0;
}

TEST(GlyphModels, EveryTableEntryIsAsWideAsTheTableSays) {
  // Pins the number of rows, so one added or dropped by accident shows up here.
  EXPECT_EQ(std::size(kTable), 82u);
  for (const Glyph& g : kTable) {
    Box b;
    std::string error;
    ASSERT_TRUE(Measure(g.file, b, error)) << g.file << ": " << error;
    EXPECT_GT(b.faces, 0u) << g.file;
    // The tolerance is relative, 0.2% of the width: about 0.001 for l_I.x (0.477701) and about
    // 0.007 for kana_bu.x (3.6027).
    EXPECT_NEAR(b.maxX - b.minX, g.width, g.width * 2e-3) << g.file;
    // The sum of the two ends is twice the centre, so a bound of 2e-3 lets the centre lie at most
    // 1e-3 off the origin.
    EXPECT_NEAR(b.maxX + b.minX, 0.0, 2e-3) << g.file << " is not centred on its origin";
  }
}

TEST(GlyphModels, CapitalsStandOnTheBaseLineAndFillTheLine) {
  // Round letters overshoot the line a little, as in any typeface.
  for (const char* file : {"l_H.x", "l_E.x", "0.x", "s_x.x", "s_o.x"}) {
    Box b;
    std::string error;
    ASSERT_TRUE(Measure(file, b, error)) << error;
    EXPECT_NEAR(b.minY, 0.0, 0.08) << file;
    // Three percent of overshoot puts the limit at about 3.34 units. The lower-case letters in the
    // list pass this easily; for them the base line check above is the one that matters.
    EXPECT_LE(b.maxY, kLineHeight * 1.03) << file;
  }
  Box h;
  std::string error;
  ASSERT_TRUE(Measure("l_H.x", h, error));
  // The flat top of the H allows a far tighter bound than the overshoot margin above.
  EXPECT_NEAR(h.maxY, kLineHeight, 1e-3);
  // Letters with descenders reach below the line; kana sit within it.
  Box g, kai;
  ASSERT_TRUE(Measure("s_g.x", g, error));
  EXPECT_LT(g.minY, -0.3);
  ASSERT_TRUE(Measure("kan_kai.x", kai, error));
  // Compares midpoints: the glyph's vertical centre must lie within 0.05 of half the line height,
  // about 1.621.
  EXPECT_NEAR((kai.minY + kai.maxY) / 2, kLineHeight / 2, 0.05);
}

// The space still needs faces and a width of 0.45 to pass the table test, so it cannot be an empty
// model; it stays unseen by having no height.
TEST(GlyphModels, TheSpaceShowsNothingToTheCamera) {
  Box b;
  std::string error;
  ASSERT_TRUE(Measure("space.x", b, error)) << error;
  EXPECT_NEAR(b.maxY - b.minY, 0.0, 1e-6);  // edge-on to a camera on -z
}

}  // namespace
