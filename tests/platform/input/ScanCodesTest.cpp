/*
 * Checks the key code tables that link SDL scancodes, Linux key codes and the game's own set-one
 * codes. Fixed pairs pin single keys, and a last test runs the tables against each other. Zero
 * stands for no key in both directions into the game's codes.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include "platform/input/ScanCodes.h"

TEST(ScanCodes, SdlKeysGetTheirSetOneCodes) {
  struct Case { SDL_Scancode sdl; int code; };
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},   {SDL_SCANCODE_RETURN, 28},    {SDL_SCANCODE_Z, 44},
      {SDL_SCANCODE_X, 45},       {SDL_SCANCODE_SPACE, 57},     {SDL_SCANCODE_UP, 200},
      {SDL_SCANCODE_DOWN, 208},   {SDL_SCANCODE_LEFT, 203},     {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157},  {SDL_SCANCODE_RALT, 184},
      {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_F12, 88},    {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_LSHIFT, 42},  {SDL_SCANCODE_DELETE, 211},   {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(input::ScanCodeFromSdl(c.sdl), c.code) << c.sdl;
  // Values outside SDL's table on either side must give 0; SDL_NUM_SCANCODES is the first index
  // past its end.
  EXPECT_EQ(input::ScanCodeFromSdl(-1), 0);
  EXPECT_EQ(input::ScanCodeFromSdl(SDL_NUM_SCANCODES), 0);
}

TEST(ScanCodes, LinuxCodesBelow89AreTheSameNumbersButExtendedKeysAreNot) {
  // Codes 1 to 83 pass through unchanged, while 84 gives 0 and 87 passes again, so the rule is not
  // one plain range.
  for (int k = 1; k <= 83; ++k) EXPECT_EQ(input::ScanCodeFromLinux(k), k) << k;
  EXPECT_EQ(input::ScanCodeFromLinux(87), 87);  // F11
  EXPECT_EQ(input::ScanCodeFromLinux(103), 200);  // up
  EXPECT_EQ(input::ScanCodeFromLinux(108), 208);  // down
  EXPECT_EQ(input::ScanCodeFromLinux(105), 203);  // left
  EXPECT_EQ(input::ScanCodeFromLinux(106), 205);  // right
  EXPECT_EQ(input::ScanCodeFromLinux(96), 156);   // keypad enter
  EXPECT_EQ(input::ScanCodeFromLinux(0), 0);
  EXPECT_EQ(input::ScanCodeFromLinux(84), 0);
  EXPECT_EQ(input::ScanCodeFromLinux(100000), 0);
}

// The launcher captures Linux codes, the game reads SDL keys: every code the launcher can store
// must be a key the game can see.
TEST(ScanCodes, EveryLinuxCodeIsAKeyTheGameCanRead) {
  for (int k = 0; k < 256; ++k) {
    const int code = input::ScanCodeFromLinux(k);
    // Linux codes without a counterpart are not stored, so they have nothing to check.
    if (code == 0) continue;
    const int sdl = input::SdlFromScanCode(code);
    EXPECT_NE(sdl, SDL_SCANCODE_UNKNOWN) << "linux " << k << " code " << code;
    // The way back must give the same code: Linux 103 gives 200, which gives SDL's up key, which
    // gives 200 again.
    EXPECT_EQ(input::ScanCodeFromSdl(sdl), code) << "linux " << k;
  }
}
