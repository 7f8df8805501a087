#pragma once
// The launcher's tests run a real GTK on an X display (Xvfb, started by tools/test when there
// is no display): each test gets a fresh folder as the launcher's current directory, the game
// ini in its "data" folder, and helpers that act inside the modal loops of the dialogs.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/base/CSetting.h"
#include "platform/ui/Dialogs.h"
#include "support/TempDir.h"

namespace launchertest {

// Opens the display once: PELLORY_TEST_DISPLAY (the Xvfb of tools/test) when DISPLAY is unset.
inline bool OpenDisplay() {
  if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') {
    if (const char* d = std::getenv("PELLORY_TEST_DISPLAY")) setenv("DISPLAY", d, 1);
  }
  if (!ui::Init()) return false;
  // Pictures show the end state of every change, not a frame of the theme's transitions.
  g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
  return true;
}

// Runs fn once from inside whatever loop runs next (a modal dialog's or the sheet's).
inline void RunInside(std::function<void()> fn) {
  auto* heap = new std::function<void()>(std::move(fn));
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* f = static_cast<std::function<void()>*>(data);
        (*f)();
        delete f;
        return G_SOURCE_REMOVE;
      },
      heap);
}

// Lets the toolkit lay out and draw what is shown.
inline void Settle(GtkWindow* window) {
  // Without a window manager, presenting gives the window the keyboard focus.
  gtk_window_present(window);
  for (int i = 0; i < 500 && !(gtk_widget_get_mapped(GTK_WIDGET(window)) && gtk_window_is_active(window)); ++i) {
    ui::Pump();
    g_usleep(1000);
  }
  ui::Pump();
}

// The window's content drawn into a PNG.
inline bool SaveScreenshot(GtkWindow* window, const std::filesystem::path& path) {
  Settle(window);
  GtkWidget* w = GTK_WIDGET(window);
  const int width = gtk_widget_get_allocated_width(w), height = gtk_widget_get_allocated_height(w);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(w, cr);
  cairo_destroy(cr);
  std::filesystem::create_directories(path.parent_path());
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

// A key event as the X server would deliver it to the window: Linux key code and key value.
inline void SendKey(GtkWindow* window, int linuxKeyCode, guint keyval, bool down) {
  GdkEvent* event = gdk_event_new(down ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window))));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.keyval = keyval;
  event->key.hardware_keycode = static_cast<guint16>(linuxKeyCode + 8);
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(event);
  gdk_event_free(event);
}

inline void Click(ui::Panel& panel, int id) {
  GtkWidget* w = panel.Native(id);
  ASSERT_NE(w, nullptr) << id;
  gtk_button_clicked(GTK_BUTTON(w));
}

// Where screenshots go: test-tmp always, docs/ too when PELLORY_WRITE_SCREENSHOTS is set.
inline std::vector<std::filesystem::path> ScreenshotPaths(const std::string& name) {
  std::vector<std::filesystem::path> out{std::filesystem::path(PELLORY_TEST_TMP) / name};
  if (std::getenv("PELLORY_WRITE_SCREENSHOTS")) out.push_back(std::filesystem::path(PELLORY_SOURCE_DIR) / "docs" / name);
  return out;
}

class LauncherTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!OpenDisplay()) GTEST_FAIL() << "no X display: run the tests through tools/test, which starts Xvfb";
    std::filesystem::create_directories(dir.Path() / "data");
  }
  void TearDown() override { ui::SetMessageHookForTesting({}); }

  std::filesystem::path GameIni() const { return dir.Path() / "data" / "Pellory.ini"; }
  void WriteGameIni(const std::string& text) const { testsupport::WriteFile(GameIni(), text); }
  CSetting LoadGameIni() const { return CSetting("data\\Pellory.ini"); }
  std::string GameIniText() const { return testsupport::ReadFile(GameIni()); }
  // Message boxes are caught, not shown.
  std::vector<std::string>& CatchMessages() {
    ui::SetMessageHookForTesting([this](const std::string&, const std::string& text) { messages.push_back(text); });
    return messages;
  }

  testsupport::TempDir dir;
  testsupport::ScopedChdir cd{dir.Path()};
  std::vector<std::string> messages;
};

inline std::string ImagesDir() { return std::string(PELLORY_DATA_DIR) + "/images"; }

}  // namespace launchertest

namespace launchertest {

// Opens the sheet of config with the default Launcher.ini values, runs steps inside it and
// cancels it if the steps left it open.
template <typename Holder, typename Settings>
void WithSheet(Holder& config, const Settings& settings, std::function<void(ui::PropertySheet&)> steps) {
  RunInside([&config, steps] {
    ui::PropertySheet* sheet = config.GetSheet();
    if (sheet == nullptr) {
      ADD_FAILURE() << "the sheet is not open";
      return;
    }
    Settle(sheet->Native());
    steps(*sheet);
    if (sheet->IsRunning()) sheet->PressCancel();
  });
  config.Open(settings, nullptr);
}

}  // namespace launchertest
