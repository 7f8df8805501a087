#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

RunResult RunDemo(const std::string& args) {
  const std::string exe = std::string(PELLORY_DATA_DIR) + "/../tools/demo/pellory_demo";
  RunResult r;
  // The engine's own debug lines tell what the frame did, beside the demo's counters.
  FILE* pipe = popen(("PELLORY_DEBUG=1 " + exe + " " + args + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe)) r.output += buf;
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

// Headless (offscreen video, dummy audio): the demo draws its image through the back-buffer
// image every tick, goes to full screen and back with Alt+Enter, plays its beep on Space and
// ends with Esc.
TEST(Demo, RunsHeadlessTogglesFullScreenAndQuitsWithEsc) {
  const RunResult r = RunDemo("--ticks 30 --mode 640x480");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("demo: ticks=30 renders=30 toggles=2"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("windowed=1 image_drawn=1 sounds=1"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("fullscreen_renders=0"), std::string::npos) << r.output;
  // The engine frame's own account: a window, the full-screen mode of the size, the window again,
  // and the manager destroyed at the end.
  const size_t window = r.output.find("go windowmode\n");
  const size_t agreed = r.output.find("agree format:W:640,H:480,", window);
  const size_t full = r.output.find("go fullscreenmode\n", agreed);
  const size_t back = r.output.find("go windowmode\n", full);
  const size_t destroyed = r.output.find("Destroy Manager\n", back);
  EXPECT_NE(window, std::string::npos) << r.output;
  EXPECT_NE(agreed, std::string::npos) << r.output;
  EXPECT_NE(full, std::string::npos) << r.output;
  EXPECT_NE(back, std::string::npos) << r.output;
  EXPECT_NE(destroyed, std::string::npos) << r.output;
}
