// pellory_demo: the engine frame in a window. An image (a checkerboard plane) is drawn through
// the back-buffer image every tick, sliding across; Alt+Enter switches between window and full
// screen; Space plays a beep; Esc quits.
//
//   pellory_demo [--ticks N] [--mode WxH]
//
// --ticks N drives itself for a headless run: it takes the focus, switches to full screen at
// tick N/3 and back at 2N/3, presses Space at N/2 and Esc at N, and prints what it saw.
// --mode WxH lists a 60 Hz full-screen mode of that size when SDL lists none (SDL's offscreen
// driver lists no modes).
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/CAppMain.h"
#include "engine/graphics/CImageManager.h"
#include "engine/input/CInputDevice.h"
#include "engine/input/ShootingInput.h"
#include "engine/sound/CSoundManager.h"
#include "platform/gfx/Device.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kImageSize = 64;
constexpr int kSpaceKey = 57;
constexpr gfx::Colour kLight = gfx::MakeColour(255, 255, 200, 40);
constexpr gfx::Colour kDark = gfx::MakeColour(255, 40, 40, 160);

void PushKey(os::Window& window, SDL_Scancode sc, bool down, uint16_t mod = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = window.Id();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

void PushKeyPress(os::Window& window, SDL_Scancode sc, uint16_t mod = 0) {
  PushKey(window, sc, true, mod);
  PushKey(window, sc, false, mod);
}

void Put16(std::ofstream& f, uint16_t v) { f.put(char(v & 0xFF)).put(char(v >> 8)); }
void Put32(std::ofstream& f, uint32_t v) {
  Put16(f, uint16_t(v & 0xFFFF));
  Put16(f, uint16_t(v >> 16));
}

// A fifth of a second of a 660 Hz tone, 16-bit mono, as a RIFF WAVE file.
std::string WriteBeep() {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "pellory_demo_beep.wav";
  const uint32_t rate = 22050, frames = rate / 5;
  std::ofstream f(path, std::ios::binary);
  f.write("RIFF", 4);
  Put32(f, 36 + frames * 2);
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 1);
  Put16(f, 1);
  Put32(f, rate);
  Put32(f, rate * 2);
  Put16(f, 2);
  Put16(f, 16);
  f.write("data", 4);
  Put32(f, frames * 2);
  for (uint32_t i = 0; i < frames; ++i) {
    const double fade = 1.0 - double(i) / frames;
    Put16(f, uint16_t(int16_t(8000.0 * fade * std::sin(2.0 * M_PI * 660.0 * i / rate))));
  }
  return path.string();
}

class DemoApp : public Vantor::CAppMain {
public:
  explicit DemoApp(int selfDriveTicks) : selfDriveTicks_(selfDriveTicks) {}

  void InitImages() override {
    GetImageManager()->CreateBackBuffer("BackBuffer");
    GetImageManager()->CreatePlane(kImageSize, kImageSize, "checker", false);
  }
  void InitFonts() override {}
  void InitModels() override {}
  void InitEffects() override {}
  void InitSounds() override {
    const std::string path =
        std::filesystem::exists("sounds/decide2.wav") ? "sounds/decide2.wav" : WriteBeep();
    GetSoundManager()->CreateSound(path, "beep");
  }

  void Update() override {
    ++ticks_;
    if (GetInput() != nullptr) GetInput()->Update();
    auto* input = dynamic_cast<Vantor::Input::ShootingInput*>(GetInput());
    if (input != nullptr && input->GetInputDevice()->IsKeyTriggered(kSpaceKey)) {
      if (Vantor::CSoundClip* beep = GetSoundManager()->GetSound("beep")) {
        beep->Stop();
        beep->Play(false);
        if (beep->GetBuffer() != nullptr && beep->GetBuffer()->IsPlaying()) ++sounds_;
      }
    }
    if (selfDriveTicks_ > 0 && GetWindow() != nullptr) SelfDrive();
  }

