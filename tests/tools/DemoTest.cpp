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
  FILE* pipe = popen((exe + " " + args + " 2>&1").c_str(), "r");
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
}
