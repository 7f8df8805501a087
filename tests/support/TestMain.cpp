// The main of every test executable: tests run headless (SDL's offscreen video, dummy audio)
// in the C.UTF-8 locale unless the environment already says otherwise.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LC_ALL", "C.UTF-8", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
