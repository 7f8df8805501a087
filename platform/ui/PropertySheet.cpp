// The sheet: a notebook of pages made when first shown, and the OK, Cancel and Apply buttons.
#include "platform/ui/Dialogs.h"

#include <gtk/gtk.h>

#include "platform/input/ScanCodes.h"

namespace ui {

struct PropertySheet::Impl {
  struct PageEntry {
    DialogDesc desc;
    PageHandlers handlers;
    // An empty box of the page's full size, in the notebook from the start; the panel goes into it
    // later.
    GtkWidget* holder = nullptr;
    std::unique_ptr<Panel> panel;
  };
  PropertySheet* owner = nullptr;
  GtkWindow* parent = nullptr;
  std::string caption;
  std::vector<PageEntry> pages;
  // This and the widget pointers below are set by Run and nulled by Close; methods that may be
  // called outside a run test them first.
  GtkWidget* window = nullptr;
  GtkWidget* notebook = nullptr;
  GtkWidget* ok = nullptr;
  GtkWidget* cancel = nullptr;
  GtkWidget* apply = nullptr;
  // Non-null from just before the loop starts until it has returned; Close reads it to choose
  // between quitting and tearing down.
  GMainLoop* loop = nullptr;

  static void OnOk(GtkButton*, gpointer self) { static_cast<PropertySheet*>(self)->PressOk(); }
  static void OnCancel(GtkButton*, gpointer self) { static_cast<PropertySheet*>(self)->PressCancel(); }
  static void OnApply(GtkButton*, gpointer self) { static_cast<PropertySheet*>(self)->PressApply(); }
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<PropertySheet*>(self)->PressCancel();
    return TRUE;
  }
  static void OnSwitchPage(GtkNotebook*, GtkWidget*, guint index, gpointer self) {
    static_cast<PropertySheet*>(self)->CreatePage(static_cast<int>(index));
  }
  // Serves presses and releases alike. The key handler sees a key first, so if it takes Esc, the
  // sheet is not cancelled.
  static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* sheet = static_cast<PropertySheet*>(self);
    const bool down = event->type == GDK_KEY_PRESS;
    if (sheet->onKey_) {
      // GDK's hardware keycodes on Linux are the kernel's codes plus 8: Esc arrives as 9 and gives
      // 9 - 8 = 1.
      const int code = input::ScanCodeFromLinux(static_cast<int>(event->hardware_keycode) - 8);
      if (sheet->onKey_(code, down)) return TRUE;
    }
    // Esc cancels the sheet, as the sheet's Cancel button does.
    if (down && event->keyval == GDK_KEY_Escape) {
      sheet->PressCancel();
      return TRUE;
    }
    return FALSE;
  }
};

PropertySheet::PropertySheet(const std::string& caption, GtkWindow* parent) : impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
  impl_->parent = parent;
  impl_->caption = caption;
}

PropertySheet::~PropertySheet() {
  if (impl_->window) Close();
}

// Pages must be added before Run: it builds the tabs once, and the command handlers of created
// pages refer into the vector, whose elements can move when it grows.
void PropertySheet::AddPage(const DialogDesc& desc, PageHandlers handlers) {
  Impl::PageEntry entry;
  entry.desc = desc;
  entry.handlers = std::move(handlers);
  impl_->pages.push_back(std::move(entry));
}

void PropertySheet::Run(int startPage, const std::function<void()>& created) {
  Impl& impl = *impl_;
  impl.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  g_object_ref_sink(impl.window);
  GtkWindow* window = GTK_WINDOW(impl.window);
  gtk_window_set_title(window, impl.caption.c_str());
  gtk_window_set_resizable(window, FALSE);
  gtk_window_set_modal(window, TRUE);
  gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
  if (impl.parent) {
    gtk_window_set_transient_for(window, impl.parent);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
  } else {
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  }
  g_signal_connect(impl.window, "delete-event", G_CALLBACK(Impl::OnDelete), this);
  g_signal_connect(impl.window, "key-press-event", G_CALLBACK(Impl::OnKey), this);
  g_signal_connect(impl.window, "key-release-event", G_CALLBACK(Impl::OnKey), this);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
  gtk_container_set_border_width(GTK_CONTAINER(box), 6);
  impl.notebook = gtk_notebook_new();
  for (Impl::PageEntry& page : impl.pages) {
    const DialogBaseUnits units = BaseUnitsOf(page.desc.font);
    page.holder = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    // The size comes from the template, before the panel exists, so the notebook can fit its
    // largest page at once. With units.x = 7, a width of 200 gives (200 * 7 + 2) / 4 = 350 pixels.
    gtk_widget_set_size_request(page.holder, units.ToPixelsX(page.desc.width), units.ToPixelsY(page.desc.height));
    gtk_notebook_append_page(GTK_NOTEBOOK(impl.notebook), page.holder, gtk_label_new(page.desc.caption.c_str()));
  }
  gtk_box_pack_start(GTK_BOX(box), impl.notebook, TRUE, TRUE, 0);
  GtkWidget* buttons = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
  gtk_button_box_set_layout(GTK_BUTTON_BOX(buttons), GTK_BUTTONBOX_END);
  gtk_box_set_spacing(GTK_BOX(buttons), 6);
  impl.ok = gtk_button_new_with_mnemonic(g_dgettext("gtk30", "_OK"));
  impl.cancel = gtk_button_new_with_mnemonic(g_dgettext("gtk30", "_Cancel"));
  impl.apply = gtk_button_new_with_mnemonic(g_dgettext("gtk30", "_Apply"));
  for (GtkWidget* b : {impl.ok, impl.cancel, impl.apply}) gtk_container_add(GTK_CONTAINER(buttons), b);
  gtk_widget_set_sensitive(impl.apply, FALSE);
  g_signal_connect(impl.ok, "clicked", G_CALLBACK(Impl::OnOk), this);
  g_signal_connect(impl.cancel, "clicked", G_CALLBACK(Impl::OnCancel), this);
  g_signal_connect(impl.apply, "clicked", G_CALLBACK(Impl::OnApply), this);
  gtk_box_pack_start(GTK_BOX(box), buttons, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(impl.window), box);
  // GTK accepts a widget as the default only when it is allowed to be one and sits in a window,
  // hence this late spot.
  gtk_widget_set_can_default(impl.ok, TRUE);
  gtk_widget_grab_default(impl.ok);

  running_ = true;
  if (created) created();
  // An index outside the pages falls back to the first: with three pages, 3 and -1 both become 0.
  if (startPage < 0 || startPage >= static_cast<int>(impl.pages.size())) startPage = 0;
  gtk_widget_show_all(impl.window);
  // GTK refuses to switch to a page that is not visible, so this follows show_all. The switch-page
  // handler is not connected yet, which is why the start page is created by a direct call.
  gtk_notebook_set_current_page(GTK_NOTEBOOK(impl.notebook), startPage);
  // Created once the window is shown, so that the focus that its init sets stays.
  CreatePage(startPage);
  // After the notebook's own handler, which moves the focus into the page shown: a new page
  // then puts the focus where its init says.
  g_signal_connect_after(impl.notebook, "switch-page", G_CALLBACK(Impl::OnSwitchPage), this);
  impl.loop = g_main_loop_new(nullptr, FALSE);
  if (running_) g_main_loop_run(impl.loop);
  g_main_loop_unref(impl.loop);
  impl.loop = nullptr;
  Close();
}

