/*
 * Starts SDL video on first need, creates the window and its GL context, and turns SDL events into
 * messages. The event pump calls RouteToWindow, which offers each event to the registered windows;
 * HandleEvent updates the state flags and queues messages, and NextMessage takes them out in
 * order. Create registers a window and the destructor removes it. Destroy only hides the window
 * and stops its event handling, while the SDL objects last until the destructor. The mouse
 * functions convert between client and back-buffer pixels.
 */
#include "platform/os/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/os/DebugOutput.h"
#include "platform/os/Events.h"

namespace os {
namespace {

// Raw pointers to the living windows; the caller owns each one through the unique_ptr that Create
// returns.
std::vector<Window*>& Windows() {
  static std::vector<Window*> list;
  return list;
}

// Without a value, SDL is asked for the modes. An installed empty vector is a value too: it stands
// for a display with no modes.
std::optional<std::vector<DisplayMode>>& InjectedModes() {
  static std::optional<std::vector<DisplayMode>> modes;
  return modes;
}

// SDL's video subsystem, started once for the process: the display lists and the window share
// it, and it stays up (with the GL library) to the end, since shutting it down unloads the GL
// driver that a later window would have to load all over again. False while it cannot start.
bool StartVideo() {
  // Set only after a successful start, so a failed start is tried again on the next call.
  static bool up = false;
  if (up) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    DebugOutputF("failed:SDL video(%s)\n", SDL_GetError());
    return false;
  }
  // A missing GL library is only logged: the display lists work without it, and Create reports its
  // own failure later.
  if (SDL_GL_LoadLibrary(nullptr) != 0) DebugOutputF("failed:GL library(%s)\n", SDL_GetError());
  up = true;
  return true;
}

bool IsHeadlessDriver(const char* driver) {
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

std::vector<DisplayMode> ListDisplayModes() {
  if (InjectedModes()) return *InjectedModes();
  std::vector<DisplayMode> modes;
  if (!StartVideo()) return modes;
  // SDL answers a negative count on an error, which makes the loop run zero times and the result
  // empty.
  const int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    modes.push_back({m.w, m.h, m.refresh_rate, m.format});
  }
  return modes;
}

std::vector<std::string> ListDisplayNames() {
  std::vector<std::string> names;
  const int n = StartVideo() ? SDL_GetNumVideoDisplays() : 0;
  for (int i = 0; i < n; ++i) {
    const char* name = SDL_GetDisplayName(i);
    names.push_back(name ? name : "display " + std::to_string(i));
  }
  if (names.empty()) names.push_back("display 0");
  return names;
}

void SetDisplayModesForTesting(std::optional<std::vector<DisplayMode>> modes) {
  InjectedModes() = std::move(modes);
}

std::unique_ptr<Window> Window::Create(const WindowDesc& desc) {
  // The window class name reaches the window manager through these (X11, Wayland).
  if (!desc.className.empty()) {
    // The last argument 0 keeps a value the user has already set in the environment. Both must be
    // set before StartVideo, because SDL reads them while its video driver starts.
    setenv("SDL_VIDEO_X11_WMCLASS", desc.className.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", desc.className.c_str(), 0);
  }
  if (!StartVideo()) return nullptr;
  // SDL applies these attributes when it makes the window and the context, so they have to come
  // before both. The sizes of 0 are minimums: the driver may still give a depth or stencil buffer.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

  // Hidden at its client size in the middle of the display: it first shows with its first
  // frame (SwapBuffers), never as an empty square somewhere.
  // Never larger than the display: a surface that size may not be made at all.
  int width = desc.clientWidth > 0 ? desc.clientWidth : 100;
  int height = desc.clientHeight > 0 ? desc.clientHeight : 100;
  SDL_Rect bounds{0, 0, 0, 0};
  // Each side is limited by itself: 1920 x 1080 asked for on a 1280 x 1024 display gives 1280 x
  // 1024. If SDL cannot tell the bounds, the asked size stands.
  if (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
    width = std::min(width, bounds.w);
    height = std::min(height, bounds.h);
  }
  SDL_Window* native = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (native == nullptr) {
    DebugOutputF("failed:CreateWindow(%s)\n", SDL_GetError());
    return nullptr;
  }
  // From here the Window object owns the SDL window. The constructor is private, so make_unique
  // cannot be used.
  std::unique_ptr<Window> window(new Window());
  window->window_ = native;
  window->id_ = SDL_GetWindowID(native);
  SDL_SetWindowResizable(native, SDL_FALSE);

  // SDL also makes the new context current on this thread. A failure does not end the creation;
  // the methods that need a context test for null.
  window->context_ = SDL_GL_CreateContext(native);
  if (window->context_ == nullptr) {
    DebugOutputF("failed:CreateContext(%s)\n", SDL_GetError());
  }
  if (!desc.iconPath.empty()) {
    if (SDL_Surface* icon = SDL_LoadBMP(desc.iconPath.c_str())) {
      SDL_SetWindowIcon(native, icon);
      // SDL keeps its own copy of the icon, so the surface can go at once.
      SDL_FreeSurface(icon);
    } else {
      DebugOutputF("failed:LoadIcon(%s)\n", desc.iconPath.c_str());
    }
  }
  window->cursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  if (window->cursor_ != nullptr) SDL_SetCursor(window->cursor_);
  // No event has reached this object yet, so the starting focus is read from the window's flags.
  window->foreground_ = (SDL_GetWindowFlags(native) & SDL_WINDOW_INPUT_FOCUS) != 0;
  Windows().push_back(window.get());
  return window;
}

// Leaves the list first, so that no later event is routed to a dead object. The context goes
// before the window it was made for.
Window::~Window() {
  auto& list = Windows();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
  SDL_DestroyWindow(window_);
}

bool Window::NextMessage(Message& out) {
  // Waiting messages are handed out before SDL is asked again. Pumping can fill the queue through
  // RouteToWindow, hence the second test.
  if (queue_.empty()) PumpEvents();
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

void Window::Post(const Message& message) { queue_.push_back(message); }

void Window::Destroy() {
  if (destroyed_) return;
  // Set before the message is queued. A second call, for instance from a quit request after a
  // close, then posts nothing.
  destroyed_ = true;
  SDL_HideWindow(window_);
  Post({MessageType::Destroy, 0});
}

void Window::HandleEvent(const SDL_Event& event) {
  // After Destroy no event changes the state or adds a message, but messages already queued can
  // still be taken out.
  if (destroyed_) return;
  switch (event.type) {
    // A quit request carries no window id, so it destroys every registered window.
    case SDL_QUIT:
      Destroy();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != id_) break;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          Destroy();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // Any focus change ends AwaitsFirstFrame, even when no frame has been shown.
          focusSeen_ = true;
          foreground_ = true;
          Post({MessageType::Activate, 1});
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focusSeen_ = true;
          foreground_ = false;
          Post({MessageType::Activate, 0});
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        // Maximizing a minimized window also brings it back, so both events clear the flag.
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimized_ = false;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      // Id 0 means that SDL knew no focused window for the key; such keys are accepted as well.
      if (event.key.windowID != id_ && event.key.windowID != 0) break;
      // A held key's repeats do not repeat the shortcut.
      if (event.key.repeat != 0) break;
      // Scancodes name key positions, so the shortcuts do not depend on the keyboard layout.
      // KMOD_ALT matches either Alt key.
      const SDL_Scancode sc = event.key.keysym.scancode;
      if (sc == SDL_SCANCODE_ESCAPE) {
        Post({MessageType::Command, kCommandEscape});
      } else if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) &&
                 (event.key.keysym.mod & KMOD_ALT) != 0) {
        Post({MessageType::Command, kCommandToggleFullscreen});
      }
      break;
    }
    default:
      break;
  }
}

