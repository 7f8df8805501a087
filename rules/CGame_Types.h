#pragma once
// The basic values of the board game: chips, cells and the eight step directions.
#include <cstdint>

// A cell's content, also the name of a player: 0 empty, 1 yellow, 2 red, 3 wall.
using CGame_Chip = int32_t;

constexpr CGame_Chip kChipEmpty = 0;
constexpr CGame_Chip kChipYellow = 1;
constexpr CGame_Chip kChipRed = 2;
constexpr CGame_Chip kChipWall = 3;

// 1 for red (2); 2 for every other value.
constexpr CGame_Chip CGame_OppositeChip(CGame_Chip chip) { return chip == kChipRed ? kChipYellow : kChipRed; }

// A cell: x is the column, y the row. Playing cells are 1..8; 0 and 9 are the wall ring.
struct CGame_Pos {
  int32_t x = 0;
  int32_t y = 0;

  friend bool operator==(const CGame_Pos& a, const CGame_Pos& b) { return a.x == b.x && a.y == b.y; }
};

// The eight step vectors; bit d of a direction mask stands for entry d.
struct CGame_Direction {
  int dx;
  int dy;
};
inline constexpr CGame_Direction CGame_Directions[8] = {
    {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1},
};

// Board symmetry on the 1..8 board: rotation in signed quarter turns, mirror a 2-bit mask
// (2 reflects x, 1 reflects y). Without inverse the rotation comes first, then the mirror; with
// inverse the mirror comes first, then the opposite rotation.
CGame_Pos CGame_TransformPos(CGame_Pos pos, int rotation, int mirror, bool inverse);