// Runs on page switches as well as for the start page, so an index out of range or a page already
// created is ignored.
void PropertySheet::CreatePage(int index) {
  if (index < 0 || index >= static_cast<int>(impl_->pages.size())) return;
  Impl::PageEntry& page = impl_->pages[index];
  if (page.panel) return;
  page.panel = std::make_unique<Panel>(page.desc);
  page.panel->SetCommandHandler([&page](int id) {
    if (page.handlers.command) page.handlers.command(id);
  });
  gtk_box_pack_start(GTK_BOX(page.holder), page.panel->Native(), TRUE, TRUE, 0);
  // Needed because the window's show_all ran before this panel existed; init comes last so that it
  // finds the controls in place and shown.
  gtk_widget_show_all(page.panel->Native());
  if (page.handlers.init) page.handlers.init(*page.panel);
}

// Pages not yet created are skipped. Apply is disabled last, so a Changed call made by an apply
// handler does not leave it enabled.
void PropertySheet::ApplyAll() {
  for (Impl::PageEntry& page : impl_->pages) {
    if (page.panel && page.handlers.apply) page.handlers.apply();
  }
  if (impl_->apply) gtk_widget_set_sensitive(impl_->apply, FALSE);
}

// Works in two stages. While the loop runs it only quits, so the teardown waits until the signal
// handler that led here has returned; Run then calls it again to tear down. With no window left it
// does nothing.
void PropertySheet::Close() {
  running_ = false;
  if (impl_->loop && g_main_loop_is_running(impl_->loop)) {
    g_main_loop_quit(impl_->loop);
    return;  // Run finishes the close once its loop has returned
  }
  if (impl_->window == nullptr) return;
  // The destroy handlers all run before the first panel is deleted, so each can still read its
  // controls.
  for (Impl::PageEntry& page : impl_->pages) {
    if (page.panel && page.handlers.destroy) page.handlers.destroy();
  }
  gtk_widget_hide(impl_->window);
  for (Impl::PageEntry& page : impl_->pages) {
    if (page.panel) gtk_container_remove(GTK_CONTAINER(page.holder), page.panel->Native());
    page.panel.reset();
    page.holder = nullptr;
  }
  gtk_widget_destroy(impl_->window);
  g_object_unref(impl_->window);
  impl_->window = impl_->notebook = impl_->ok = impl_->cancel = impl_->apply = nullptr;
  Pump();
}

void PropertySheet::Changed() {
  if (impl_->apply) gtk_widget_set_sensitive(impl_->apply, TRUE);
}

bool PropertySheet::IsApplyEnabled() const {
  return impl_->apply != nullptr && gtk_widget_get_sensitive(impl_->apply);
}

void PropertySheet::ShowPage(int index) {
  if (impl_->notebook) gtk_notebook_set_current_page(GTK_NOTEBOOK(impl_->notebook), index);
}

int PropertySheet::CurrentPage() const {
  return impl_->notebook ? gtk_notebook_get_current_page(GTK_NOTEBOOK(impl_->notebook)) : -1;
}

Panel* PropertySheet::Page(int index) {
  if (index < 0 || index >= static_cast<int>(impl_->pages.size())) return nullptr;
  return impl_->pages[index].panel.get();
}

// Applies even when Apply is disabled; the running_ test drops a second press after closing has
// begun.
void PropertySheet::PressOk() {
  if (!running_) return;
  ApplyAll();
  Close();
}

void PropertySheet::PressCancel() {
  if (running_) Close();
}

// A disabled Apply ignores this call as it would a click.
void PropertySheet::PressApply() {
  if (running_ && IsApplyEnabled()) ApplyAll();
}

GtkWindow* PropertySheet::Native() const { return impl_->window ? GTK_WINDOW(impl_->window) : nullptr; }

}  // namespace ui
