// Writes the cloud background's state files: five quality presets (0 lowest to 4 highest; 3 is
// each scene's default) for the title, the menu and the game, into <data>/others.
//   make_states --out <data folder>
// A preset trades the number of clouds in the sky (the emission probability: every cloud is
// eight puffs, each a draw of its own in both passes of a frame, so the frame's cost follows
// the number alive) and the liveliness of the water for speed.
#include <cstdio>
#include <cstring>
#include <string>

#include <boost/archive/archive_exception.hpp>

#include "framework/clouds/CScene03State.h"

namespace {

struct Preset {
  double emission;  // clouds per update
  double drops;     // drops per water step
};
// Puffs alive: about emission x 2000 (8 puffs a cloud, 250 updates from z = 20 to z = -5).
constexpr Preset kPresets[5] = {{0.07, 0.04}, {0.12, 0.06}, {0.17, 0.08}, {0.22, 0.1}, {0.4, 0.12}};
// The game draws its board over the clouds within the same frame time as the other scenes'
// whole pictures: its presets hold fewer clouds.
constexpr double kGameEmissionShare = 0.6;

struct Camera {
  double eye[3], at[3], up[3];
};
struct Scene {
  const char* name;
  Camera camera;
};
// The title looks a little up into the sky, the menu straight out over the water, the game
// (whose board stands in front) a little higher.
constexpr Scene kScenes[3] = {
    {"title", {{0, 1, -12}, {0, 2.6, 10}, {0, 1, 0}}},
    {"menu", {{0, 1.2, -12}, {0, 1.8, 10}, {0, 1, 0}}},
    {"game", {{0, 1, -12}, {0, 3, 10}, {0, 1, 0}}},
};

CScene03State Make(const Scene& scene, const Preset& preset) {
  CScene03State s;  // the defaults: fog, colours, motion
  const double share = std::strcmp(scene.name, "game") == 0 ? kGameEmissionShare : 1.0;
  s.Set(6, static_cast<double>(static_cast<float>(preset.emission * share)));
  s.Set(25, static_cast<double>(static_cast<float>(preset.drops)));
  // The environment pass (the clouds seen from below, for the water's reflection): the puffs'
  // undersides a little darker than their tops, no fog within the map's reach.
  s.Set(26, 60);
  s.Set(27, 40);
  for (int i = 0; i < 3; ++i) {
    s.Set(28 + i, 0.8);
    s.Set(31 + i, s.Get(2 + i));
    s.Set(34 + i, scene.camera.eye[i]);
    s.Set(37 + i, scene.camera.at[i]);
    s.Set(40 + i, scene.camera.up[i]);
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: make_states --out <data folder>\n");
    return 2;
  }
  int failures = 0;
  for (const Scene& scene : kScenes) {
    for (int p = 0; p < 5; ++p) {
      const std::string path = out + "/others/" + scene.name + "_" + std::to_string(p) + ".dat";
      try {
        Make(scene, kPresets[p]).Save(path);
      } catch (const boost::archive::archive_exception& e) {
        std::fprintf(stderr, "make_states: %s: %s\n", path.c_str(), e.what());
        ++failures;
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
