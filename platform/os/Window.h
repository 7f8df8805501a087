#pragma once
// The game window: an SDL window with its OpenGL 3.3 core context and a small message queue of
// our own. SDL events of the window become messages: the window's close (or SDL's quit request)
// destroys the window (Destroy), Esc gives Command 0 and Alt+Enter Command 1, focus changes give
// Activate. The owner posts Quit when it sees Destroy. Minimised and foreground state are kept
// from the window events, so tests can drive them with SDL_PushEvent.
// Main thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;
struct SDL_Cursor;

namespace os {

enum class MessageType { Destroy, Quit, Command, Activate };

struct Message {
  MessageType type = MessageType::Quit;
  // Command: the command id; Quit: the exit code; Activate: 1 gained focus, 0 lost it.
  int value = 0;
};

// The command ids of the two keyboard shortcuts.
inline constexpr int kCommandEscape = 0;
inline constexpr int kCommandToggleFullscreen = 1;

// One full-screen display mode of display 0; pixelFormat is an SDL_PIXELFORMAT_* value.
struct DisplayMode {
  int width = 0;
  int height = 0;
  int refreshRate = 0;
  uint32_t pixelFormat = 0;
};

// The display modes of display 0 in SDL's order (or the list a test installed). Initialises
// SDL's video subsystem when needed; empty when there is no video.
std::vector<DisplayMode> ListDisplayModes();
// The names of the attached displays ("display 0" when SDL has none to tell).
std::vector<std::string> ListDisplayNames();
// Replaces the list ListDisplayModes answers (tests); nullopt restores SDL's.
void SetDisplayModesForTesting(std::optional<std::vector<DisplayMode>> modes);

struct WindowDesc {
  std::string className = "Template";
  std::string title;
  std::string iconPath;  // a BMP file; empty or unreadable: no icon
  // The client size the window is made with (100 x 100 when not given).
  int clientWidth = 0;
  int clientHeight = 0;
};

class Window {
public:
  // A hidden window of the client size, centred, with an OpenGL 3.3 core context made current
  // on this thread. It shows itself with its first frame (SwapBuffers).
  // Null, with a debug line, when SDL's video or the window cannot be made. A window whose
  // context could not be made still exists (HasGlContext() is false).
  static std::unique_ptr<Window> Create(const WindowDesc& desc);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Messages. NextMessage pumps SDL's events when the queue is empty; false when none is left.
  bool NextMessage(Message& out);
  void Post(const Message& message);
  void RequestQuit(int exitCode) { Post({MessageType::Quit, exitCode}); }
  // Hides the window for good and posts Destroy (once). The SDL window and its context live
  // on until this object is deleted, so the device can still be released cleanly.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

  bool IsMinimized() const { return minimized_; }
  bool IsForeground() const { return foreground_ && !destroyed_; }
  bool IsShown() const;
  // A window that has shown no frame yet (it stays hidden until its first) and has had no focus
  // change: it cannot have the focus yet, and waits for its first frame.
  bool AwaitsFirstFrame() const { return !shownFrame_ && !focusSeen_; }

  // Placement. Window mode: client area of the size, not resizable, centred, shown (once it has
  // shown its first frame). Full screen:
  // the display mode given, shown. False (with SDL's error on the debug output) when SDL refused.
  bool SetWindowed(int clientWidth, int clientHeight);
  bool SetFullscreen(const DisplayMode& mode);
  bool IsFullscreen() const;
  void Center();
  void GetClientSize(int& width, int& height) const;
  void GetOuterSize(int& width, int& height) const;
  void GetDrawableSize(int& width, int& height) const;
  // The size of the display the window is on; false when SDL cannot tell.
  bool GetDisplaySize(int& width, int& height) const;

  // OpenGL.
  bool HasGlContext() const { return context_ != nullptr; }
  void MakeCurrent();
  void SwapBuffers();
  bool SetSwapInterval(int interval);
  // The largest texture side the window's context can make (0 without a context).
  int MaxTextureSize() const;

  // The mouse in back-buffer pixels: window positions are scaled by back buffer / client size.
  void SetBackBufferSize(int width, int height);
  void ClientToBackBuffer(int x, int y, int& bx, int& by) const;
  void WarpMouse(int backBufferX, int backBufferY);

  // The window icon from rows of RGBA bytes, top row first.
  void SetIcon(const uint8_t* rgba, int width, int height);

  uint32_t Id() const { return id_; }
  SDL_Window* Native() const { return window_; }

  // Called by the event pump for every SDL event.
  void HandleEvent(const SDL_Event& event);

private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  SDL_Cursor* cursor_ = nullptr;
  uint32_t id_ = 0;
  std::deque<Message> queue_;
  bool destroyed_ = false;
  bool minimized_ = false;
  bool foreground_ = false;
  bool shownFrame_ = false;  // SwapBuffers ran once
  bool focusSeen_ = false;   // a focus change came
  int backBufferWidth_ = 0;
  int backBufferHeight_ = 0;
};

// Why the player could not see a window made now: empty when they can; otherwise one line
// saying so (no window could be made, or SDL fell back to a video driver that draws nowhere
// although SDL_VIDEODRIVER did not ask for one).
std::string WhyNoVisibleWindow(const Window* window);

namespace detail {
// The event pump hands every event to the windows through this.
void RouteToWindow(const SDL_Event& event);
}  // namespace detail

}  // namespace os
