#include "platform/ui/Dialogs.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <map>

#include "platform/input/ScanCodes.h"
#include "platform/os/DebugOutput.h"

namespace ui {
namespace {

// Keeps GTK's widgets to the sizes that dialog units give them: no theme minimum sizes, little
// padding. Applied to the panels only, through their names.
constexpr const char* kCompactCss =
    "button { padding: 0 4px; min-height: 0; min-width: 0; }\n"
    "radiobutton, checkbutton { padding: 0; min-height: 0; }\n"
    "radiobutton radio, checkbutton check { margin: 0 4px 0 0; min-width: 13px; min-height: 13px; }\n"
    "combobox button { padding: 0 4px; min-height: 0; }\n"
    "frame > label { margin: 0 2px; }\n";

int g_panelSerial = 0;

std::function<void(const std::string&, const std::string&)>& MessageHook() {
  static std::function<void(const std::string&, const std::string&)> hook;
  return hook;
}

int IdOf(GtkWidget* w) { return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(w), "pellory-id")); }

}  // namespace

bool Init() {
  static const bool ok = [] {
    if (gtk_init_check(nullptr, nullptr)) return true;
    std::fprintf(stderr, "The launcher needs a display: none could be opened (is DISPLAY set?).\n");
    return false;
  }();
  return ok;
}

void Pump() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

std::string FaceFor(const std::string& templateFace) {
  // The classic dialog faces are Japanese-capable Gothic faces: a proportional Gothic face
  // keeps both the kana and the Latin texts legible; fontconfig falls back when it is missing.
  if (templateFace == "MS Shell Dlg" || templateFace == "MS UI Gothic" || templateFace.empty()) {
    return "VL PGothic";
  }
  return templateFace;
}

DialogBaseUnits BaseUnitsOf(const DialogFont& font) {
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(map);
  GdkScreen* screen = gdk_screen_get_default();
  double dpi = screen ? gdk_screen_get_resolution(screen) : -1;
  if (dpi <= 0) dpi = 96;
  pango_cairo_context_set_resolution(context, dpi);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, FaceFor(font.face).c_str());
  pango_font_description_set_size(desc, font.points * PANGO_SCALE);
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, desc);
  pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  PangoFontMetrics* metrics = pango_context_get_metrics(context, desc, nullptr);
  const int fontHeight =
      PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics));
  pango_font_metrics_unref(metrics);
  g_object_unref(layout);
  pango_font_description_free(desc);
  g_object_unref(context);
  DialogBaseUnits units;
  units.x = (width + 26) / 52;
  units.y = fontHeight > 0 ? fontHeight : height;
  if (units.x <= 0) units.x = 6;
  if (units.y <= 0) units.y = 13;
  return units;
}

// ---------------------------------------------------------------------------------------------
// Panel

struct Panel::Impl {
  Panel* owner = nullptr;
  GtkWidget* fixed = nullptr;
  GtkCssProvider* css = nullptr;
  std::map<int, GtkWidget*> controls;
  std::map<int, GtkWidget*> noneOfGroup;  // radio id -> the hidden radio that unchecks its group
  std::map<int, GdkPixbuf*> pictures;
  int quiet = 0;  // > 0 while the setters change controls: no commands

  struct Quiet {
    explicit Quiet(Impl& i) : impl(i) { ++impl.quiet; }
    ~Quiet() { --impl.quiet; }
    Impl& impl;
  };

  void Send(int id) {
    if (quiet == 0) owner->Command(id);
  }

