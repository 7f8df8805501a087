// Pictures of the main dialog and of each page of the sheet, for a look at the layout (the
// README shows them). PELLORY_WRITE_SCREENSHOTS=1 writes them into docs/ as well.
#include <SDL2/SDL_pixels.h>

#include "launcher/ConfigDialog.h"
#include "launcher/MainDialog.h"
#include "platform/os/Window.h"
#include "support/LauncherFixtures.h"

namespace {

using launchertest::RunInside;
using launchertest::SaveScreenshot;
using launchertest::ScreenshotPaths;

class ScreenshotTest : public launchertest::LauncherTest {
protected:
  launcher::ConfigDialog config;
};

TEST_F(ScreenshotTest, MainDialogAndPages) {
  os::SetDisplayModesForTesting(std::vector<os::DisplayMode>{
      {640, 480, 60, SDL_PIXELFORMAT_RGB888}, {800, 600, 60, SDL_PIXELFORMAT_RGB888},
      {1024, 768, 60, SDL_PIXELFORMAT_RGB888}, {1280, 720, 60, SDL_PIXELFORMAT_RGB888}});
  launcher::MainDialog dialog(launcher::LaunchSettings{}, config, launchertest::ImagesDir());
  RunInside([&] {
    for (const auto& path : ScreenshotPaths("launcher-main.png")) EXPECT_TRUE(SaveScreenshot(dialog.Dialog().Native(), path));
    launchertest::WithSheet(config, launcher::LaunchSettings{}, [&](ui::PropertySheet& sheet) {
      const char* names[3] = {"launcher-graphics.png", "launcher-controller.png", "launcher-advanced.png"};
      for (int page = 0; page < 3; ++page) {
        sheet.ShowPage(page);
        ui::Pump();
        for (const auto& path : ScreenshotPaths(names[page])) EXPECT_TRUE(SaveScreenshot(sheet.Native(), path));
      }
    });
    dialog.Dialog().End(2);
  });
  EXPECT_EQ(dialog.Run(), 2);
  os::SetDisplayModesForTesting(std::nullopt);
}

}  // namespace
