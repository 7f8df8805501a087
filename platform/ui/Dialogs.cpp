/*
 * Builds dialog panels out of GTK widgets at positions given in dialog units, which are converted
 * to pixels from measurements of the dialog font. The Panel constructor creates the controls and
 * connects their signals; a user's action travels from the GTK signal through Impl::Send to
 * Panel::Command and on to the owner's handler. The setters find a control by its id and hold a
 * Quiet guard where their change would raise such a signal. Init has to succeed before a panel is
 * made, since the widgets and the style provider need a display.
 */
#include "platform/ui/Dialogs.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <map>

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

// Numbers the panels so that each has its own widget name for its style rules to refer to.
int g_panelSerial = 0;

// While this is empty, ShowMessage opens a real message box.
std::function<void(const std::string&, const std::string&)>& MessageHook() {
  static std::function<void(const std::string&, const std::string&)> hook;
  return hook;
}

// The id is stored in the pointer value itself, so nothing has to be freed. A widget without the
// data gives 0.
int IdOf(GtkWidget* w) { return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(w), "pellory-id")); }

}  // namespace

bool Init() {
  // The static makes the attempt run once: later calls repeat the first answer, even when a
  // display has become available since.
  static const bool ok = [] {
    if (gtk_init_check(nullptr, nullptr)) return true;
    std::fprintf(stderr, "The launcher needs a display: none could be opened (is DISPLAY set?).\n");
    return false;
  }();
  return ok;
}

// Handles the events that are waiting and returns without blocking for new ones.
void Pump() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// Both the measuring in BaseUnitsOf and the panel's style go through this function, so controls
// are sized for the face that is asked for when drawing.
std::string FaceFor(const std::string& templateFace) {
  // The classic dialog faces are Japanese-capable Gothic faces: a proportional Gothic face
  // keeps both the kana and the Latin texts legible; fontconfig falls back when it is missing.
  if (templateFace == "MS Shell Dlg" || templateFace == "MS UI Gothic" || templateFace.empty()) {
    return "VL PGothic";
  }
  return templateFace;
}

