/*
 * Runs the launcher's main dialog and, in the last two tests, the whole program through
 * RunLauncher. Run blocks until the dialog closes, so each test that calls it first queues its
 * clicks with RunInside and looks at the result and the ini files afterwards. The dialog ends with
 * 1 for the start button and 2 for cancel.
 */
#include <filesystem>

#include "launcher/ConfigDialog.h"
#include "launcher/DialogTemplates.h"
#include "launcher/MainDialog.h"
#include "support/IniText.h"
#include "support/LauncherFixtures.h"

namespace {

using launchertest::Click;
using launchertest::RunInside;
namespace id = launcher::id;

class MainDialogTest : public launchertest::LauncherTest {
protected:
  launcher::ConfigDialog config;
};

TEST_F(MainDialogTest, TheRadiosShowTheGameIniScreenMode) {
  const struct {
    const char* ini;  // null: no game ini
    int checked;
  } cases[] = {{nullptr, id::kMainWindow},
               {"[Setting]\nIsFullscreenMode=1\n", id::kMainFullscreen},
               {"[Setting]\nIsFullscreenMode=0\n", id::kMainWindow},
               {"[Setting]\nIsFullscreenMode=2\n", id::kMainWindow}};
  for (const auto& c : cases) {
    // The rows share one folder, so the file of the previous row has to go first.
    std::filesystem::remove(GameIni());
    if (c.ini) WriteGameIni(c.ini);
    launcher::MainDialog dialog(launcher::LaunchSettings{}, config, launchertest::ImagesDir());
    ui::Panel& panel = dialog.Dialog().GetPanel();
    EXPECT_TRUE(panel.IsChecked(c.checked)) << (c.ini ? c.ini : "no file");
    // The other radio must be off as well; 2 belongs to neither and is shown as windowed.
    EXPECT_FALSE(panel.IsChecked(c.checked == id::kMainWindow ? id::kMainFullscreen : id::kMainWindow));
    EXPECT_EQ(panel.FocusedId(), id::kOk);
  }
  // Showing the dialog writes nothing.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Launcher.ini"));
}

TEST_F(MainDialogTest, ClickingTheRadiosWritesNothingAndClosingEndsWithTwo) {
  WriteGameIni("[Setting]\nIsFullscreenMode=2\n");
  launcher::MainDialog dialog(launcher::LaunchSettings{}, config, launchertest::ImagesDir());
  RunInside([&] {
    Click(dialog.Dialog().GetPanel(), id::kMainFullscreen);
    Click(dialog.Dialog().GetPanel(), id::kCancel);
  });
  EXPECT_EQ(dialog.Run(), 2);
  // The mode chosen in the dialog is stored only on starting, so the 2 is still there after a
  // cancel.
  EXPECT_EQ(GameIniText(), "[Setting]\nIsFullscreenMode=2\n");
}

TEST_F(MainDialogTest, StartingInAWindowWritesZeroOverTwo) {
  WriteGameIni("[Setting]\nIsFullscreenMode=2\n");
  launcher::MainDialog dialog(launcher::LaunchSettings{}, config, launchertest::ImagesDir());
  // The start fails for want of a program, and its message has to be caught here. Run still
  // returns 1, because that number tells which button closed the dialog, not whether the game
  // started.
  CatchMessages();  // no game in this folder
  RunInside([&] { Click(dialog.Dialog().GetPanel(), id::kOk); });
  EXPECT_EQ(dialog.Run(), 1);
  EXPECT_EQ(LoadGameIni().IsFullscreenMode, 0);
  // The file held a single key before; saving writes out the defaults of the others too.
  EXPECT_EQ(testsupport::IniValues(GameIniText()).size(), 32u);  // every key but the records
}

TEST_F(MainDialogTest, AScreenModeAppliedOnTheSheetShowsWhenItCloses) {
  launcher::MainDialog dialog(launcher::LaunchSettings{}, config, launchertest::ImagesDir());
  ASSERT_TRUE(dialog.Dialog().GetPanel().IsChecked(id::kMainWindow));
  RunInside([&] {
    // Queued before the click on the config button, because that click does not return while the
    // sheet is open. The inner steps therefore run in the sheet's own loop.
    RunInside([&] {
      ui::PropertySheet* sheet = config.GetSheet();
      ASSERT_NE(sheet, nullptr);
      Click(*sheet->Page(0), id::kFullscreen);
      EXPECT_TRUE(sheet->IsApplyEnabled());
      sheet->PressApply();
      EXPECT_FALSE(sheet->IsApplyEnabled());
      // Cancel after Apply only closes the sheet; what was applied stays in the file.
      sheet->PressCancel();
    });
    Click(dialog.Dialog().GetPanel(), id::kMainConfig);  // returns when the sheet has closed
    // The dialog was built when no ini existed, so it must read the file again once the sheet
    // closes.
    EXPECT_TRUE(dialog.Dialog().GetPanel().IsChecked(id::kMainFullscreen));
    Click(dialog.Dialog().GetPanel(), id::kCancel);
  });
  EXPECT_EQ(dialog.Run(), 2);
  EXPECT_EQ(LoadGameIni().IsFullscreenMode, 1);
}

TEST_F(MainDialogTest, TheProgramWritesLauncherIniOnItsFirstRun) {
  RunInside([] {
    // The main dialog is the window that has the focus widget "起動".
    GList* windows = gtk_window_list_toplevels();
    // RunLauncher makes its own dialog and hands out no pointer to it, so the test closes each
    // visible top-level window. The list belongs to the caller and is freed below; the widgets in
    // it do not.
    for (GList* w = windows; w; w = w->next) {
      if (gtk_widget_get_visible(GTK_WIDGET(w->data))) {
        gtk_window_close(GTK_WINDOW(w->data));
      }
    }
    g_list_free(windows);
  });
  // Closing the window counts as a normal end and gives 0, where a refused ini gives 1.
  EXPECT_EQ(launcher::RunLauncher(launchertest::ImagesDir()), 0);
  const auto values = testsupport::IniValues(testsupport::ReadFile(dir.Path() / "Launcher.ini"));
  EXPECT_EQ(values.at("LaunchDir"), "data");
  EXPECT_EQ(values.at("LaunchFile"), "Pellory");
  EXPECT_EQ(values.at("LaunchIni"), "data\\Pellory.ini");
  EXPECT_FALSE(std::filesystem::exists(GameIni()));
}

TEST_F(MainDialogTest, ALaunchIniOutsideTheFolderIsRefusedAndNothingIsWritten) {
  auto& shown = CatchMessages();
  const std::string launcherIni = "[Setting]\nLaunchIni=..\\Pellory.ini\n";
  testsupport::WriteFile(dir.Path() / "Launcher.ini", launcherIni);
  EXPECT_EQ(launcher::RunLauncher(launchertest::ImagesDir()), 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("..\\Pellory.ini"), std::string::npos);
  // The refusal comes before Launcher.ini is written, so not even the missing defaults are added.
  EXPECT_EQ(testsupport::ReadFile(dir.Path() / "Launcher.ini"), launcherIni);
  EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "Pellory.ini"));
}

}  // namespace
