/*
 * Tests the page that assigns keys and controller inputs to twelve buttons, page index 1 of the
 * sheet. Clicking a button starts a wait, marked by an asterisk, and a later Tick polls the input
 * device and stores what is down as the new code. Codes change in the config record at once but
 * reach the ini only when OK is pressed. Events must therefore be followed by a Tick before their
 * effect is checked. Key presses also pass through the sheet's window, so the dialog's own keys
 * have to be held back during a wait.
 */
#include "engine/input/CInputDevice.h"
#include "launcher/ConfigDialog.h"
#include "launcher/ControllerPage.h"
#include "launcher/DialogTemplates.h"
#include "support/IniText.h"
#include "support/SdlEvents.h"
#include "support/LauncherFixtures.h"

namespace {

using launcher::ControllerPage;
using launchertest::Click;
using launchertest::SendKey;
namespace id = launcher::id;

// Linux key codes.
constexpr int kKeyEsc = 1, kKeyTab = 15, kKeyEnter = 28, kKeyZ = 44, kKeySpace = 57;

class ControllerPageTest : public launchertest::LauncherTest {
protected:
  // Runs steps on the controller page of an open sheet.
  void OnPage(std::function<void(ui::PropertySheet&, ui::Panel&, ControllerPage&)> steps) {
    launchertest::WithSheet(config, launcher::LaunchSettings{}, [&](ui::PropertySheet& sheet) {
      sheet.ShowPage(1);
      ui::Pump();
      ASSERT_NE(sheet.Page(1), nullptr);
      // Fetched after the page has been shown; the ticks are called by hand so that the polls
      // happen at known points.
      ControllerPage& page = *config.GetControllerPage();
      // The device reports what went down only from its third poll on.
      for (int i = 0; i < 3; ++i) page.Tick();
      steps(sheet, *sheet.Page(1), page);
    });
  }
  void Key(ui::PropertySheet& sheet, int code, guint keyval, bool down) { SendKey(sheet.Native(), code, keyval, down); }
  launcher::ConfigDialog config;
};

TEST_F(ControllerPageTest, ShowsTheNamesOfTheDefaultCodes) {
  OnPage([&](ui::PropertySheet&, ui::Panel& p, ControllerPage&) {
    // The first six defaults are keyboard keys, the other six inputs of controller 1, which the
    // "1:" prefix marks.
    const char* names[12] = {"Up",    "Down",    "Left",       "Right",      "Z",          "X",
                             "1: Up", "1: Down", "1: Left", "1: Right", "1: ボタン01", "1: ボタン02"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(p.Text(launcher::kCodeButtons[i]), names[i]);
    EXPECT_EQ(p.FocusedId(), 1002);
  });
}

TEST_F(ControllerPageTest, AClickWaitsAndTheNextKeyBecomesTheCode) {
  OnPage([&](ui::PropertySheet& sheet, ui::Panel& p, ControllerPage& page) {
    Click(p, 1001);
    EXPECT_EQ(p.Text(1001), "Up *");
    EXPECT_EQ(p.Text(1002), "Down");
    Click(p, 1003);  // the wait moves
    EXPECT_EQ(p.Text(1001), "Up");
    EXPECT_EQ(p.Text(1003), "Left *");
    // The key must still be down when Tick runs, since the poll reads the current state. The
    // release gets its own Tick so the device sees the key go up.
    Key(sheet, kKeyZ, GDK_KEY_z, true);
    page.Tick();
    Key(sheet, kKeyZ, GDK_KEY_z, false);
    page.Tick();
    EXPECT_EQ(p.Text(1003), "Z");
    // Z has the number 44 both as Linux key and as stored code. That does not hold for every key:
    // Up is stored as 200.
    EXPECT_EQ(config.GetRecord()->Input_1_Left, 44);
    // Zero means that no button is waiting.
    EXPECT_EQ(config.CaptureTarget(), 0);
    EXPECT_TRUE(sheet.IsApplyEnabled());
    sheet.PressOk();
  });
  EXPECT_EQ(LoadGameIni().Input_1_Left, 44);
}

TEST_F(ControllerPageTest, AKeyHeldBeforeTheClickIsTakenAtTheNextTick) {
  OnPage([&](ui::PropertySheet& sheet, ui::Panel& p, ControllerPage& page) {
    Key(sheet, kKeyZ, GDK_KEY_z, true);
    // This poll sees Z go down before any wait exists, so the capture below cannot depend on a
    // fresh press.
    page.Tick();
    Click(p, 1026);
    EXPECT_EQ(p.Text(1026), "1: Up *");
    page.Tick();
    EXPECT_EQ(p.Text(1026), "Z");
    EXPECT_EQ(config.GetRecord()->Input_2_Up, 44);
    Key(sheet, kKeyZ, GDK_KEY_z, false);
  });
}

TEST_F(ControllerPageTest, WhileAButtonWaitsNavigationKeysAreCapturedAsKeys) {
  OnPage([&](ui::PropertySheet& sheet, ui::Panel& p, ControllerPage& page) {
    // Without a wait, Tab moves the focus.
    p.Focus(1001);
    Key(sheet, kKeyTab, GDK_KEY_Tab, true);
    Key(sheet, kKeyTab, GDK_KEY_Tab, false);
    EXPECT_NE(p.FocusedId(), 1001);

    // These keys normally move the focus, press a button or close the sheet. During a wait they
    // must do none of this and become codes instead.
    const struct {
      int key;
      guint keyval;
      int code;
      const char* name;
    } keys[] = {{kKeyTab, GDK_KEY_Tab, 15, "Tab"},
                {kKeyEnter, GDK_KEY_Return, 28, "Enter"},
                {kKeySpace, GDK_KEY_space, 57, "Space"},
                {kKeyEsc, GDK_KEY_Escape, 1, "Esc"}};
    for (const auto& k : keys) {
      p.Focus(1001);
      Click(p, 1001);
      Key(sheet, k.key, k.keyval, true);
      // Checked before the Tick, while the wait is still open, because the key event itself would
      // move the focus or close the sheet.
      EXPECT_EQ(p.FocusedId(), 1001) << k.name;
      EXPECT_TRUE(sheet.IsRunning()) << k.name;
      page.Tick();
      Key(sheet, k.key, k.keyval, false);
      page.Tick();
      // The name stands without an asterisk, so releasing Space or Enter on the focused button did
      // not start another wait.
      EXPECT_EQ(p.Text(1001), k.name);
      EXPECT_EQ(config.GetRecord()->Input_1_Up, k.code);
    }
  });
}

TEST_F(ControllerPageTest, WithoutAWaitEscClosesTheSheet) {
  OnPage([&](ui::PropertySheet& sheet, ui::Panel&, ControllerPage&) {
    // The counterpart of the test above: with no button waiting, Esc keeps its usual meaning in
    // the dialog.
    Key(sheet, kKeyEsc, GDK_KEY_Escape, true);
    EXPECT_FALSE(sheet.IsRunning());
  });
}

TEST_F(ControllerPageTest, AClickWhileSpaceIsHeldStartsNoWait) {
  OnPage([&](ui::PropertySheet& sheet, ui::Panel& p, ControllerPage& page) {
    p.Focus(1005);
    Key(sheet, kKeySpace, GDK_KEY_space, true);
    page.Tick();
    // Space is also the key that presses a focused button. If this click started a wait, the held
    // Space would be captured at once and replace Z.
    Click(p, 1005);
    EXPECT_EQ(p.Text(1005), "Z");
    EXPECT_EQ(config.CaptureTarget(), 0);
    Key(sheet, kKeySpace, GDK_KEY_space, false);
    page.Tick();
    EXPECT_EQ(config.GetRecord()->Input_1_Button01, 44);
  });
}

TEST_F(ControllerPageTest, ControllerDirectionsAndButtonsBecomeCodes) {
  testsupport::VirtualPad pad(2, 16, 1);
  ASSERT_TRUE(pad.Ok());
  OnPage([&](ui::PropertySheet&, ui::Panel& p, ControllerPage& page) {
    // The codes below carry the controller's number, so the test needs this pad to be the only
    // one.
    ASSERT_EQ(config.GetInputDevice()->GetPadCount(), 1);
    Click(p, 1005);
    // Button indexes start at 0 while the names start at 1, so index 12 is shown as 13.
    pad.SetButton(12, true);
    page.Tick();
    EXPECT_EQ(p.Text(1005), "1: ボタン13");
    // Controller codes are 256 times the controller number, plus 128 and the index for buttons:
    // 256 + 128 + 12 = 396.
    EXPECT_EQ(config.GetRecord()->Input_1_Button01, 256 + 128 + 12);
    // A button still held is not taken again.
    Click(p, 1006);
    page.Tick();
    EXPECT_EQ(p.Text(1006), "X *");
    pad.SetButton(12, false);
    // The button is released and the axis pushed before one Tick, so the direction is the only
    // input down. Left is 256 + 4 = 260.
    pad.SetAxis(0, -32768);  // left
    page.Tick();
    EXPECT_EQ(p.Text(1006), "1: Left");
    EXPECT_EQ(config.GetRecord()->Input_1_Button02, 260);
    pad.SetAxis(0, 0);
    page.Tick();
  });
}

TEST_F(ControllerPageTest, TheDefaultButtonRestoresEveryCodeAndTheShowInfoKey) {
  WriteGameIni("[Setting]\nInput_1_Up=30\nInput_2_Button02=999\nInput_SwitchShowInfo=31\n");
  OnPage([&](ui::PropertySheet& sheet, ui::Panel& p, ControllerPage&) {
    EXPECT_EQ(p.Text(1001), "A");
    // 999 = 3 * 256 + 128 + 103, so it reads as controller 3, button 104.
    EXPECT_EQ(p.Text(1031), "3: ボタン104");
    // Loading codes that differ from the defaults does not count as a change; the click on the
    // default button does.
    EXPECT_FALSE(sheet.IsApplyEnabled());
    Click(p, id::kDefaultCodes);
    EXPECT_EQ(p.Text(1001), "Up");
    EXPECT_EQ(p.Text(1031), "1: ボタン02");
    EXPECT_TRUE(sheet.IsApplyEnabled());
    sheet.PressOk();
  });
  const CSetting back = LoadGameIni();
  EXPECT_EQ(back.Input_1_Up, 200);
  EXPECT_EQ(back.Input_2_Button02, 385);
  // The show-info key goes back from 31 to 57 as well, although the click is made on the page of
  // the twelve codes.
  EXPECT_EQ(back.Input_SwitchShowInfo, 57);
}

TEST_F(ControllerPageTest, AWaitLeftOpenEndsWithTheSheet) {
  // The sheet closes here with button 1001 still waiting. The config object outlives it, so a wait
  // left behind would take the first key of the next sheet.
  OnPage([&](ui::PropertySheet&, ui::Panel& p, ControllerPage&) { Click(p, 1001); });
  EXPECT_EQ(config.CaptureTarget(), 0);
  OnPage([&](ui::PropertySheet& sheet, ui::Panel& p, ControllerPage& page) {
    Key(sheet, kKeyZ, GDK_KEY_z, true);
    page.Tick();
    Key(sheet, kKeyZ, GDK_KEY_z, false);
    page.Tick();
    // Z was pressed and polled, yet the button keeps its default, as no wait carried over.
    EXPECT_EQ(p.Text(1001), "Up");
    EXPECT_EQ(config.GetRecord()->Input_1_Up, 200);
  });
}

}  // namespace