// The horizontal unit is the average width of the 52 Latin letters and the vertical one is the
// font's height, both in pixels. They are measured at the screen's resolution, so a larger dpi
// enlarges the whole dialog with its text.
DialogBaseUnits BaseUnitsOf(const DialogFont& font) {
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(map);
  GdkScreen* screen = gdk_screen_get_default();
  double dpi = screen ? gdk_screen_get_resolution(screen) : -1;
  // GDK answers -1 when no resolution is set; 96 is the usual default.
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
  // Ascent and descent are in Pango units, PANGO_SCALE to a pixel. They are added before rounding
  // up, so only one rounding enters the height.
  const int fontHeight =
      PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics));
  pango_font_metrics_unref(metrics);
  g_object_unref(layout);
  pango_font_description_free(desc);
  g_object_unref(context);
  DialogBaseUnits units;
  // Adding half of 52 rounds to the nearest pixel: a width of 350 gives 376 / 52 = 7.
  units.x = (width + 26) / 52;
  units.y = fontHeight > 0 ? fontHeight : height;
  // Units of zero would collapse every control to nothing, so failed measurements get fixed
  // values.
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
  // Borrowed pointers: the widgets belong to the fixed container and live as long as it does.
  std::map<int, GtkWidget*> controls;
  std::map<int, GtkWidget*> noneOfGroup;  // radio id -> the hidden radio that unchecks its group
  // Each entry holds one reference, released when SetPicture replaces it or the panel goes.
  std::map<int, GdkPixbuf*> pictures;
  int quiet = 0;  // > 0 while the setters change controls: no commands

  // GTK emits a control's signals inside the call that changes it, so a guard held for the
  // setter's scope silences them. It counts instead of setting a flag, so guards can be nested.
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
      // The picture is stretched to fill the widget, without keeping its proportions: 200 x 100 in
      // a widget of 400 x 300 is scaled by 2 across and 3 down.
      cairo_scale(cr, static_cast<double>(width) / pw, static_cast<double>(height) / ph);
      gdk_cairo_set_source_pixbuf(cr, it->second, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      // The scaling has to be undone before the frame is drawn, or its line would be stretched as
      // well.
      cairo_restore(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    // The half-pixel offset puts the one-pixel line on pixel centres; on whole coordinates it
    // would blur over two pixels. In a widget 100 wide it runs from 0.5 to 99.5.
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
  // Takes over the floating reference, so the panel's container stays valid even if the window it
  // was put in is destroyed first.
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
    // A rule is taken as complete at its newline, so every rule in kCompactCss must stay on one
    // line and end with one; text after the last newline would be dropped.
    if (c == '\n') {
      css += "#" + name + " " + rule;
      rule.clear();
    }
  }
  impl.css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(impl.css, css.c_str(), -1, nullptr);
  // The provider is attached to the screen, not to the panel, so it stays in force until the
  // destructor removes it.
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(impl.css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

  // Group boxes are drawn first, so that the controls they hold lie over them.
  for (int pass = 0; pass < 2; ++pass) {
    GSList* group = nullptr;
    GtkWidget* none = nullptr;
    bool previousWasRadio = false;
    for (const ControlDesc& c : desc.controls) {
      const bool isGroupBox = c.kind == ControlKind::GroupBox;
      // Pass 0 takes only the group boxes and pass 1 everything else, each in the order of the
      // template.
      if ((pass == 0) != isGroupBox) {
        // A group box between two radios separates them into different groups, although it was
        // created in the earlier pass.
        if (pass == 1) previousWasRadio = false;
        continue;
      }
      GtkWidget* w = nullptr;
      switch (c.kind) {
        case ControlKind::RadioButton:
          // A run of neighbouring radios forms a group: radio A, radio B, a check box and radio C
          // give the groups A, B and C alone. startsGroup splits a run further.
          if (c.startsGroup || !previousWasRadio || none == nullptr) {
            // Radios of a group may all be unchecked: a hidden member takes the check then.
            none = gtk_radio_button_new(nullptr);
            // Keeps the extra radio invisible when the panel is shown with gtk_widget_show_all.
            gtk_widget_set_no_show_all(none, TRUE);
            gtk_fixed_put(GTK_FIXED(impl.fixed), none, 0, 0);
            // GTK checks the first radio of a new group by itself. That is the hidden one here, so
            // the visible radios all start unchecked.
            group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(none));
          }
          w = gtk_radio_button_new_with_label(group, c.text.c_str());
          // Joining changes the head of GTK's group list, so it is fetched again before the next
          // radio is added.
          group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(w));
          impl.noneOfGroup[c.id] = none;
          // The handlers receive the address of Impl, which is allocated on the heap and outlives
          // the widgets.
          g_signal_connect(w, "toggled", G_CALLBACK(Impl::OnToggled), &impl);
          break;
        case ControlKind::CheckBox:
          w = gtk_check_button_new_with_label(c.text.c_str());
          g_signal_connect(w, "toggled", G_CALLBACK(Impl::OnToggled), &impl);
          break;
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
          w = gtk_button_new_with_label(c.text.c_str());
          // This only allows the button to become the default; the window that holds the panel
          // still has to choose it.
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
      // Controls with id -1 are placed and shown but cannot be reached by id. When an id occurs
      // twice, the later control is the one found.
      if (c.id != -1) impl.controls[c.id] = w;
    }
  }
}

// impl_ is a member and is freed only after this body, so signals raised while the widgets are
// destroyed still find a valid Impl. The container is destroyed first, and then the panel's own
// reference is dropped.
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
  // Without a handler the command is dropped.
  if (onCommand_) onCommand_(id);
}

GtkWidget* Panel::Native() const { return impl_->fixed; }

GtkWidget* Panel::Native(int id) const {
  auto it = impl_->controls.find(id);
  return it == impl_->controls.end() ? nullptr : it->second;
}

