/*
 * Lets the user assign keys and pad inputs to twelve buttons by pressing them. A click makes
 * BeginCapture store the button in the holder's CaptureTarget; the timer then calls Tick, which
 * polls the device and passes what it finds to AssignCode. That writes the code into the record
 * and ends the wait. The game ini changes only on Apply.
 */
#include "launcher/ControllerPage.h"

#include "engine/input/CInputDevice.h"
#include "engine/input/InputCode.h"
#include "launcher/ConfigDialog.h"
#include "launcher/DialogTemplates.h"
#include "launcher/InputCodeNames.h"

namespace launcher {
namespace {

constexpr unsigned kPollMs = 1;
constexpr int kSpaceKey = 57;

}  // namespace

int* CodeOfButton(CSetting& r, int buttonId) {
  // Pairs with kCodeButtons by index, so both must keep the same order; a swap in one would bind a
  // button to another field. An id outside the twelve gives null, which Command uses to tell code
  // buttons from the rest.
  int* fields[12] = {&r.Input_1_Up,    &r.Input_1_Down,  &r.Input_1_Left,     &r.Input_1_Right,
                     &r.Input_1_Button01, &r.Input_1_Button02, &r.Input_2_Up, &r.Input_2_Down,
                     &r.Input_2_Left,  &r.Input_2_Right, &r.Input_2_Button01, &r.Input_2_Button02};
  for (int i = 0; i < 12; ++i) {
    if (kCodeButtons[i] == buttonId) return fields[i];
  }
  return nullptr;
}

void ControllerPage::Init(ui::Panel& panel) {
  panel_ = &panel;
  ShowAll();
  panel.Focus(1002);
  timer_ = std::make_unique<ui::Timer>(kPollMs, [this] { Tick(); });
}

void ControllerPage::Destroy() {
  // The timer goes first, so that no tick is left to run once the panel pointer is cleared.
  timer_.reset();
  panel_ = nullptr;
}

void ControllerPage::Command(int id) {
  CSetting* record = holder_.GetRecord();
  if (record == nullptr) return;
  if (CodeOfButton(*record, id) != nullptr) {
    CInputDevice* input = holder_.GetInputDevice();
    // A click made with the Space key would at once capture Space itself.
    if (input == nullptr || input->IsKeyDown(kSpaceKey)) return;
    BeginCapture(id);
  } else if (id == id::kDefaultCodes) {
    record->ResetInputToDefault();
    ShowAll();
    holder_.MarkChanged();
  }
}

void ControllerPage::Apply() { holder_.SaveKeys(&ControllerPage::CopyKeys); }

void ControllerPage::Tick() {
  CInputDevice* input = holder_.GetInputDevice();
  if (input == nullptr) return;
  // Refreshes the device state that all the queries below read.
  input->Update();
  for (int key = 0; key < 256; ++key) {
    // The first code found ends the wait, so with several keys held the lowest number wins, and
    // keys win over pads.
    if (input->IsKeyDown(key)) AssignCode(key);
  }
  for (int pad = 0; pad < input->GetPadCount(); ++pad) {
    // The first direction that went down, then every button that did.
    if (input->IsPadUpTriggered(pad)) {
      // With up and left triggered in the same tick, only up is passed on.
      AssignCode(inputcode::PadUp(pad));
    } else if (input->IsPadDownTriggered(pad)) {
      AssignCode(inputcode::PadDown(pad));
    } else if (input->IsPadLeftTriggered(pad)) {
      AssignCode(inputcode::PadLeft(pad));
    } else if (input->IsPadRightTriggered(pad)) {
      AssignCode(inputcode::PadRight(pad));
    }
    for (int button = 0; button < 128; ++button) {
      if (input->IsPadButtonTriggered(pad, button)) AssignCode(inputcode::PadButton(pad, button));
    }
  }
}

void ControllerPage::ShowAll() {
  CSetting* record = holder_.GetRecord();
  if (record == nullptr || panel_ == nullptr) return;
  for (int button : kCodeButtons) SetButtonText(button, *CodeOfButton(*record, button), false);
}

void ControllerPage::SetButtonText(int buttonId, int code, bool marked) {
  if (panel_ == nullptr) return;
  const std::string name = GetInputCodeName(code);
  panel_->SetText(buttonId, marked ? name + " *" : name);
}

void ControllerPage::BeginCapture(int buttonId) {
  CSetting* record = holder_.GetRecord();
  if (record == nullptr) return;
  // Redraws all twelve, which also removes the mark from a button that was already waiting when
  // another is clicked.
  for (int button : kCodeButtons) SetButtonText(button, *CodeOfButton(*record, button), button == buttonId);
  holder_.CaptureTarget() = buttonId;
}

void ControllerPage::AssignCode(int code) {
  CSetting* record = holder_.GetRecord();
  // A reference into the holder, so setting it to 0 below ends the wait for the sheet's key
  // handler too.
  int& target = holder_.CaptureTarget();
  if (record != nullptr && target != 0) {
    if (int* field = CodeOfButton(*record, target)) {
      SetButtonText(target, code, false);
      *field = code;
    }
    target = 0;
  }
  holder_.MarkChanged();
}

int CodeOf(const CSetting& record, int buttonId) {
  // The cast only lets the lookup be shared; the field is read and not written. An unknown button
  // gives -1.
  const int* field = CodeOfButton(const_cast<CSetting&>(record), buttonId);
  return field ? *field : -1;
}

void ControllerPage::CopyKeys(const CSetting& from, CSetting& to) {
  for (int button : kCodeButtons) *CodeOfButton(to, button) = CodeOf(from, button);
  // This key belongs to none of the twelve buttons, so the loop does not cover it.
  to.Input_SwitchShowInfo = from.Input_SwitchShowInfo;
}

}  // namespace launcher
