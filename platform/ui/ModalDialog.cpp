// A top-level dialog over one panel, run in a nested main loop of its own.
#include "platform/ui/Dialogs.h"

#include <gtk/gtk.h>

#include "platform/os/DebugOutput.h"

namespace ui {

struct ModalDialog::Impl {
  GtkWidget* window = nullptr;
  GMainLoop* loop = nullptr;

  // The close box ends the dialog only if the panel's command handler answers 2 with End. TRUE
  // keeps GTK from destroying the window.
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<ModalDialog*>(self)->GetPanel().Command(2);
    return TRUE;
  }
};

ModalDialog::ModalDialog(const DialogDesc& desc) : impl_(std::make_unique<Impl>()) {
  panel_ = std::make_unique<Panel>(desc);
  impl_->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Our own reference keeps the pointer valid past gtk_widget_destroy, until the destructor's
  // unref.
  g_object_ref_sink(impl_->window);
  gtk_window_set_title(GTK_WINDOW(impl_->window), desc.caption.c_str());
  gtk_window_set_resizable(GTK_WINDOW(impl_->window), FALSE);
  gtk_window_set_position(GTK_WINDOW(impl_->window), GTK_WIN_POS_CENTER);
  gtk_window_set_type_hint(GTK_WINDOW(impl_->window), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_container_add(GTK_CONTAINER(impl_->window), panel_->Native());
  g_signal_connect(impl_->window, "delete-event", G_CALLBACK(Impl::OnDelete), this);
  for (const ControlDesc& c : desc.controls) {
    // Needs the panel already inside the window, because GTK keeps the default widget in the
    // toplevel.
    if (c.kind == ControlKind::DefaultPushButton) gtk_widget_grab_default(panel_->Native(c.id));
  }
  impl_->loop = g_main_loop_new(nullptr, FALSE);
}

ModalDialog::~ModalDialog() {
  // The panel leaves first, since destroying a window destroys the children still in it.
  gtk_container_remove(GTK_CONTAINER(impl_->window), panel_->Native());
  panel_.reset();
  gtk_widget_destroy(impl_->window);
  g_object_unref(impl_->window);
  g_main_loop_unref(impl_->loop);
}

bool ModalDialog::SetIcon(const std::string& path) {
  GError* error = nullptr;
  const gboolean ok = gtk_window_set_icon_from_file(GTK_WINDOW(impl_->window), path.c_str(), &error);
  if (error) {
    os::DebugOutputF("failed:icon(%s): %s\n", path.c_str(), error->message);
    g_error_free(error);
  }
  return ok != FALSE;
}

int ModalDialog::Run() {
  running_ = true;
  result_ = 0;
  gtk_widget_show_all(impl_->window);
  // Events keep being dispatched here until End quits the loop.
  g_main_loop_run(impl_->loop);
  gtk_widget_hide(impl_->window);
  Pump();
  return result_;
}

// Only records the result and asks the loop to quit; Run returns it once the handler that called
// End has returned.
void ModalDialog::End(int result) {
  result_ = result;
  running_ = false;
  if (g_main_loop_is_running(impl_->loop)) g_main_loop_quit(impl_->loop);
}

GtkWindow* ModalDialog::Native() const { return GTK_WINDOW(impl_->window); }

}  // namespace ui