  static void OnClicked(GtkButton* b, gpointer self) { static_cast<Impl*>(self)->Send(IdOf(GTK_WIDGET(b))); }
  static void OnToggled(GtkToggleButton* b, gpointer self) {
    // A radio reports the click that checks it, not the uncheck of the one it replaces.
    if (GTK_IS_RADIO_BUTTON(b) && !gtk_toggle_button_get_active(b)) return;
    static_cast<Impl*>(self)->Send(IdOf(GTK_WIDGET(b)));
  }
  static void OnListChanged(GtkComboBox* c, gpointer self) { static_cast<Impl*>(self)->Send(IdOf(GTK_WIDGET(c))); }
  static gboolean OnDrawPicture(GtkWidget* w, cairo_t* cr, gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    const int width = gtk_widget_get_allocated_width(w);
    const int height = gtk_widget_get_allocated_height(w);
    auto it = impl->pictures.find(IdOf(w));
    if (it != impl->pictures.end() && it->second != nullptr) {
      const int pw = gdk_pixbuf_get_width(it->second), ph = gdk_pixbuf_get_height(it->second);
      cairo_save(cr);
      cairo_scale(cr, static_cast<double>(width) / pw, static_cast<double>(height) / ph);
      gdk_cairo_set_source_pixbuf(cr, it->second, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_restore(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, width - 1, height - 1);
    cairo_stroke(cr);
    return FALSE;
  }
};

Panel::Panel(const DialogDesc& desc) : desc_(desc), impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  impl.owner = this;
  const DialogBaseUnits units = BaseUnitsOf(desc.font);
  impl.fixed = gtk_fixed_new();
  g_object_ref_sink(impl.fixed);
  const std::string name = "pellory-panel-" + std::to_string(++g_panelSerial);
  gtk_widget_set_name(impl.fixed, name.c_str());
  gtk_widget_set_size_request(impl.fixed, units.ToPixelsX(desc.width), units.ToPixelsY(desc.height));

  // The template's font for the panel and everything in it, then the compact rules, each
  // scoped to this panel.
  char* face = g_strescape(FaceFor(desc.font.face).c_str(), nullptr);
  std::string css = "#" + name + ", #" + name + " * { font-family: \"" + face + "\", sans-serif; font-size: " +
                    std::to_string(desc.font.points) + "pt; }\n";
  g_free(face);
  std::string rule;
  for (char c : std::string(kCompactCss)) {
    rule += c;
    if (c == '\n') {
      css += "#" + name + " " + rule;
      rule.clear();
    }
  }
  impl.css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(impl.css, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(impl.css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

  // Group boxes are drawn first, so that the controls they hold lie over them.
  for (int pass = 0; pass < 2; ++pass) {
    GSList* group = nullptr;
    GtkWidget* none = nullptr;
    bool previousWasRadio = false;
    for (const ControlDesc& c : desc.controls) {
      const bool isGroupBox = c.kind == ControlKind::GroupBox;
      if ((pass == 0) != isGroupBox) {
        if (pass == 1) previousWasRadio = false;
        continue;
      }
      GtkWidget* w = nullptr;
      switch (c.kind) {
        case ControlKind::RadioButton:
          if (c.startsGroup || !previousWasRadio || none == nullptr) {
            // Radios of a group may all be unchecked: a hidden member takes the check then.
            none = gtk_radio_button_new(nullptr);
            gtk_widget_set_no_show_all(none, TRUE);
            gtk_fixed_put(GTK_FIXED(impl.fixed), none, 0, 0);
            group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(none));
          }
          w = gtk_radio_button_new_with_label(group, c.text.c_str());
          group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(w));
          impl.noneOfGroup[c.id] = none;
          g_signal_connect(w, "toggled", G_CALLBACK(Impl::OnToggled), &impl);
          break;
        case ControlKind::CheckBox:
          w = gtk_check_button_new_with_label(c.text.c_str());
          g_signal_connect(w, "toggled", G_CALLBACK(Impl::OnToggled), &impl);
          break;
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
          w = gtk_button_new_with_label(c.text.c_str());
          if (c.kind == ControlKind::DefaultPushButton) gtk_widget_set_can_default(w, TRUE);
          g_signal_connect(w, "clicked", G_CALLBACK(Impl::OnClicked), &impl);
          break;
        case ControlKind::GroupBox:
          w = gtk_frame_new(c.text.c_str());
          break;
        case ControlKind::DropDownList:
          w = gtk_combo_box_text_new();
          g_signal_connect(w, "changed", G_CALLBACK(Impl::OnListChanged), &impl);
          break;
        case ControlKind::RightLabel:
          w = gtk_label_new(c.text.c_str());
          gtk_label_set_xalign(GTK_LABEL(w), 1.0f);
          gtk_label_set_yalign(GTK_LABEL(w), 0.5f);
          break;
        case ControlKind::Picture:
          w = gtk_drawing_area_new();
          g_signal_connect(w, "draw", G_CALLBACK(Impl::OnDrawPicture), &impl);
          break;
      }
      previousWasRadio = c.kind == ControlKind::RadioButton;
      g_object_set_data(G_OBJECT(w), "pellory-id", GINT_TO_POINTER(c.id));
      // A drop-down list's height in a template includes its open list: the closed box takes
      // its own height.
      const int height = c.kind == ControlKind::DropDownList ? -1 : units.ToPixelsY(c.rect.height);
      gtk_widget_set_size_request(w, units.ToPixelsX(c.rect.width), height);
      gtk_fixed_put(GTK_FIXED(impl.fixed), w, units.ToPixelsX(c.rect.x), units.ToPixelsY(c.rect.y));
      if (c.id != -1) impl.controls[c.id] = w;
    }
  }
}

Panel::~Panel() {
  for (auto& [id, pixbuf] : impl_->pictures) {
    if (pixbuf) g_object_unref(pixbuf);
  }
  gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(impl_->css));
  g_object_unref(impl_->css);
  gtk_widget_destroy(impl_->fixed);
  g_object_unref(impl_->fixed);
}