// A failed switch out of full screen is remembered for the result, but the rest is still applied.
// Center comes after the new size, because it computes the position from it.
bool Window::SetWindowed(int clientWidth, int clientHeight) {
  bool ok = true;
  if (SDL_SetWindowFullscreen(window_, 0) != 0) {
    DebugOutputF("failed:SetWindowFullscreen(%s)\n", SDL_GetError());
    ok = false;
  }
  SDL_SetWindowBordered(window_, SDL_TRUE);
  SDL_SetWindowResizable(window_, SDL_FALSE);
  SDL_SetWindowSize(window_, clientWidth, clientHeight);
  Center();
  // A window that has not shown a frame yet waits for its first one.
  if (!destroyed_ && shownFrame_) SDL_ShowWindow(window_);
  return ok;
}

// The mode must be set before the switch, since SDL takes the window's stored mode when it enters
// full screen. If the mode is refused, the window is left as it was; if the switch is refused, it
// stays resized and shown. Unlike SetWindowed, this shows a window that has had no frame yet.
bool Window::SetFullscreen(const DisplayMode& mode) {
  SDL_DisplayMode m{};
  m.w = mode.width;
  m.h = mode.height;
  m.refresh_rate = mode.refreshRate;
  m.format = mode.pixelFormat;
  if (SDL_SetWindowDisplayMode(window_, &m) != 0) {
    DebugOutputF("failed:SetWindowDisplayMode(%s)\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowSize(window_, mode.width, mode.height);
  if (!destroyed_) SDL_ShowWindow(window_);
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) {
    DebugOutputF("failed:SetWindowFullscreen(%s)\n", SDL_GetError());
    return false;
  }
  return true;
}

bool Window::IsFullscreen() const {
  // SDL's desktop full-screen flag contains this bit too, so both kinds count.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::Center() {
  SDL_Rect desktop{0, 0, 0, 0};
  // SDL answers a negative index on an error; display 0 is used then.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  if (SDL_GetDisplayBounds(display, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  int w = 0, h = 0;
  // On a 1920 x 1080 display, a client area of 800 x 600 with borders of 1 left, right and below
  // and 30 on top is 802 x 631 outside. The client area then goes to x = 559 + 1 = 560 and y = 224
  // + 30 = 254.
  GetOuterSize(w, h);
  // SDL places the client area; the outer rectangle is what gets centred.
  SDL_SetWindowPosition(window_, desktop.x + (desktop.w - w) / 2 + left,
                        desktop.y + (desktop.h - h) / 2 + top);
}

void Window::GetClientSize(int& width, int& height) const {
  SDL_GetWindowSize(window_, &width, &height);
}

void Window::GetOuterSize(int& width, int& height) const {
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  GetClientSize(width, height);
  width += left + right;
  height += top + bottom;
}

void Window::GetDrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::MakeCurrent() {
  if (context_ != nullptr) SDL_GL_MakeCurrent(window_, context_);
}

void Window::SwapBuffers() {
  if (!shownFrame_) {
    // Set even for a destroyed window, which stays hidden. The window is shown before the swap, so
    // the first frame goes to a visible window.
    shownFrame_ = true;
    if (!destroyed_) SDL_ShowWindow(window_);
  }
  if (context_ != nullptr) SDL_GL_SwapWindow(window_);
}

bool Window::IsShown() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }

