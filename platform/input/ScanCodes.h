#pragma once
// Keyboard codes are PC set-1 scan codes, extended keys + 128 (200 up, 208 down, 203 left,
// 205 right, 44 Z, 45 X, 57 space, 28 enter, 1 escape). These are the numbers the settings
// file stores. One table maps SDL scancodes to them, one maps Linux key codes (the launcher's
// key capture: GTK's hardware key code - 8).
namespace input {

// 0 when the key has no code.
int ScanCodeFromSdl(int sdlScancode);
int ScanCodeFromLinux(int linuxKeyCode);
// The SDL scancode whose code this is; 0 (SDL_SCANCODE_UNKNOWN) when none.
int SdlFromScanCode(int scanCode);

}  // namespace input