void Panel::Command(int id) {
  if (onCommand_) onCommand_(id);
}

GtkWidget* Panel::Native() const { return impl_->fixed; }

GtkWidget* Panel::Native(int id) const {
  auto it = impl_->controls.find(id);
  return it == impl_->controls.end() ? nullptr : it->second;
}

void Panel::CheckRadio(int first, int last, int id) {
  Impl::Quiet quiet(*impl_);
  for (int i = first; i <= last; ++i) {
    GtkWidget* w = Native(i);
    if (w == nullptr || !GTK_IS_RADIO_BUTTON(w)) continue;
    if (i == id) {
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), TRUE);
    } else if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w))) {
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(impl_->noneOfGroup[i]), TRUE);
    }
  }
}

bool Panel::IsChecked(int id) const {
  GtkWidget* w = Native(id);
  return w != nullptr && GTK_IS_TOGGLE_BUTTON(w) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w));
}

void Panel::SetChecked(int id, bool checked) {
  GtkWidget* w = Native(id);
  if (w == nullptr || !GTK_IS_TOGGLE_BUTTON(w)) return;
  Impl::Quiet quiet(*impl_);
  if (!checked && GTK_IS_RADIO_BUTTON(w)) {
    if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w))) {
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(impl_->noneOfGroup[id]), TRUE);
    }
    return;
  }
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), checked ? TRUE : FALSE);
}

void Panel::SetText(int id, const std::string& text) {
  GtkWidget* w = Native(id);
  if (w == nullptr) return;
  if (GTK_IS_BUTTON(w)) {
    gtk_button_set_label(GTK_BUTTON(w), text.c_str());
  } else if (GTK_IS_LABEL(w)) {
    gtk_label_set_text(GTK_LABEL(w), text.c_str());
  } else if (GTK_IS_FRAME(w)) {
    gtk_frame_set_label(GTK_FRAME(w), text.c_str());
  }
}

std::string Panel::Text(int id) const {
  GtkWidget* w = Native(id);
  const char* text = nullptr;
  if (w == nullptr) return {};
  if (GTK_IS_BUTTON(w)) {
    text = gtk_button_get_label(GTK_BUTTON(w));
  } else if (GTK_IS_LABEL(w)) {
    text = gtk_label_get_text(GTK_LABEL(w));
  } else if (GTK_IS_FRAME(w)) {
    text = gtk_frame_get_label(GTK_FRAME(w));
  }
  return text ? text : "";
}

