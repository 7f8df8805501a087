#pragma once
// Dialogs built from templates: a caption, a size and a font, and controls placed by id at
// positions in dialog units, as dialog resources give them. Dialog units map to pixels the way
// the classic dialog manager maps them: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height, so a layout keeps its proportions
// with any font. GTK 3 underneath; main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

namespace ui {

// Opens the display once. False (with a line on stderr) when there is none.
bool Init();
// Handles every pending event of the toolkit.
void Pump();

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct DialogFont {
  std::string face;  // the template's face name; mapped to an installed face
  int points = 9;
};

enum class ControlKind {
  RadioButton,        // automatic radio button
  CheckBox,           // automatic check box
  PushButton,
  DefaultPushButton,  // activated by Enter when no other button has the focus
  GroupBox,
  DropDownList,       // a drop-down list combo box; its lines are indexed
  RightLabel,         // right-aligned static text
  Picture,            // a framed area that shows an image stretched over it
};

struct ControlDesc {
  int id = -1;
  ControlKind kind = ControlKind::PushButton;
  std::string text;
  Rect rect;
  bool startsGroup = false;  // a radio that starts a new group
};

struct DialogDesc {
  std::string caption;
  int width = 0, height = 0;  // dialog units
  DialogFont font;
  std::vector<ControlDesc> controls;
};

// Dialog units of a font in pixels.
struct DialogBaseUnits {
  int x = 0;  // average character width
  int y = 0;  // character height
  int ToPixelsX(int units) const { return (units * x + 2) / 4; }
  int ToPixelsY(int units) const { return (units * y + 4) / 8; }
};
DialogBaseUnits BaseUnitsOf(const DialogFont& font);
// The installed face that a template's face name maps to (Japanese-capable Gothic faces).
std::string FaceFor(const std::string& templateFace);

// The controls of one template in a fixed layout. Commands are the user's acts: a click on a
// button, a radio or a check box, a change of the list's selection. Changes made through the
// setters below send no command.
class Panel {
public:
  explicit Panel(const DialogDesc& desc);
  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  void SetCommandHandler(std::function<void(int id)> handler) { onCommand_ = std::move(handler); }
  // Sends a command as if the user had given it (the close box of a dialog sends 2).
  void Command(int id);

  // Checks id and clears the other radios of first..last (id outside the range: clears all).
  void CheckRadio(int first, int last, int id);
  bool IsChecked(int id) const;
  void SetChecked(int id, bool checked);
  void SetText(int id, const std::string& text);
  std::string Text(int id) const;
  void Focus(int id);
  int FocusedId() const;  // -1 when no control of the panel has the focus

  // Drop-down lists.
  void ListInsert(int id, int index, const std::string& text);
  void ListClear(int id);
  int ListCount(int id) const;
  std::string ListText(int id, int index) const;
  void ListSelect(int id, int index);  // -1: no line
  int ListSelection(int id) const;     // -1 when no line is selected

  // Shows an image file stretched over a picture control. False (the area stays empty) when the
  // file cannot be read.
  bool SetPicture(int id, const std::string& path);

  const DialogDesc& Desc() const { return desc_; }
  GtkWidget* Native() const;         // the panel's container
  GtkWidget* Native(int id) const;   // a control; null for an unknown id

private:
  struct Impl;
  friend struct Impl;
  DialogDesc desc_;
  std::unique_ptr<Impl> impl_;
  std::function<void(int)> onCommand_;
};

// A top-level dialog over a panel, run modally.
class ModalDialog {
public:
  explicit ModalDialog(const DialogDesc& desc);
  ~ModalDialog();
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

  Panel& GetPanel() { return *panel_; }
  // The window's small icon from an image file; false when it cannot be read.
  bool SetIcon(const std::string& path);
  // Shows the dialog centred on the screen and runs until End; returns End's result. The close
  // box acts as the command 2 (cancel).
  int Run();
  void End(int result);
  bool IsRunning() const { return running_; }
  GtkWindow* Native() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Panel> panel_;
  bool running_ = false;
  int result_ = 0;
};

// A modal sheet of pages (one tab each, titled with its template's caption) with OK, Cancel and
// Apply. A page is created (its init runs) when it is first shown; apply goes to every page
// created so far, in page order; OK applies and closes; Cancel, Esc and the close box close. When the
// sheet closes, every created page's destroy runs in page order.
class PropertySheet {
public:
  struct PageHandlers {
    std::function<void(Panel&)> init;
    std::function<void(int id)> command;
    std::function<void()> apply;
    std::function<void()> destroy;
  };
  // A key event seen by the sheet's window: set-1 scan code (0 for keys without one) and state.
  // Returns true to take the key away from the dialog (no navigation, no activation).
  using KeyHandler = std::function<bool(int scanCode, bool down)>;

  PropertySheet(const std::string& caption, GtkWindow* parent);
  ~PropertySheet();
  PropertySheet(const PropertySheet&) = delete;
  PropertySheet& operator=(const PropertySheet&) = delete;

  void AddPage(const DialogDesc& desc, PageHandlers handlers);
  void SetKeyHandler(KeyHandler handler) { onKey_ = std::move(handler); }
  // Runs the sheet: `created` runs once its window exists, before the first page is created.
  void Run(int startPage, const std::function<void()>& created);

  // Enables Apply.
  void Changed();
  bool IsApplyEnabled() const;
  void ShowPage(int index);
  int CurrentPage() const;
  Panel* Page(int index);  // null until the page was created
  // The sheet's buttons, as the user would press them.
  void PressOk();
  void PressCancel();
  void PressApply();
  bool IsRunning() const { return running_; }
  GtkWindow* Native() const;

private:
  struct Impl;
  friend struct Impl;
  void CreatePage(int index);
  void ApplyAll();
  void Close();
  std::unique_ptr<Impl> impl_;
  KeyHandler onKey_;
  bool running_ = false;
};

// A modal message box with an OK button over a parent (or none).
void ShowMessage(GtkWindow* parent, const std::string& caption, const std::string& text);
// Tests replace the message box: the hook gets caption and text and nothing is shown.
void SetMessageHookForTesting(std::function<void(const std::string&, const std::string&)> hook);

}  // namespace ui