int Window::MaxTextureSize() const {
  if (context_ == nullptr) return 0;
  using GetIntegerv = void (*)(unsigned pname, int* data);
  constexpr unsigned kMaxTextureSize = 0x0D33;  // GL_MAX_TEXTURE_SIZE
  // Looked up through SDL at run time. glGetIntegerv asks the current context, so this window's
  // context has to be current on the calling thread.
  auto get = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
  if (get == nullptr) return 0;
  int size = 0;
  get(kMaxTextureSize, &size);
  return size;
}

bool Window::GetDisplaySize(int& width, int& height) const {
  SDL_Rect bounds{0, 0, 0, 0};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  // The outputs are left untouched when this fails.
  if (SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return false;
  width = bounds.w;
  height = bounds.h;
  return true;
}

std::string WhyNoVisibleWindow(const Window* window) {
  if (window == nullptr) {
    // This is SDL's latest error, so ask right after Create has failed, before other SDL calls
    // replace it.
    const char* error = SDL_GetError();
    std::string line = "cannot open the game window";
    if (error != nullptr && *error != 0) line += std::string(": ") + error;
    return line;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // A headless driver that the user named in SDL_VIDEODRIVER is a choice and gives no complaint;
  // an empty variable counts as not set.
  if (IsHeadlessDriver(driver) && (asked == nullptr || *asked == 0)) {
    return std::string("no display to show the game window on (SDL's video driver \"") + driver +
           "\" draws nowhere); set DISPLAY or WAYLAND_DISPLAY";
  }
  return std::string();
}

bool Window::SetSwapInterval(int interval) {
  // SDL sets the interval for the current context, so MakeCurrent comes first when another one is
  // current.
  if (context_ == nullptr) return false;
  return SDL_GL_SetSwapInterval(interval) == 0;
}

void Window::SetBackBufferSize(int width, int height) {
  backBufferWidth_ = width;
  backBufferHeight_ = height;
}

void Window::ClientToBackBuffer(int x, int y, int& bx, int& by) const {
  int w = 0, h = 0;
  GetClientSize(w, h);
  // Without a known size on either side, or with equal sizes, the position passes unscaled.
  if (w <= 0 || h <= 0 || backBufferWidth_ <= 0 || backBufferHeight_ <= 0 ||
      (w == backBufferWidth_ && h == backBufferHeight_)) {
    bx = x;
    by = y;
    return;
  }
  // With a client width of 800 and a back buffer of 640, x = 401 gives 256640 / 800 = 320, the
  // fraction dropped. The product is made in 64 bits so that it cannot overflow an int.
  bx = static_cast<int>(static_cast<int64_t>(x) * backBufferWidth_ / w);
  by = static_cast<int>(static_cast<int64_t>(y) * backBufferHeight_ / h);
}

// The reverse of ClientToBackBuffer, also rounding towards zero, so a round trip can lose a pixel:
// with widths of 800 and 640, client x 401 becomes 320 and comes back as 400.
void Window::WarpMouse(int backBufferX, int backBufferY) {
  int w = 0, h = 0;
  GetClientSize(w, h);
  int x = backBufferX, y = backBufferY;
  if (w > 0 && h > 0 && backBufferWidth_ > 0 && backBufferHeight_ > 0) {
    x = static_cast<int>(static_cast<int64_t>(backBufferX) * w / backBufferWidth_);
    y = static_cast<int>(static_cast<int64_t>(backBufferY) * h / backBufferHeight_);
  }
  SDL_WarpMouseInWindow(window_, x, y);
}

void Window::SetIcon(const uint8_t* rgba, int width, int height) {
  if (rgba == nullptr || width <= 0 || height <= 0) return;
  // The surface borrows the caller's pixels and only reads them, which is why the const_cast is
  // acceptable. Rows must be packed, width * 4 bytes each, and the buffer must last until the
  // surface is freed.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

namespace detail {
void RouteToWindow(const SDL_Event& event) {
  // A copy, so that a change of the list during the loop cannot invalidate the iteration.
  const std::vector<Window*> windows = Windows();
  for (Window* w : windows) w->HandleEvent(event);
}
}  // namespace detail

}  // namespace os