void Panel::Focus(int id) {
  if (GtkWidget* w = Native(id)) gtk_widget_grab_focus(w);
}

int Panel::FocusedId() const {
  GtkWidget* top = gtk_widget_get_toplevel(impl_->fixed);
  if (!GTK_IS_WINDOW(top)) return -1;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
  for (const auto& [id, w] : impl_->controls) {
    if (w == focus) return id;
  }
  return -1;
}

void Panel::ListInsert(int id, int index, const std::string& text) {
  GtkWidget* w = Native(id);
  if (w == nullptr || !GTK_IS_COMBO_BOX_TEXT(w)) return;
  Impl::Quiet quiet(*impl_);
  gtk_combo_box_text_insert_text(GTK_COMBO_BOX_TEXT(w), index, text.c_str());
}

void Panel::ListClear(int id) {
  GtkWidget* w = Native(id);
  if (w == nullptr || !GTK_IS_COMBO_BOX_TEXT(w)) return;
  Impl::Quiet quiet(*impl_);
  gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(w));
}

int Panel::ListCount(int id) const {
  GtkWidget* w = Native(id);
  if (w == nullptr || !GTK_IS_COMBO_BOX(w)) return 0;
  return gtk_tree_model_iter_n_children(gtk_combo_box_get_model(GTK_COMBO_BOX(w)), nullptr);
}

std::string Panel::ListText(int id, int index) const {
  GtkWidget* w = Native(id);
  if (w == nullptr || !GTK_IS_COMBO_BOX(w)) return {};
  GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(w));
  GtkTreeIter iter;
  if (!gtk_tree_model_iter_nth_child(model, &iter, nullptr, index)) return {};
  gchar* text = nullptr;
  gtk_tree_model_get(model, &iter, 0, &text, -1);
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

void Panel::ListSelect(int id, int index) {
  GtkWidget* w = Native(id);
  if (w == nullptr || !GTK_IS_COMBO_BOX(w)) return;
  Impl::Quiet quiet(*impl_);
  gtk_combo_box_set_active(GTK_COMBO_BOX(w), index);
}

int Panel::ListSelection(int id) const {
  GtkWidget* w = Native(id);
  if (w == nullptr || !GTK_IS_COMBO_BOX(w)) return -1;
  return gtk_combo_box_get_active(GTK_COMBO_BOX(w));
}

bool Panel::SetPicture(int id, const std::string& path) {
  GtkWidget* w = Native(id);
  if (w == nullptr) return false;
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &error);
  if (pixbuf == nullptr) {
    os::DebugOutputF("failed:picture(%s): %s\n", path.c_str(), error ? error->message : "unreadable");
    if (error) g_error_free(error);
    return false;
  }
  GdkPixbuf*& slot = impl_->pictures[id];
  if (slot) g_object_unref(slot);
  slot = pixbuf;
  gtk_widget_queue_draw(w);
  return true;
}

// ---------------------------------------------------------------------------------------------
// ModalDialog

struct ModalDialog::Impl {
  GtkWidget* window = nullptr;
  GMainLoop* loop = nullptr;

  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<ModalDialog*>(self)->GetPanel().Command(2);
    return TRUE;
  }
};

