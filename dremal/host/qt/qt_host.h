// The Qt host: the host contract over Qt 6 Widgets. A form is a top-level window, each control
// has a QWidget of its own (its surface) on it, and the controls' text boxes are QLineEdits.
// Message boxes are QMessageBoxes, the clipboard is QClipboard, the screen is the primary
// QScreen; twips convert to pixels through that screen's logical pixels per inch.
//
// The host needs a QApplication; it owns its forms, the ambient values and the trace. The
// trace, when a sink is set, has the lines of the headless host's trace (`event`, `notify`,
// `msgbox`, `focus`, `window`), so that a form can be compared in both hosts.
//
//   QApplication app(argc, argv);
//   dremal::qt::QtHost host;
//   host.SetUserMode(true);
//   QtForm& form = host.NewForm(u"frmOrder", 1200, 900, 7200, 4800);
//   auto& qty = form.Place<NumInputBox>(u"txtQuantity", {2400, 240, 2400, 390});
//   qty.SetMode(kModePlusInteger);
//   form.Show();
//   return app.exec();
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dremal/framework/error.h"
#include "dremal/framework/host.h"
#include "dremal/host/form_file.h"
#include "dremal/host/qt/qt_file_dialog.h"
#include "dremal/platform/path_mapping.h"

namespace dremal::qt {

class QtForm;

// What a message box would show; a test's handler answers it instead of the user.
struct MsgBoxRequest {
  std::u16string prompt;
  int32_t style = 0;
  std::u16string title;
};

class QtHost : public HostServices, public Ambient {
 public:
  using TraceSink = std::function<void(const std::string&)>;
  // Returns the answer code; called in place of showing a box.
  using MsgBoxHandler = std::function<int32_t(const MsgBoxRequest&)>;

  // Reads the screen's pixels per inch now; a QApplication must exist.
  explicit QtHost(platform::PathMapping paths = platform::PathMapping::FromEnvironment());
  ~QtHost() override;
  QtHost(const QtHost&) = delete;
  QtHost& operator=(const QtHost&) = delete;

  // --- trace
  void SetTraceSink(TraceSink sink) { sink_ = std::move(sink); }
  bool tracing() const { return static_cast<bool>(sink_); }
  void Trace(const std::string& line);

  // --- environment
  bool UserMode() const override { return user_mode_; }
  void SetUserMode(bool v) { user_mode_ = v; }
  int32_t LocaleID() const override { return locale_id_; }
  void SetLocaleID(int32_t v) { locale_id_ = v; }
  FontPtr Font() const override { return ambient_font_; }
  // Message boxes go to `handler` instead of the screen (nullptr: shown again).
  void SetMsgBoxHandler(MsgBoxHandler handler) { msgbox_handler_ = std::move(handler); }

  // --- forms
  QtForm& NewForm(std::u16string name, float left = 0, float top = 0, float width = 6000,
                  float height = 4500);
  // A form from a form file's record: each control is created, ReadProperties, Resize, Show, in
  // the record's order; the window is not shown yet. Classes are looked up with FindQtClass.
  // When a control fails, the form is removed again and the error passes on.
  QtForm& OpenForm(const FormRecord& record);
  // Closes the form's window, ends its controls and removes it.
  void DiscardForm(QtForm& form);
  const std::vector<std::unique_ptr<QtForm>>& forms() const { return forms_; }

  // Runs a handler on behalf of Qt's event loop: an Error it raises ends here and is reported
  // (traced as `error N "DESCRIPTION"`, then given to the error handler, or shown in a box).
  void Guard(const std::function<void()>& handler);
  void ReportError(const Error& e);
  // Errors go to `handler` instead of a box (nullptr: shown again).
  void SetErrorHandler(std::function<void(const Error&)> handler) {
    error_handler_ = std::move(handler);
  }

  // Raises a widget's LostFocus. Widgets that keep taking the focus back from each other would
  // never end: past 8 nested deliveries the focus stays where it went, as in the headless host.
  void DeliverLostFocus(const std::function<void()>& handler);
  // The window of the form with that handle; nullptr for none.
  QWidget* WindowOf(int32_t hwnd) const;

  // --- twips and pixels of the screen
  int ToPixelsX(float twips) const;
  int ToPixelsY(float twips) const;
  float ToTwipsX(int pixels) const { return static_cast<float>(pixels) * tppx_; }
  float ToTwipsY(int pixels) const { return static_cast<float>(pixels) * tppy_; }

  // --- HostServices
  int32_t MsgBox(std::u16string_view prompt, int32_t style, std::u16string_view title,
                 std::u16string_view help_file = {}, int32_t context = 0) override;
  std::u16string ClipboardText() override;
  void SetClipboardText(std::u16string_view text) override;
  float ScreenWidth() const override;
  float ScreenHeight() const override;
  float TwipsPerPixelX() const override { return tppx_; }
  float TwipsPerPixelY() const override { return tppy_; }
  int32_t SetTopMost(ParentForm& form, bool topmost) override;
  int32_t MeasureText(std::u16string_view text, const FontPtr& font) override;
  const platform::PathMapping& paths() const override { return paths_; }
  platform::SettingsStore& settings() override;
  // A QFileDialog owned by the form whose handle the record names.
  QtFileDialog& file_dialog() override { return file_dialog_; }

 private:
  TraceSink sink_;
  MsgBoxHandler msgbox_handler_;
  std::function<void(const Error&)> error_handler_;
  bool user_mode_ = false;
  int32_t locale_id_ = 1033;
  FontPtr ambient_font_;
  float tppx_ = 15, tppy_ = 15;
  platform::PathMapping paths_;
  std::unique_ptr<platform::SettingsStore> settings_;
  std::vector<std::unique_ptr<QtForm>> forms_;
  int32_t next_hwnd_ = 0x1000;
  int lost_focus_depth_ = 0;
  QtFileDialog file_dialog_{paths_, [this](int32_t hwnd) { return WindowOf(hwnd); }};
};

// The class of a name in the Qt host: a library class (FindControlClass), or the host's plain
// Label or CommandButton; nullptr when neither knows it.
const ControlClass* FindQtClass(std::u16string_view name);

}  // namespace dremal::qt
