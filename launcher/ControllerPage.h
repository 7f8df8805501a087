#pragma once
// The sheet's second page: the six inputs of each player as input codes. A click on a code
// button makes it wait (its text gets a mark); the next key held down, or the next direction or
// button pressed on a game controller, becomes its code. Inputs are polled on a 1 ms timer.
#include <memory>

#include "framework/base/CSetting.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Timer.h"

namespace launcher {

class ConfigDialog;

// The twelve code buttons in the order of their keys in the settings record.
inline constexpr int kCodeButtons[12] = {1001, 1002, 1003, 1004, 1005, 1006, 1026, 1027, 1028, 1029, 1030, 1031};
// The settings field of a code button; null for other ids.
int* CodeOfButton(CSetting& record, int buttonId);
// The code of a code button; -1 for other ids.
int CodeOf(const CSetting& record, int buttonId);

class ControllerPage {
public:
  explicit ControllerPage(ConfigDialog& holder) : holder_(holder) {}

  void Init(ui::Panel& panel);
  void Destroy();
  void Command(int id);
  void Apply();

  // One poll of the input device and the codes it gives.
  void Tick();
  void ShowAll();
  void SetButtonText(int buttonId, int code, bool marked);
  void BeginCapture(int buttonId);
  void AssignCode(int code);
  static void CopyKeys(const CSetting& from, CSetting& to);

private:
  ConfigDialog& holder_;
  ui::Panel* panel_ = nullptr;
  std::unique_ptr<ui::Timer> timer_;
};

}  // namespace launcher
