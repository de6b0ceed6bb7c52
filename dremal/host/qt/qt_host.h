// The Qt host: the host contract over Qt 6 Widgets. A form is a top-level window, the controls'
// widgets sit on it (on a QWidget of the control's own, its surface, for a control that takes
// the mouse on its own area), and the controls' text boxes are QLineEdits.
// Message boxes are QMessageBoxes, the clipboard is QClipboard, the screen is the primary
// QScreen; twips convert to pixels through that screen's logical pixels per inch (qt::ToPixelsX
// and the others of qt_convert.h).
//
// The host needs a QApplication. What every host has (its forms, the ambient values, the
// trace, the settings store) is HostBase's; the trace, when a sink is set, has the lines of the
// headless host's trace (`event`, `notify`, `msgbox`, `focus`, `window`, `error`), so that a
// form can be compared in both hosts.
//
// A host starts in run mode (UserMode true): what an application shows runs. A form designer
// asks for design time with SetUserMode(false).
//
//   QApplication app(argc, argv);
//   dremal::qt::QtHost host;
//   QtForm& form = host.NewForm(u"frmOrder", 1200, 900, 7200, 4800);
//   auto& qty = form.Place<NumInputBox>(u"txtQuantity", Rect{2400, 240, 2400, 390});
//   qty.SetMode(kModePlusInteger);
//   form.Show();
//   return app.exec();
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dremal/framework/error.h"
#include "dremal/host/host_base.h"
#include "dremal/host/qt/qt_file_dialog.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_language.h"
#include "dremal/platform/path_mapping.h"

namespace dremal::qt {

// What a message box would show; a test's handler answers it instead of the user.
struct MsgBoxRequest {
  std::u16string prompt;
  int32_t style = 0;
  std::u16string title;
};

class QtHost : public HostOf<QtHost, QtForm> {
 public:
  // Returns the answer code; called in place of showing a box.
  using MsgBoxHandler = std::function<int32_t(const MsgBoxRequest&)>;

  // Reads the screen's pixels per inch now; a QApplication must exist. In run mode.
  explicit QtHost(platform::PathMapping paths = platform::PathMapping::FromEnvironment());
  ~QtHost() override;

  // Message boxes go to `handler` instead of the screen (nullptr: shown again).
  void SetMsgBoxHandler(MsgBoxHandler handler) { msgbox_handler_ = std::move(handler); }

  // --- forms
  // NewForm (HostOf::NewForm), also with the name as a QString.
  using HostOf<QtHost, QtForm>::NewForm;
  template <class S>
    requires std::same_as<S, QString>
  QtForm& NewForm(const S& name, float left = 0, float top = 0, float width = kDefaultFormWidth,
                  float height = kDefaultFormHeight) {
    return NewForm(name.toStdU16String(), left, top, width, height);
  }
  // OpenForm(record) makes a form from a form file's record (HostBase::OpenRecord); its window
  // is not shown yet. Classes are looked up with FindQtClass.
  const ControlClass* FindClass(std::u16string_view name) const override;

  // Runs a handler on behalf of Qt's event loop: an Error it raises ends here and is reported
  // (traced as `error N "DESCRIPTION"`, then given to the error handler, or shown in a box).
  void Guard(const std::function<void()>& handler) override;
  // The box shows "Error N: DESCRIPTION", or "WHERE: DESCRIPTION (N)" for an error that says
  // where it was raised (Error::where()).
  void ReportError(const Error& e);
  // Receives the errors the host reports, with where they arose: a control's own load error
  // (OpenForm goes on loading the form) names the form file and the control; any other error
  // has an empty origin.
  using ErrorHandler = std::function<void(const Error&, const ErrorOrigin&)>;
  // Errors go to `handler` instead of a box (nullptr: shown again). A box of a load error
  // names the form file and the control.
  void SetErrorHandler(ErrorHandler handler) { error_handler_ = std::move(handler); }
  bool has_error_handler() const { return static_cast<bool>(error_handler_); }
  const ErrorHandler& error_handler() const { return error_handler_; }

  // A form's window was destroyed by the window system without a close event (another
  // program destroyed it): when no other form's window is open, the application ends, as
  // when its last window is closed (QGuiApplication::quitOnLastWindowClosed).
  void WindowDestroyed(uintptr_t native_id);
  // The window of the form with that handle; nullptr for none.
  QWidget* WindowOf(int32_t hwnd) const;

  // --- HostServices
  std::u16string ClipboardText() override;
  void SetClipboardText(std::u16string_view text) override;
  float ScreenWidth() const override;
  float ScreenHeight() const override;
  // QFontMetrics of the font, or with no font of the application's default font
  // (QApplication::font()), whose changes MeasureFontVersion follows. In the default font, a
  // text of characters below U+0300 measures the sum of its characters' advances (kept per
  // character); any other text is shaped as a whole.
  int32_t MeasureText(std::u16string_view text, const FontPtr& font) override;
  uint64_t MeasureFontVersion() override;
  // The language of the host's own texts and of Qt's, that of the LocaleID.
  const QtLanguage& language() const { return language_; }
  // A QFileDialog owned by the form whose handle the record names.
  QtFileDialog& file_dialog() override { return file_dialog_; }

 protected:
  int32_t AnswerMsgBox(std::u16string_view prompt, int32_t style,
                       std::u16string_view title) override;
  // Shows a library form's window and makes it the active one; closing it releases the form
  // (once the window's close has run).
  void ShowForm(FormBase& form) override;
  // A control's load error (traced already) goes to the error handler, or is shown in a box.
  void ReportLoadError(const Error& e, const ErrorOrigin& origin) override;
  // A LostFocus handler's error is reported as every handler's is (Guard).
  void RunLostFocus(const std::function<void()>& handler) override { Guard(handler); }
  // Qt's texts and the host's own follow the LocaleID (QtLanguage).
  void LocaleChanged() override { language_.Use(LocaleID()); }

 private:
  class WindowLossFilter;

  // To the error handler, or in a box.
  void Deliver(const Error& e, const ErrorOrigin& origin);
  // The metrics of QApplication::font(), made again when that font has changed.
  const QFontMetrics& DefaultMetrics();

  MsgBoxHandler msgbox_handler_;
  ErrorHandler error_handler_;
  std::unique_ptr<WindowLossFilter> window_loss_filter_;
  QFont default_font_;
  std::optional<QFontMetrics> default_metrics_;
  static constexpr char16_t kSimpleAdvances = 0x300;
  std::array<int32_t, kSimpleAdvances> default_advances_{};  // -1: not measured yet
  uint64_t default_font_version_ = 0;
  // Owns the queued releases of closed library forms: they do not outlive the host.
  std::unique_ptr<QObject> release_context_;
  QtLanguage language_;
  QtFileDialog file_dialog_{paths_, [this](int32_t hwnd) { return WindowOf(hwnd); }, language_};
};

// The locale that the environment variable DREMAL_LOCALE names (1041 Japanese), for
// SetLocaleID; QtHost::kDefaultLocale when it is unset or not a positive decimal number.
int32_t LocaleFromEnvironment();

// The class of a name in the Qt host: a library class (FindControlClass), or the host's plain
// Label or CommandButton; nullptr when neither knows it.
const ControlClass* FindQtClass(std::u16string_view name);

}  // namespace dremal::qt
