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
#include "dremal/module/classes.h"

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

const ControlClass* QtHost::FindClass(std::u16string_view name) const { return FindQtClass(name); }

QtHost::QtHost(platform::PathMapping paths) : HostOf(std::move(paths)) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    SetTwipsPerPixel(TwipsPerPixel(screen->logicalDotsPerInchX()),
                     TwipsPerPixel(screen->logicalDotsPerInchY()));
  } else {
    SetTwipsPerPixel(TwipsPerPixel(kFallbackDpi), TwipsPerPixel(kFallbackDpi));
  }
}

QtHost::~QtHost() { DestroyForms(); }

void QtHost::Guard(const std::function<void()>& handler) {
  try {
    if (handler) handler();
  } catch (const Error& e) {
    ReportError(e);
  }
}

void QtHost::ReportError(const Error& e) {
  TraceError(e);
  if (error_handler_) {
    error_handler_(e);
    return;
  }
  const QString text =
      QStringLiteral("Error %1: %2").arg(e.number()).arg(ToQString(e.description()));
  QMessageBox::critical(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(),
                        text);
}

int QtHost::ToPixelsX(float twips) const {
  return static_cast<int>(std::lround(twips / TwipsPerPixelX()));
}

int QtHost::ToPixelsY(float twips) const {
  return static_cast<int>(std::lround(twips / TwipsPerPixelY()));
}

int32_t QtHost::AnswerMsgBox(std::u16string_view prompt, int32_t style, std::u16string_view title) {
  if (msgbox_handler_) {
    return msgbox_handler_(MsgBoxRequest{std::u16string(prompt), style, std::u16string(title)});
  }
  // The window the box comes from is active again once it is answered.
  const QPointer<QWidget> from = QApplication::activeWindow();
  auto box = MakeMessageBox(prompt, style, title, from);
  box->exec();
  const int32_t answer = AnswerOf(*box, style);
  box.reset();
  if (from && from->isVisible()) from->activateWindow();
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

int32_t QtHost::MeasureText(std::u16string_view text, const FontPtr& font) {
  const QFont q = font ? ToQFont(*font) : QApplication::font();
  return QFontMetrics(q).horizontalAdvance(ToQString(text));
}

}  // namespace dremal::qt
