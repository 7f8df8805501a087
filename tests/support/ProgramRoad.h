#pragma once
// The whole road of the program as a table of steps, and where on the screen its targets stand:
// the menu's bars (their places in their submenu, as the menu's scripts lay them out), the
// board's cells and the result bars under the board. The headless road (the program harness,
// with mouse, keys or a pad) and the road through a real X server walk the same table; each
// side brings its own way of pushing, choosing and waiting.
#include <cstdlib>
#include <string>

#include "rules/CGame_Rules.h"

namespace road {

// Half the visible height of the plane z = 0 with the scenes' fixed camera.
constexpr double kHalfHeight = 8.86778673550381;

struct Pixel {
  int x = 0;
  int y = 0;
};

// The client pixel of a point of the plane z = 0 with the fixed camera (a menu's submenu with
// the camera over it, the game's board and bars).
inline Pixel ClientPixel(double wx, double wy, int width, int height, double aspect) {
  return {static_cast<int>(width * 0.5 * (1 + wx / (kHalfHeight * aspect))),
          static_cast<int>(height * 0.5 * (1 - wy / kHalfHeight))};
}

// The centre of a board cell (rules coordinates 1..8).
inline Pixel CellPixel(const CGame_Pos& cell, int width, int height, double aspect) {
  const double wx = (cell.x - 1 - 3.5) * 0.15996 * kHalfHeight;
  const double wy = -0.033333335 * kHalfHeight + (3.5 - (cell.y - 1)) * 0.16 * kHalfHeight;
  return ClientPixel(wx, wy, width, height, aspect);
}

// The result bars under the board once a game is over: one more game in the middle, Quit on
// the left (Quit stands there during a game too).
inline Pixel OneMorePixel(int width, int height, double aspect) {
  return ClientPixel(0, -0.8683333 * kHalfHeight, width, height, aspect);
}
inline Pixel QuitPixel(int width, int height, double aspect) {
  return ClientPixel(-0.94 * kHalfHeight, -0.8683333 * kHalfHeight, width, height, aspect);
}

enum class Step {
  Push,          // push (a key, a button, a click) until the scene `name` is current
  Bar,           // choose the menu bar captioned `name`, at (x, y) of its submenu
  AwaitScene,    // wait until the scene `name` is current
  PlayToTheEnd,  // red (the player) moves until the game is over
  OneMore,       // the one-more bar of a finished game: a new game
  QuitGame,      // the Quit bar of a game: back to the menu
  Escape,        // Esc: the program ends
};

struct RoadStep {
  Step step;
  const char* name;
  double x = 0, y = 0;  // a bar's place in its submenu (world units of the plane z = 0)
  // The cursor points of the scene or submenu the step leads to (the mode menu has 4, the level
  // menu 6, the flower menu 3, the records 1, a game 64 cells and Quit); 0 where none matter.
  int points = 0;
};

// Logo, title, menu, one player at level 1 on red, a whole game, one more game, quit to the
// menu, the records, return, Esc.
inline constexpr RoadStep kWholeRoad[] = {
    {Step::Push, "Scene Title"},
    {Step::Push, "Scene Menu", 0, 0, 4},
    {Step::Bar, "1 Player", 0, 2.6, 6},
    {Step::Bar, "Level 1", 0, 4.0, 3},
    {Step::Bar, "Hibiscus (red)", -3.2, 0.6, 65},
    {Step::AwaitScene, "Scene Game", 0, 0, 65},
    {Step::PlayToTheEnd, ""},
    {Step::OneMore, ""},
    {Step::QuitGame, "", 0, 0, 4},
    {Step::AwaitScene, "Scene Menu", 0, 0, 4},
    {Step::Bar, "Records", 0, -2.0, 1},
    {Step::Bar, "Return", 0, -4.6, 4},
    {Step::Escape, ""},
};

// The first legal move of the side to move, the move the road plays.
inline CGame_Pos FirstLegal(const CGame_Rules& rules) { return rules.GetPutable(0); }

}  // namespace road