ModalDialog::ModalDialog(const DialogDesc& desc) : impl_(std::make_unique<Impl>()) {
  panel_ = std::make_unique<Panel>(desc);
  impl_->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  g_object_ref_sink(impl_->window);
  gtk_window_set_title(GTK_WINDOW(impl_->window), desc.caption.c_str());
  gtk_window_set_resizable(GTK_WINDOW(impl_->window), FALSE);
  gtk_window_set_position(GTK_WINDOW(impl_->window), GTK_WIN_POS_CENTER);
  gtk_window_set_type_hint(GTK_WINDOW(impl_->window), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_container_add(GTK_CONTAINER(impl_->window), panel_->Native());
  g_signal_connect(impl_->window, "delete-event", G_CALLBACK(Impl::OnDelete), this);
  for (const ControlDesc& c : desc.controls) {
    if (c.kind == ControlKind::DefaultPushButton) gtk_widget_grab_default(panel_->Native(c.id));
  }
  impl_->loop = g_main_loop_new(nullptr, FALSE);
}

ModalDialog::~ModalDialog() {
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
  g_main_loop_run(impl_->loop);
  gtk_widget_hide(impl_->window);
  Pump();
  return result_;
}

void ModalDialog::End(int result) {
  result_ = result;
  running_ = false;
  if (g_main_loop_is_running(impl_->loop)) g_main_loop_quit(impl_->loop);
}

GtkWindow* ModalDialog::Native() const { return GTK_WINDOW(impl_->window); }

// ---------------------------------------------------------------------------------------------
// PropertySheet

struct PropertySheet::Impl {
  struct PageEntry {
    DialogDesc desc;
    PageHandlers handlers;
    GtkWidget* holder = nullptr;
    std::unique_ptr<Panel> panel;
  };
  PropertySheet* owner = nullptr;
  GtkWindow* parent = nullptr;
  std::string caption;
  std::vector<PageEntry> pages;
  GtkWidget* window = nullptr;
  GtkWidget* notebook = nullptr;
  GtkWidget* ok = nullptr;
  GtkWidget* cancel = nullptr;
  GtkWidget* apply = nullptr;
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
  static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* sheet = static_cast<PropertySheet*>(self);
    const bool down = event->type == GDK_KEY_PRESS;
    if (sheet->onKey_) {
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
  gtk_widget_set_can_default(impl.ok, TRUE);
  gtk_widget_grab_default(impl.ok);

  running_ = true;
  if (created) created();
  if (startPage < 0 || startPage >= static_cast<int>(impl.pages.size())) startPage = 0;
  gtk_widget_show_all(impl.window);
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

void PropertySheet::CreatePage(int index) {
  if (index < 0 || index >= static_cast<int>(impl_->pages.size())) return;
  Impl::PageEntry& page = impl_->pages[index];
  if (page.panel) return;
  page.panel = std::make_unique<Panel>(page.desc);
  page.panel->SetCommandHandler([&page](int id) {
    if (page.handlers.command) page.handlers.command(id);
  });
  gtk_box_pack_start(GTK_BOX(page.holder), page.panel->Native(), TRUE, TRUE, 0);
  gtk_widget_show_all(page.panel->Native());
  if (page.handlers.init) page.handlers.init(*page.panel);
}

void PropertySheet::ApplyAll() {
  for (Impl::PageEntry& page : impl_->pages) {
    if (page.panel && page.handlers.apply) page.handlers.apply();
  }
  if (impl_->apply) gtk_widget_set_sensitive(impl_->apply, FALSE);
}

void PropertySheet::Close() {
  running_ = false;
  if (impl_->loop && g_main_loop_is_running(impl_->loop)) {
    g_main_loop_quit(impl_->loop);
    return;  // Run finishes the close once its loop has returned
  }
  if (impl_->window == nullptr) return;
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

void PropertySheet::PressOk() {
  if (!running_) return;
  ApplyAll();
  Close();
}

void PropertySheet::PressCancel() {
  if (running_) Close();
}

void PropertySheet::PressApply() {
  if (running_ && IsApplyEnabled()) ApplyAll();
}

GtkWindow* PropertySheet::Native() const { return impl_->window ? GTK_WINDOW(impl_->window) : nullptr; }

// ---------------------------------------------------------------------------------------------
// Message box

void ShowMessage(GtkWindow* parent, const std::string& caption, const std::string& text) {
  if (MessageHook()) {
    MessageHook()(caption, text);
    return;
  }
  GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING, GTK_BUTTONS_OK, "%s",
                                          text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
  Pump();
}

void SetMessageHookForTesting(std::function<void(const std::string&, const std::string&)> hook) {
  MessageHook() = std::move(hook);
}

}  // namespace ui
