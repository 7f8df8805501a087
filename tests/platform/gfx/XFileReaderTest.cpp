/*
 * Checks gfx::ReadXText, which turns the text form of a .x model into flat lists of vertices,
 * indices, subsets and materials. One test reads a small complete model and follows its numbers
 * through the frame matrix, the splitting of faces and the material list. The others feed damaged
 * text, or text over a configured limit, and expect a refusal. The model texts are held in the
 * source, so the expected values can be traced by hand from the strings above them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/XFileReader.h"

namespace {

// A frame that moves its mesh by (10, 0, 0); a quad and a triangle with two materials, the second
// a reference to a top-level material; templates and unknown blocks the reader skips.
const char kModel[] = R"(xof 0303txt 0032
template Unused {
 <3D82AB43-62DA-11cf-AB39-0020AF71E433>
 DWORD n;
}
// a comment
Material Shiny {
 0.1;0.2;0.3;0.4;;
 8.0;
 1.0;1.0;1.0;;
 0.0;0.0;0.5;;
}
Frame Root {
 FrameTransformMatrix {
  1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;;
 }
 Mesh plate {
  5;
  0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;2;0;;
  2;
  4;0,1,2,3;,
  3;1,4,2;;
  MeshNormals {
   1;
   0;0;-1;;
   2;
   4;0,0,0,0;,
   3;0,0,0;;
  }
  MeshTextureCoords {
   5;
   0;1;, 1;1;, 1;0;, 0;0;, 0.5;0.5;;
  }
  VertexDuplicationIndices { 0; 0; }
  MeshMaterialList {
   2;
   2;
   0,
   1;;
   Material {
    1.0;0.0;0.0;1.0;;
    2.0;
    0.0;0.0;0.0;;
    0.0;0.0;0.0;;
    TextureFilename { "face\\tex.png"; }
   }
   { Shiny }
  }
 }
}
)";

TEST(XFileReader, ReadsFramesMeshesNormalsCoordinatesAndMaterials) {
  gfx::XModel m;
  std::string error;
  ASSERT_TRUE(gfx::ReadXText(kModel, m, &error)) << error;
  ASSERT_EQ(m.meshNames, (std::vector<std::string>{"plate"}));
  // Materials follow the mesh's own list, not their place in the file: Shiny is defined first but
  // becomes entry 1, because the inline material comes before the reference to it.
  ASSERT_EQ(m.materials.size(), 2u);
  // kModel is a raw string, so the model text holds two backslashes here; the reader takes them as
  // an escape and gives back one.
  EXPECT_EQ(m.materials[0].textureFile, "face\\tex.png");
  EXPECT_FLOAT_EQ(m.materials[0].diffuse.x, 1.0f);
  EXPECT_FLOAT_EQ(m.materials[0].power, 2.0f);
  EXPECT_EQ(m.materials[1].textureFile, "");
  EXPECT_FLOAT_EQ(m.materials[1].diffuse.w, 0.4f);
  EXPECT_FLOAT_EQ(m.materials[1].power, 8.0f);
  EXPECT_FLOAT_EQ(m.materials[1].emissive.z, 0.5f);
  // Subset 0: the quad as a fan of two triangles; subset 1: the triangle.
  ASSERT_EQ(m.subsets.size(), 2u);
  EXPECT_EQ(m.subsets[0].first, 0u);
  // Four corners make two triangles, so six indices; the three of the triangle then start at 6.
  EXPECT_EQ(m.subsets[0].count, 6u);
  EXPECT_EQ(m.subsets[1].first, 6u);
  EXPECT_EQ(m.subsets[1].count, 3u);
  ASSERT_EQ(m.indices.size(), 9u);
  auto corner = [&](int i) { return m.vertices[m.indices[static_cast<size_t>(i)]]; };
  // The winding and texture coordinates as the file has them, moved by the frame.
  const float expected[6][4] = {{10, 0, 0, 1}, {11, 0, 1, 1}, {11, 1, 1, 0}, {10, 0, 0, 1}, {11, 1, 1, 0}, {10, 1, 0, 0}};
  // Face 0,1,2,3 splits into 0,1,2 and 0,2,3, which is why rows 0 and 3 agree and rows 2 and 4
  // agree. The frame adds 10 to x alone, and a translation leaves the normal as it was.
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(corner(i).position.x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(corner(i).position.y, expected[i][1]) << i;
    EXPECT_FLOAT_EQ(corner(i).uv.x, expected[i][2]) << i;
    EXPECT_FLOAT_EQ(corner(i).uv.y, expected[i][3]) << i;
    EXPECT_FLOAT_EQ(corner(i).normal.z, -1.0f) << i;
  }
  // Corner 7 is the second corner of face 1,4,2, so vertex 4 at x = 2, moved to 12.
  EXPECT_FLOAT_EQ(corner(7).position.x, 12.0f);
  // Identical corners of one material are one vertex: the quad's 4, the triangle's 3.
  EXPECT_EQ(m.vertices.size(), 7u);
}

// Damaged files are refused with a reason, quickly and without a large allocation.
TEST(XFileReader, DamagedFilesAreRefused) {
  const std::string header = "xof 0303txt 0032\n";
  std::string deep = header;
  // Blocks nested 100000 deep and never closed; a reader that recursed without a depth limit could
  // run out of stack here.
  for (int i = 0; i < 100000; ++i) deep += "Frame {";
  // Among the cases are counts far beyond the data that follows, a face index 7 with three
  // vertices, a material index 5 with one material, numbers that are not finite, and blocks cut
  // off in the middle.
  const std::string cases[] = {
      "",
      "xof 0303bin 0032",
      "xof 0303tzip0032 Mesh { 1; 0;0;0;; 0;; }",
      header,
      header + "Mesh { 500000000; 0;0;0;; 1; 3;0,0,0;; }",
      header + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,7;; }",
      header + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 4000000000;0,1,2;; }",
      header + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 5;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }",
      header + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 99999999; 0;0;1;; } }",
      header + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;",
      header + "Mesh { 3; 0;0;0;, 1;0;",
      header + "Mesh { 3; 0;0;0;, 1;nan;0;, 0;1;0;; 1; 3;0,1,2;; }",
      header + "Mesh { 3; 0;0;0;, 1;1e999;0;, 0;1;0;; 1; 3;0,1,2;; }",
      header + "Mesh { -3; 0;0;0;; }",
      header + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"unterminated; } } } }",
      deep,
      header + "Frame { Frame { Frame { } } }",  // no mesh
  };
  for (const std::string& text : cases) {
    gfx::XModel m;
    std::string error;
    // The nested case is about 700000 characters long, so the failure message shows just the start
    // of the text.
    EXPECT_FALSE(gfx::ReadXText(text, m, &error)) << text.substr(0, 200);
    EXPECT_FALSE(error.empty()) << text.substr(0, 200);
    EXPECT_TRUE(m.vertices.empty() && m.indices.empty() && m.subsets.empty());
  }
}

TEST(XFileReader, CountsAboveTheLimitsAreRefused) {
  gfx::XLimits limits;
  limits.maxVertices = 2;
  gfx::XModel m;
  std::string error;
  EXPECT_FALSE(gfx::ReadXText("xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }", m, &error, limits));
  EXPECT_NE(error.find("too many vertices"), std::string::npos) << error;
  // Back to the defaults first, so that the side limit alone can refuse the quad.
  limits = {};
  limits.maxFaceSides = 3;
  EXPECT_FALSE(gfx::ReadXText("xof 0303txt 0032\nMesh { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 1; 4;0,1,2,3;; }", m,
                              &error, limits));
  // A triangle has exactly the three sides allowed, so the limit itself is still accepted.
  EXPECT_TRUE(gfx::ReadXText("xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }", m, &error, limits))
      << error;
  EXPECT_EQ(m.materials.size(), 1u) << "a mesh without materials draws with a default one";
  EXPECT_EQ(m.subsets.size(), 1u);
}

}  // namespace