// Handles every id from first to last, skipping gaps and controls that are not radios. With 10
// checked, CheckRadio(10, 12, 11) first moves the check from 10 to the hidden radio and then to
// 11. An id outside the range leaves all radios in it unchecked.
void Panel::CheckRadio(int first, int last, int id) {
  Impl::Quiet quiet(*impl_);
  for (int i = first; i <= last; ++i) {
    GtkWidget* w = Native(i);
    if (w == nullptr || !GTK_IS_RADIO_BUTTON(w)) continue;
    if (i == id) {
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), TRUE);
    } else if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w))) {
      // GTK does not let the checked radio of a group simply be switched off; another member has
      // to take the check.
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
    // Only a checked radio hands its check over. Doing it for an unchecked one would clear
    // whichever other radio of the group is checked.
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
  // Check boxes and radios are buttons in GTK, so this branch covers them too. Lists and pictures
  // have no text here and are left alone.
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
  // GTK can give a null label, which must not reach the string constructor.
  return text ? text : "";
}

void Panel::Focus(int id) {
  if (GtkWidget* w = Native(id)) gtk_widget_grab_focus(w);
}

int Panel::FocusedId() const {
  GtkWidget* top = gtk_widget_get_toplevel(impl_->fixed);
  // The topmost parent is a window only once the panel has been put into one; before that nothing
  // has the focus.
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
  // GTK appends the text when the index is negative.
  gtk_combo_box_text_insert_text(GTK_COMBO_BOX_TEXT(w), index, text.c_str());
}

void Panel::ListClear(int id) {
  GtkWidget* w = Native(id);
  if (w == nullptr || !GTK_IS_COMBO_BOX_TEXT(w)) return;
  // Emptying the list also drops its selection, which GTK reports as a change.
  Impl::Quiet quiet(*impl_);
  gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(w));
}

int Panel::ListCount(int id) const {
  GtkWidget* w = Native(id);
  if (w == nullptr || !GTK_IS_COMBO_BOX(w)) return 0;
  // With a null parent GTK counts the top-level rows, which are the entries of the list.
  return gtk_tree_model_iter_n_children(gtk_combo_box_get_model(GTK_COMBO_BOX(w)), nullptr);
}

std::string Panel::ListText(int id, int index) const {
  GtkWidget* w = Native(id);
  if (w == nullptr || !GTK_IS_COMBO_BOX(w)) return {};
  GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(w));
  GtkTreeIter iter;
  // An index outside the list gives an empty string, the same as an unknown control.
  if (!gtk_tree_model_iter_nth_child(model, &iter, nullptr, index)) return {};
  gchar* text = nullptr;
  // Column 0 holds the text of a GtkComboBoxText. The model returns a copy that has to be freed
  // here.
  gtk_tree_model_get(model, &iter, 0, &text, -1);
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

void Panel::ListSelect(int id, int index) {
  GtkWidget* w = Native(id);
  if (w == nullptr || !GTK_IS_COMBO_BOX(w)) return;
  Impl::Quiet quiet(*impl_);
  // An index of -1 clears the selection; ListSelection then answers -1, as it does for an unknown
  // control.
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
  // The new picture is loaded before the old one is touched, so a failed load keeps the old one on
  // show.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &error);
  if (pixbuf == nullptr) {
    os::DebugOutputF("failed:picture(%s): %s\n", path.c_str(), error ? error->message : "unreadable");
    if (error) g_error_free(error);
    return false;
  }
  // The first picture for an id creates a null slot here, so there is nothing to release.
  GdkPixbuf*& slot = impl_->pictures[id];
  if (slot) g_object_unref(slot);
  slot = pixbuf;
  gtk_widget_queue_draw(w);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Message box

void ShowMessage(GtkWindow* parent, const std::string& caption, const std::string& text) {
  // The hook replaces the dialog altogether, so a test neither needs a display nor waits for a
  // click.
  if (MessageHook()) {
    MessageHook()(caption, text);
    return;
  }
  // The text goes in through "%s", so that a percent sign in it is not read as a format.
  GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING, GTK_BUTTONS_OK, "%s",
                                          text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
  // Runs its own event loop and returns only when the box is answered or closed.
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
  // Lets GTK finish removing the box from the screen before the caller goes on.
  Pump();
}

void SetMessageHookForTesting(std::function<void(const std::string&, const std::string&)> hook) {
  // An empty function brings the real message box back.
  MessageHook() = std::move(hook);
}

}  // namespace ui