  void Render() override {
    Vantor::CImage* back = GetImageManager()->GetImage("BackBuffer");
    Vantor::CImage* checker = GetImageManager()->GetImage("checker");
    if (back == nullptr || checker == nullptr) return;
    // The plane is a render target: its content goes with a device reset, so draw it anew.
    checker->Clear(kDark);
    for (int y = 0; y < kImageSize; y += 16) {
      for (int x = (y / 16 % 2) * 16; x < kImageSize; x += 32) {
        checker->FillRect(float(x), float(x + 16), float(y), float(y + 16), kLight, 4);
      }
    }
    back->Clear(gfx::MakeColour(255, 20, 30, 60));
    const float x = static_cast<float>((ticks_ * 8) % (GetWidth() - kImageSize));
    const float y = static_cast<float>(GetHeight() / 2 - kImageSize / 2);
    back->DrawImage(x, x + kImageSize, y, y + kImageSize, checker, 0, kImageSize, 0, kImageSize, 0, 0, 1.0f);
    if (selfDriveTicks_ > 0) CheckImage(int(x) + 4, int(y) + 4);
    ++renders_;
    if (!IsWindowed()) ++fullscreenRenders_;
    GetDevice()->Present();
  }

  long OnCommand(os::Window*, const os::Message& message) override {
    if (message.value == os::kCommandToggleFullscreen) ++toggles_;
    return 0;
  }

  void Report() const {
    std::printf("demo: ticks=%d renders=%d toggles=%d fullscreen_renders=%d windowed=%d "
                "image_drawn=%d sounds=%d\n",
                ticks_, renders_, toggles_, fullscreenRenders_, IsWindowed() ? 1 : 0,
                imageSeen_ ? 1 : 0, sounds_);
  }

private:
  void SelfDrive() {
    os::Window& w = *GetWindow();
    if (ticks_ == selfDriveTicks_ / 3 || ticks_ == 2 * selfDriveTicks_ / 3) {
      PushKeyPress(w, SDL_SCANCODE_RETURN, KMOD_LALT);
    }
    if (ticks_ == selfDriveTicks_ / 2) PushKey(w, SDL_SCANCODE_SPACE, true);
    if (ticks_ == selfDriveTicks_ / 2 + 2) PushKey(w, SDL_SCANCODE_SPACE, false);
    if (ticks_ == selfDriveTicks_) PushKeyPress(w, SDL_SCANCODE_ESCAPE);
  }

  // The checkerboard's top-left (light) square must be in the back buffer where it was drawn.
  void CheckImage(int px, int py) {
    gfx::Device* device = GetDevice();
    const std::vector<uint8_t> pixels = device->ReadPixels(*device->GetBackBuffer());
    const size_t at = (static_cast<size_t>(py) * device->Params().width + px) * 4;
    if (at + 3 < pixels.size() && pixels[at] == 255 && pixels[at + 1] == 200 && pixels[at + 2] == 40) {
      imageSeen_ = true;
    }
  }

  int selfDriveTicks_;
  int ticks_ = 0;
  int renders_ = 0;
  int toggles_ = 0;
  int fullscreenRenders_ = 0;
  int sounds_ = 0;
  bool imageSeen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  int ticks = 0;
  int modeW = 0, modeH = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--ticks") == 0 && i + 1 < argc) {
      ticks = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &modeW, &modeH) != 2) modeW = modeH = 0;
    } else {
      std::fprintf(stderr, "usage: pellory_demo [--ticks N] [--mode WxH]\n");
      return 2;
    }
  }
  if (modeW > 0 && modeH > 0) {
    std::vector<os::DisplayMode> modes = os::ListDisplayModes();
    modes.push_back({modeW, modeH, 60, SDL_PIXELFORMAT_RGB888});
    os::SetDisplayModesForTesting(modes);
  }

  int code = 0;
  {
    DemoApp app(ticks);
    app.Create({.width = kWidth, .height = kHeight, .vsync = true, .title = "Pellory demo", .fps = 30});
    if (ticks > 0 && app.GetWindow() != nullptr) {
      // Headless windows never get the focus from the window system.
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = app.GetWindow()->Id();
      e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
      SDL_PushEvent(&e);
    }
    code = app.Run();
    app.Report();
  }
  return code;
}
