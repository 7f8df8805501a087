/*
 * Holds the layout of four dialogs as plain data: title, size, font and a list of controls, each
 * with id, kind, text and rectangle. Each function builds its description once, on the first call,
 * and later calls return a reference to that same object, so callers may keep the reference while
 * the program runs. The page and dialog classes find their controls again by these ids, so a
 * number changed here must change in the id constants as well. Frames share the id -1 and cannot
 * be told apart by id.
 */
#include "launcher/DialogTemplates.h"

namespace launcher {
namespace {

using ui::ControlKind;
constexpr ControlKind kRadio = ControlKind::RadioButton;
constexpr ControlKind kCheck = ControlKind::CheckBox;
constexpr ControlKind kButton = ControlKind::PushButton;
constexpr ControlKind kDefault = ControlKind::DefaultPushButton;
constexpr ControlKind kGroup = ControlKind::GroupBox;
constexpr ControlKind kList = ControlKind::DropDownList;
constexpr ControlKind kLabel = ControlKind::RightLabel;
constexpr ControlKind kPicture = ControlKind::Picture;
// Passed as the last field of a radio button that opens a new group; controls without it continue
// the group before them.
constexpr bool kGroupStart = true;

}  // namespace

// Ids 1 and 2 are the start and close buttons that MainDialog::Command handles. The two radio
// buttons need neighbouring ids, because MainDialog hands CheckRadio the pair as first and last
// id.
const ui::DialogDesc& MainDialogTemplate() {
  static const ui::DialogDesc desc{
      "Pellory", 153, 228, {"MS Shell Dlg", 8},
      {
          {1002, kRadio, "ウィンドウ", {18, 147, 46, 14}},
          {1001, kRadio, "フルスクリーン", {72, 147, 60, 14}},
          {1003, kButton, "詳細設定", {4, 170, 146, 16}},
          {1, kDefault, "起動", {4, 196, 66, 23}},
          {2, kButton, "終了", {84, 196, 66, 23}},
          {1004, kPicture, "", {4, 3, 146, 128}},
          {-1, kGroup, "画面モード", {4, 137, 146, 28}},
      }};
  return desc;
}

// Three radio groups share this page: 1001 to 1002, 1007 to 1010 and 1011 to 1015. GraphicsPage
// names each one by its first and last id, so the ids inside a group must stay consecutive.
const ui::DialogDesc& GraphicsPageTemplate() {
  static const ui::DialogDesc desc{
      "グラフィック", 259, 180, {"MS UI Gothic", 9},
      {
          {1002, kRadio, "ウィンドウ", {19, 22, 39, 16}, kGroupStart},
          {1001, kRadio, "フルスクリーン", {66, 22, 50, 16}},
          {1005, kCheck, "VSYNCを待つ", {140, 23, 55, 10}},
          {1006, kList, "", {19, 64, 87, 200}},
          {1007, kRadio, "4 : 3", {19, 104, 28, 16}, kGroupStart},
          {1008, kRadio, "16 : 9", {53, 104, 32, 16}},
          {1009, kRadio, "16 : 10", {91, 104, 32, 16}},
          {1010, kRadio, "解像度に合わせる", {131, 104, 62, 16}},
          {1011, kRadio, "なし", {19, 145, 28, 16}, kGroupStart},
          {1012, kRadio, "x2", {50, 145, 23, 16}},
          {1013, kRadio, "x4", {79, 145, 23, 16}},
          {1014, kRadio, "x8", {108, 145, 23, 16}},
          {1015, kRadio, "x16", {137, 145, 26, 16}},
          {-1, kGroup, "画面モード", {9, 9, 117, 34}},
          {-1, kGroup, "解像度", {9, 51, 111, 34}},
          {-1, kGroup, "画面比率", {9, 92, 192, 34}},
          {-1, kGroup, "アンチエイリアス", {9, 133, 163, 34}},
      }};
  return desc;
}

const ui::DialogDesc& ControllerPageTemplate() {
  // A lambda run once fills the list, since the rows of both players come from loops and not from
  // a literal.
  static const ui::DialogDesc desc = [] {
    ui::DialogDesc d{"コントローラ", 297, 195, {"MS Shell Dlg", 9}, {}};
    const char* buttons[6] = {"Up", "Down", "Left", "Right", "Button1", "Button2"};
    const char* labels[6] = {"Up :", "Down :", "Left :", "Right :", "Button 01 :", "Button 02 :"};
    // Rows are 22 units apart: i = 0 sits at y 20 and i = 5 at y 130. The ids 1001 to 1006 must
    // match the first half of kCodeButtons.
    for (int i = 0; i < 6; ++i) d.controls.push_back({1001 + i, kButton, buttons[i], {69, 20 + 22 * i, 62, 17}});
    d.controls.push_back({1007, kButton, "デフォルト", {223, 164, 66, 14}});
    d.controls.push_back({-1, kGroup, "ボタン設定 1", {7, 7, 137, 151}});
    for (int i = 0; i < 6; ++i) d.controls.push_back({1008 + i, kLabel, labels[i], {14, 20 + 22 * i, 45, 14}});
    // Player 2 repeats the first column 145 units to the right (69 becomes 214), with ids 1026 to
    // 1031 as in the second half of kCodeButtons.
    for (int i = 0; i < 6; ++i) d.controls.push_back({1026 + i, kButton, buttons[i], {214, 20 + 22 * i, 62, 17}});
    d.controls.push_back({-1, kGroup, "ボタン設定 2", {152, 7, 137, 151}});
    for (int i = 0; i < 6; ++i) d.controls.push_back({1032 + i, kLabel, labels[i], {159, 20 + 22 * i, 45, 14}});
    return d;
  }();
  return desc;
}

const ui::DialogDesc& AdvancedPageTemplate() {
  static const ui::DialogDesc desc{
      "アドバンス", 271, 182, {"MS UI Gothic", 9},
      {
          {-1, kGroup, "背景描画", {7, 7, 255, 36}},
          {1014, kRadio, "簡易", {20, 22, 32, 16}, kGroupStart},
          {1015, kRadio, "やや簡易", {61, 22, 45, 16}},
          {1016, kRadio, "中品質", {116, 22, 39, 16}},
          {1017, kRadio, "高品質", {164, 22, 42, 16}},
          {1018, kRadio, "アナザー", {213, 22, 42, 16}},
      }};
  return desc;
}

}  // namespace launcher
