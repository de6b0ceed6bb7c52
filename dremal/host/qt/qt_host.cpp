#include "dremal/host/qt/qt_host.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "dremal/framework/font.h"
#include "dremal/framework/text.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_message_box.h"
#include "dremal/host/qt/qt_plain_controls.h"
#include "dremal/host/trace_format.h"
#include "dremal/module/classes.h"
#include "dremal/platform/config_folder.h"
#include "dremal/platform/settings_store.h"

namespace dremal::qt {

namespace {

constexpr float kTwipsPerInch = 1440;
// When the platform reports no screen: 1024 x 768 pixels at 96 pixels per inch.
constexpr int kFallbackWidth = 1024, kFallbackHeight = 768;
constexpr float kFallbackDpi = 96;

float TwipsPerPixel(qreal dpi) {
  return dpi > 0 ? kTwipsPerInch / static_cast<float>(dpi) : kTwipsPerInch / kFallbackDpi;
}

}  // namespace

const ControlClass* FindQtClass(std::u16string_view name) {
  if (const ControlClass* c = FindControlClass(name)) return c;
  return FindQtPlainClass(name);
}

QtHost::QtHost(platform::PathMapping paths)
    : ambient_font_(dremal::Font::Make(u"Sans Serif", 9)), paths_(std::move(paths)) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    tppx_ = TwipsPerPixel(screen->logicalDotsPerInchX());
    tppy_ = TwipsPerPixel(screen->logicalDotsPerInchY());
  } else {
    tppx_ = tppy_ = TwipsPerPixel(kFallbackDpi);
  }
}

QtHost::~QtHost() {
  for (auto& f : forms_) f->Close();
  forms_.clear();
}

void QtHost::Trace(const std::string& line) {
  if (sink_) sink_(line);
}

QtForm& QtHost::NewForm(std::u16string name, float left, float top, float width, float height) {
  forms_.push_back(
      std::make_unique<QtForm>(*this, std::move(name), next_hwnd_, Rect{left, top, width, height}));
  next_hwnd_ += 0x10;
  return *forms_.back();
}

QtForm& QtHost::OpenForm(const FormRecord& record) {
  QtForm& form = NewForm(record.name, record.left, record.top, record.width, record.height);
  form.SetCaption(record.caption);
  try {
    for (const auto& c : record.controls) {
      const ControlClass* cls = FindQtClass(c.class_name);
      if (cls == nullptr) {
        throw Error(kErrFormFile, u"",
                    u"control \"" + c.name + u"\": unknown class \"" + c.class_name + u"\"");
      }
      form.Load(*cls, c.name, Rect{c.left, c.top, c.width, c.height}, c.properties);
    }
  } catch (...) {
    DiscardForm(form);
    throw;
  }
  return form;
}

void QtHost::DiscardForm(QtForm& form) {
  form.window().hide();
  form.Close();
  std::erase_if(forms_, [&form](const auto& f) { return f.get() == &form; });
}

void QtHost::Guard(const std::function<void()>& handler) {
  try {
    if (handler) handler();
  } catch (const Error& e) {
    ReportError(e);
  }
}

void QtHost::ReportError(const Error& e) {
  if (tracing()) {
    std::string line = "error " + std::to_string(e.number()) + " " + QuoteText(e.description());
    if (!e.source().empty()) line += " source " + QuoteText(e.source());
    Trace(line);
  }
  if (error_handler_) {
    error_handler_(e);
    return;
  }
  const QString text =
      QStringLiteral("Error %1: %2").arg(e.number()).arg(ToQString(e.description()));
  QMessageBox::critical(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(),
                        text);
}

void QtHost::DeliverLostFocus(const std::function<void()>& handler) {
  constexpr int kMaxNestedLostFocus = 8;
  if (!handler || lost_focus_depth_ >= kMaxNestedLostFocus) return;
  ++lost_focus_depth_;
  Guard(handler);
  --lost_focus_depth_;
}

QWidget* QtHost::WindowOf(int32_t hwnd) const {
  for (const auto& f : forms_) {
    if (f->hWnd() == hwnd) return &f->window();
  }
  return nullptr;
}

int QtHost::ToPixelsX(float twips) const { return static_cast<int>(std::lround(twips / tppx_)); }

int QtHost::ToPixelsY(float twips) const { return static_cast<int>(std::lround(twips / tppy_)); }

int32_t QtHost::MsgBox(std::u16string_view prompt, int32_t style, std::u16string_view title,
                       std::u16string_view help_file, int32_t context) {
  int32_t answer;
  if (msgbox_handler_) {
    answer = msgbox_handler_(MsgBoxRequest{std::u16string(prompt), style, std::u16string(title)});
  } else {
    // The window the box comes from is active again once it is answered.
    const QPointer<QWidget> from = QApplication::activeWindow();
    auto box = MakeMessageBox(prompt, style, title, from);
    box->exec();
    answer = AnswerOf(*box, style);
    box.reset();
    if (from && from->isVisible()) from->activateWindow();
  }
  if (tracing()) {
    std::string line =
        "msgbox " + std::to_string(style) + " " + QuoteText(title) + " " + QuoteText(prompt);
    if (!help_file.empty()) line += " help " + QuoteText(help_file) + " " + std::to_string(context);
    line += " -> " + std::to_string(answer);
    Trace(line);
  }
  return answer;
}

std::u16string QtHost::ClipboardText() { return FromQString(QGuiApplication::clipboard()->text()); }

void QtHost::SetClipboardText(std::u16string_view text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

float QtHost::ScreenWidth() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return ToTwipsX(screen != nullptr ? screen->geometry().width() : kFallbackWidth);
}

float QtHost::ScreenHeight() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return ToTwipsY(screen != nullptr ? screen->geometry().height() : kFallbackHeight);
}

int32_t QtHost::SetTopMost(ParentForm& form, bool topmost) {
  auto* f = dynamic_cast<QtForm*>(&form);
  if (f == nullptr) return 0;
  f->SetTopMostState(topmost);
  if (tracing()) Trace("window " + ToUtf8(f->name()) + (topmost ? " topmost" : " notopmost"));
  return 1;
}

int32_t QtHost::MeasureText(std::u16string_view text, const FontPtr& font) {
  const QFont q = font ? ToQFont(*font) : QApplication::font();
  return QFontMetrics(q).horizontalAdvance(ToQString(text));
}

platform::SettingsStore& QtHost::settings() {
  if (!settings_) {
    platform::EnsureFolder(paths_.config_folder());
    settings_ =
        std::make_unique<platform::SettingsStore>(paths_.config_folder() / "settings.sqlite3");
  }
  return *settings_;
}

}  // namespace dremal::qt
