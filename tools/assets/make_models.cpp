// Writes every model of the game into <data>/models: spheres, boxes, the sky dome, plates and
// bars, logos, message texts and the mesh font's glyphs.
//   make_models --out <data folder> --latin <font> --kana <font> [--preview <folder>] [--report]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "Font.h"
#include "GlyphTable.h"
#include "Preview.h"
#include "Shapes.h"
#include "XFile.h"

namespace fs = std::filesystem;
using namespace assets;

namespace {

struct Options {
  std::string out, latin, kana, preview;
  bool report = false;
};

Options g_opt;
int g_failures = 0;

void Save(const std::string& rel, const Mesh& mesh, double yaw = 0.5, double pitch = 0.35) {
  fs::path path = fs::path(g_opt.out) / "models" / rel;
  fs::create_directories(path.parent_path());
  if (!WriteXFile(path.string(), mesh)) {
    std::fprintf(stderr, "make_models: cannot write %s\n", path.c_str());
    ++g_failures;
  }
  if (!g_opt.preview.empty()) {
    fs::path p = fs::path(g_opt.preview) / rel;
    fs::create_directories(p.parent_path());
    p.replace_extension(".png");
    WritePreview(p.string(), mesh, yaw, pitch, 480, (fs::path(g_opt.out) / "models").string());
  }
}

Material Mat(double r, double g, double b, double power, std::string texture = {}) {
  Material m;
  m.diffuse = {r, g, b, 1};
  m.power = power;
  m.texture = std::move(texture);
  return m;
}

void MoveContours(std::vector<Contour>& cs, V2 d, V2 scale = {1, 1}) {
  for (auto& c : cs)
    for (auto& p : c) p = {(p.x + d.x) * scale.x, (p.y + d.y) * scale.y};
}

// ---------------------------------------------------------------------------------------------
// Plain shapes

void MakeShapes() {
  // The board's beads are about 46 pixels across at 1280 x 720 and drawn up to five times a
  // frame each. The software rasteriser shades every triangle's 4 x 4 pixel blocks on its own,
  // so small triangles cost. Seen from the camera the outline is a meridian, a polygon of twice
  // as many edges as there are rings: 8 rings keep it within half a pixel of a circle. The
  // effects light the beads with the exact sphere normal (from the bead's centre), so 12
  // segments show no facets. 168 triangles.
  Mesh sphere = Sphere(1, 12, 8, SphereUv::LongitudeLatitude, false);
  sphere.materials[0] = Mat(1, 1, 1, 40);
  Save("sphere.x", sphere);

  Mesh uzu = Sphere(1, 12, 8, SphereUv::FrontPlanar, false);
  uzu.materials[0] = Mat(1, 1, 1, 40, "sphere_uzu.png");
  Save("sphere_uzu.x", uzu);

  Mesh hit = Sphere(1, 16, 10, SphereUv::LongitudeLatitude, false);
  hit.materials[0] = Mat(1, 1, 1, 10);
  Save("sphere_for_hittest.x", hit);

  Mesh box = Box({1, 1, 1});
  box.materials[0] = Mat(1, 1, 1, 10);
  Save("box_for_hittest.x", box);

  // The dome is drawn scaled by 20, so its radius of 4 puts it 80 units out. Its sky gradient
  // is worked out per vertex: rings every 3.75 degrees keep the horizon's haze smooth.
  Mesh sky = Sphere(4, 48, 48, SphereUv::LongitudeLatitude, true);
  sky.materials[0] = Mat(1, 1, 1, 0);
  Save("sky_sphere.x", sky, 0, 0);
}

// Plates and bars: bevelled rounded slabs. Bars, the records plate and the player plate are in
// units of 1/34 of a world unit (the game draws them scaled by about 0.0295).
void MakeSlabs() {
  auto slab = [](double w, double h, double corner, double z0, double z1, double bevel, int cornerSegments = 10,
                 int bevelSegments = 4) {
    SlabSpec s;
    s.width = w;
    s.height = h;
    s.corner = corner;
    s.zFront = z0;
    s.zBack = z1;
    s.bevel = bevel;
    s.cornerSegments = cornerSegments;
    s.bevelSegments = bevelSegments;
    return RoundedSlab(s);
  };
  // The title's plates: 48 of them fill the middle of the screen, each about 70 pixels wide at
  // 1280 x 720, so five segments a corner (less than a quarter pixel off the arc) and two over
  // the 2-pixel bevel are all that shows; a third of the triangles of the finer slabs.
  Mesh plate = slab(2, 2, 0.32, -0.08, 0.08, 0.06, 5, 2);
  plate.materials[0] = Mat(1, 1, 1, 30);
  Save("plate_corner_02.x", plate);

  struct Bar {
    const char* file;
    double w, h, corner;
  };
  for (const Bar& b : {Bar{"menu_button_return.x", 200, 40, 20}, Bar{"menu_button_mode.x", 280, 56, 22},
                       Bar{"menu_button_difficulty.x", 200, 48, 18},
                       Bar{"menu_button_flower.x", 170, 170, 28}}) {
    Mesh m = slab(b.w, b.h, b.corner, -8, 8, 5);
    m.materials[0] = Mat(1, 1, 1, 30);
    Save(b.file, m);
  }

  Mesh records = slab(440, 160, 24, -3, 3, 2.5);
  records.materials[0] = Mat(1, 1, 1, 30, "menu_plate_bump.png");
  Save("menu_plate.x", records);

  Mesh info = slab(100, 145, 16, 1, 9, 3);
  info.materials[0] = Mat(1, 1, 1, 30);
  Save("game_info_plate.x", info);
}

// ---------------------------------------------------------------------------------------------
// Text

// A line of text with its cap height scaled to `cap`, centred on the origin (horizontally on its
// ink, vertically on the cap height).
std::vector<Contour> TextLine(const Font& font, const std::u32string& text, double cap, double tracking = 0) {
  const double s = cap / font.CapHeight();
  auto cs = LayoutText(font, text, 0.5 / s * 0.01 * cap, tracking / s);
  V2 lo, hi;
  ContourBounds(cs, lo, hi);
  MoveContours(cs, {-(lo.x + hi.x) / 2, -font.CapHeight() / 2}, {s, s});
  return cs;
}

Mesh TextSolid(const std::vector<Contour>& cs, double depth, std::string face, std::string side) {
  ExtrudeSpec e;
  e.zFront = -depth / 2;
  e.zBack = depth / 2;
  e.frontMaterial = 0;
  e.backMaterial = 1;
  e.sideMaterial = 1;
  Mesh m = Extrude(cs, e);
  m.materials.resize(2);
  m.materials[0] = Mat(1, 1, 1, 30, std::move(face));
  m.materials[1] = Mat(0.8, 0.8, 0.8, 30, std::move(side));
  return m;
}

void MakeMessages(const Font& font) {
  struct Message {
    const char* file;
    const char32_t* text;
  };
  const Message messages[] = {
      {"mes_pass.x", U"PASS"},
      {"mes_game_start.x", U"GAME START"},
      {"mes_player1_win.x", U"PLAYER 1 WINS!"},
      {"mes_player2_win.x", U"PLAYER 2 WINS!"},
      {"mes_you_win.x", U"YOU WIN!"},
      {"mes_com_win.x", U"COM WINS"},
      {"mes_you_lose.x", U"YOU LOSE"},
      {"mes_draw.x", U"DRAW"},
      {"mes_demo_play.x", U"DEMO PLAY"},
      {"mes_submenu_mode_select.x", U"Select Mode"},
      {"mes_submenu_records.x", U"Records"},
      {"mes_submenu_difficulty_select.x", U"Select Level"},
      {"mes_submenu_color_select.x", U"Select Flower"},
  };
  for (const auto& m : messages)
    Save(m.file, TextSolid(TextLine(font, m.text, 1.0, 0.04), 0.3, "mes_face.png", "mes_side.png"), 0.35, 0.25);
}

Contour Ellipse(V2 c, double rx, double ry, bool clockwise, int n = 64) {
  Contour k;
  for (int i = 0; i < n; ++i) {
    double a = 2 * std::numbers::pi * i / n * (clockwise ? -1 : 1);
    k.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return k;
}

Contour Hexagon(V2 c, double r, bool clockwise) {
  Contour k;
  for (int i = 0; i < 6; ++i) {
    double a = std::numbers::pi / 6 + std::numbers::pi / 3 * i * (clockwise ? -1 : 1);
    k.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return k;
}

void MakeLogos(const Font& font) {
  // The maker's mark: a chip in a hexagonal cell, beside the name.
  auto word = TextLine(font, U"HALVANE", 1.6, 0.12);
  V2 lo, hi;
  ContourBounds(word, lo, hi);
  const double r = 1.45;
  const V2 c{lo.x - 0.7 - r, 0};
  std::vector<Contour> all = word;
  all.push_back(Hexagon(c, r, false));
  all.push_back(Hexagon(c, r * 0.8, true));
  all.push_back(Ellipse(c, r * 0.52, r * 0.52, false));
  ContourBounds(all, lo, hi);
  MoveContours(all, {-(lo.x + hi.x) / 2, 0});
  Save("logo_halvane.x", TextSolid(all, 0.5, "logo_halvane_face.png", "logo_halvane_side.png"), 0.3, 0.2);
  Save("title_halvane.x",
       TextSolid(TextLine(font, U"HALVANE", 0.6, 0.05), 0.15, "title_halvane_face.png", "title_halvane_side.png"));

  // The game's title: the name over a row of chips caught turning, from face-on to edge-on and back.
  auto shape = TextLine(font, U"Pellory", 3.0, 0.05);
  ContourBounds(shape, lo, hi);
  const double chipR = 0.68, gap = 1.9, row = lo.y - 1.15;
  for (int i = 0; i < 7; ++i) {
    double turn = std::fabs(std::cos((i - 3) * std::numbers::pi / 6));
    shape.push_back(Ellipse({(i - 3) * gap, row}, chipR * std::max(0.14, 1 - turn * 0.9), chipR, false));
  }
  ContourBounds(shape, lo, hi);
  MoveContours(shape, {0, -(lo.y + hi.y) / 2});
  ExtrudeSpec e;
  e.zFront = -0.35;
  e.zBack = 0.35;
  Mesh logo = Extrude(shape, e);
  logo.materials[0] = Mat(1, 1, 1, 40);
  Save("logo_pellory_shape2.x", logo, 0.3, 0.2);
}

// The mesh font: each glyph's ink is as wide as the table's width, centred on x = 0, standing on
// the base line, capitals as tall as the line height.
constexpr double kKanaGrowth = 0.11;  // font units

void MakeGlyphs(const Font& latin, const Font& kana) {
  const double latinScale = kMeshFontLineHeight / latin.CapHeight();
  // Kana and kanji share one scale, chosen from the table's widths, and one vertical offset that
  // centres the kanji 回 on the capitals.
  std::vector<double> ratios;
  for (const auto& g : kGlyphs) {
    if (g.shows < 0x2000) continue;
    auto shape = kana.Glyph(g.shows, 2);
    V2 lo, hi;
    ContourBounds(shape.contours, lo, hi);
    ratios.push_back(g.width / (hi.x - lo.x));
  }
  std::sort(ratios.begin(), ratios.end());
  const double kanaScale = ratios[ratios.size() / 2];
  V2 klo, khi;
  ContourBounds(kana.Glyph(U'\u56DE', 2).contours, klo, khi);
  const double kanaLift = kMeshFontLineHeight / 2 - (klo.y + khi.y) / 2 * kanaScale;

  for (const auto& g : kGlyphs) {
    Mesh m;
    if (g.shows == U' ') {
      // Nothing to see: a strip on the base line, edge-on to the viewer, that keeps the width.
      uint32_t a = m.AddVertex({-g.width / 2, 0, -0.05}, {0, -1, 0}, {0, 0});
      uint32_t b = m.AddVertex({g.width / 2, 0, -0.05}, {0, -1, 0}, {1, 0});
      uint32_t c = m.AddVertex({g.width / 2, 0, 0.05}, {0, -1, 0}, {1, 1});
      uint32_t d = m.AddVertex({-g.width / 2, 0, 0.05}, {0, -1, 0}, {0, 1});
      m.AddFace(a, c, b, 0);
      m.AddFace(a, d, c, 0);
      m.materials.resize(1);
    } else {
      const bool isKana = g.shows >= 0x2000;
      const Font& font = isKana ? kana : latin;
      const double s = isKana ? kanaScale : latinScale;
      auto shape = font.Glyph(g.shows, 0.004 / s * kMeshFontLineHeight);
      V2 lo, hi;
      if (isKana) {
        // The kana face is lighter than the Latin one: grow its strokes to a similar weight.
        MoveContours(shape.contours, {0, 0}, {s, s});
        shape.contours = Dilate(shape.contours, kKanaGrowth);
        MoveContours(shape.contours, {0, 0}, {1 / s, 1 / s});
      }
      ContourBounds(shape.contours, lo, hi);
      const double sx = g.width / (hi.x - lo.x);
      if (g_opt.report)
        std::printf("%-16s stretch %.3f\n", g.file, sx / s);
      MoveContours(shape.contours, {-(lo.x + hi.x) / 2, 0}, {sx, s});
      if (isKana) MoveContours(shape.contours, {0, kanaLift});
      ExtrudeSpec e;
      e.zFront = -0.25;
      e.zBack = 0.25;
      m = Extrude(shape.contours, e);
    }
    m.materials[0] = Mat(1, 1, 1, 20);
    Save(std::string("font/") + g.file, m, 0.4, 0.2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--out") g_opt.out = next();
    else if (a == "--latin") g_opt.latin = next();
    else if (a == "--kana") g_opt.kana = next();
    else if (a == "--preview") g_opt.preview = next();
    else if (a == "--report") g_opt.report = true;
  }
  if (g_opt.out.empty()) {
    std::fprintf(stderr, "usage: make_models --out DIR --latin FONT --kana FONT [--preview DIR] [--report]\n");
    return 2;
  }
  Font latin(g_opt.latin), kana(g_opt.kana);
  if (!latin.Ok() || !kana.Ok()) {
    std::fprintf(stderr, "make_models: cannot open the fonts %s, %s\n", g_opt.latin.c_str(), g_opt.kana.c_str());
    return 1;
  }
  MakeShapes();
  MakeSlabs();
  MakeMessages(latin);
  MakeLogos(latin);
  MakeGlyphs(latin, kana);
  return g_failures == 0 ? 0 : 1;
}
