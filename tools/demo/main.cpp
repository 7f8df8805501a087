// pellory_demo: the engine frame in a window. An image (a checkerboard) slides across the back
// buffer every tick; Alt+Enter switches between window and full screen; Esc quits.
//
//   pellory_demo [--ticks N] [--mode WxH]
//
// --ticks N drives itself for a headless run: it takes the focus, switches to full screen at
// tick N/3 and back at 2N/3, presses Esc at tick N and prints what it saw.
// --mode WxH lists a 60 Hz full-screen mode of that size when SDL lists none (SDL's offscreen
// driver lists no modes).
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/CAppMain.h"
#include "platform/gfx/Device.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kImageSize = 64;

void PushKey(os::Window& window, SDL_Scancode sc, uint16_t mod) {
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window.Id();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
}

class DemoApp : public Vantor::CAppMain {
public:
  explicit DemoApp(int selfDriveTicks) : m_selfDriveTicks(selfDriveTicks) {}

  void InitImages() override {
    std::vector<uint8_t> rgba(kImageSize * kImageSize * 4);
    for (int y = 0; y < kImageSize; ++y) {
      for (int x = 0; x < kImageSize; ++x) {
        const bool light = ((x / 8) + (y / 8)) % 2 == 0;
        uint8_t* p = &rgba[(y * kImageSize + x) * 4];
        p[0] = light ? 255 : 40;
        p[1] = light ? 200 : 40;
        p[2] = light ? 40 : 160;
        p[3] = 255;
      }
    }
    m_image = GetDevice()->CreateTexture(kImageSize, kImageSize, rgba.data());
  }
  void InitFonts() override {}
  void InitModels() override {}
  void InitEffects() override {}
  void InitSounds() override {}

  void Update() override {
    ++m_ticks;
    if (m_selfDriveTicks <= 0 || GetWindow() == nullptr) return;
    if (m_ticks == m_selfDriveTicks / 3 || m_ticks == 2 * m_selfDriveTicks / 3) {
      PushKey(*GetWindow(), SDL_SCANCODE_RETURN, KMOD_LALT);
    }
    if (m_ticks == m_selfDriveTicks) PushKey(*GetWindow(), SDL_SCANCODE_ESCAPE, 0);
  }

  void Render() override {
    gfx::Device* device = GetDevice();
    device->SetRenderTarget(device->GetBackBuffer());
    device->Clear(gfx::ClearTarget | gfx::ClearDepth, gfx::MakeColour(255, 20, 30, 60), 1.0f, 0);
    if (m_image) {
      const float x = static_cast<float>((m_ticks * 8) % (GetWidth() - kImageSize));
      const float y = static_cast<float>(GetHeight() / 2 - kImageSize / 2);
      device->DrawPixelQuad(*m_image, x, y, x + kImageSize, y + kImageSize, 0xFFFFFFFFu);
      if (m_selfDriveTicks > 0) CheckImage(x + 4, y + 4);
    }
    ++m_renders;
    if (!IsWindowed()) m_fullscreenRenders++;
    device->Present();
  }

  long OnCommand(os::Window*, const os::Message& message) override {
    if (message.value == os::kCommandToggleFullscreen) ++m_toggles;
    return 0;
  }

  void Report() const {
    std::printf("demo: ticks=%d renders=%d toggles=%d fullscreen_renders=%d windowed=%d "
                "image_drawn=%d\n",
                m_ticks, m_renders, m_toggles, m_fullscreenRenders, IsWindowed() ? 1 : 0,
                m_imageSeen ? 1 : 0);
  }

private:
  // The image's top-left light square must be in the back buffer where it was drawn.
  void CheckImage(float x, float y) {
    const std::vector<uint8_t> pixels = GetDevice()->ReadPixels(*GetDevice()->GetBackBuffer());
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    const size_t at = (static_cast<size_t>(py) * GetDevice()->Params().width + px) * 4;
    if (at + 3 < pixels.size() && pixels[at] == 255 && pixels[at + 1] == 200 &&
        pixels[at + 2] == 40) {
      m_imageSeen = true;
    }
  }

  int m_selfDriveTicks;
  int m_ticks = 0;
  int m_renders = 0;
  int m_toggles = 0;
  int m_fullscreenRenders = 0;
  bool m_imageSeen = false;
  std::shared_ptr<gfx::Texture> m_image;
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

  DemoApp app(ticks);
  app.Create(kWidth, kHeight, false, false, false, true, "Pellory demo", 30, 0);
  if (ticks > 0 && app.GetWindow() != nullptr) {
    // Headless windows never get the focus from the window system.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = app.GetWindow()->Id();
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
  }
  const int code = app.Run();
  app.Report();
  return code;
}
