/*
 * Runs forms as Qt windows and gives them what they need from the application: screen size,
 * clipboard, message boxes, text widths and error reports. The constructor sets the twips per
 * pixel and hooks into the application's native events, so the QApplication must exist before the
 * host and outlive it. Handler errors and load errors meet in Deliver, which picks the error
 * handler or a box. Closed library forms are released later from the event loop, through a context
 * object that the destructor drops before it destroys the forms.
 */
#include "dremal/host/qt/qt_host.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "dremal/framework/font.h"
#include "dremal/framework/text.h"
#include "dremal/host/intrinsic_controls.h"
#include "dremal/host/qt/qt_accessibility.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_message_box.h"
#include "dremal/module/classes.h"

namespace dremal::qt {

namespace {

constexpr float kTwipsPerInch = 1440;
// When the platform reports no screen: 1024 x 768 pixels at 96 pixels per inch.
constexpr int kFallbackWidth = 1024, kFallbackHeight = 768;
constexpr float kFallbackDpi = 96;

// At 96 pixels per inch a pixel is 1440 / 96 = 15 twips, at 144 it is 10. A dpi of zero or less
// counts as 96, which also avoids a division by zero.
float TwipsPerPixel(qreal dpi) {
  return dpi > 0 ? kTwipsPerInch / static_cast<float>(dpi) : kTwipsPerInch / kFallbackDpi;
}

}  // namespace

// Tells the host of X11 windows destroyed under it (no close event comes for those).
class QtHost::WindowLossFilter : public QAbstractNativeEventFilter {
 public:
  explicit WindowLossFilter(QtHost& host) : host_(host) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    constexpr uint8_t kSentByClient = 0x80;
    // The cast below holds only for xcb events; other message types have another layout.
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by a client; it is masked off so that such an event matches
    // too.
    if ((event->response_type & ~kSentByClient) == XCB_DESTROY_NOTIFY) {
      host_.WindowDestroyed(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
    }
    // False lets Qt go on to handle the event itself.
    return false;
  }

 private:
  QtHost& host_;
};

int32_t LocaleFromEnvironment() {
  constexpr int32_t kDefaultLocale = QtHost::kDefaultLocale;
  const char* v = std::getenv("DREMAL_LOCALE");
  if (v == nullptr || *v == '\0') return kDefaultLocale;
  char* end = nullptr;
  const long id = std::strtol(v, &end, 10);
  // The whole value must be a number: "1041" passes, while "1041x" stops at the x and gives the
  // default, as do "0" and "-5".
  if (*end != '\0' || id <= 0 || id > INT32_MAX) return kDefaultLocale;
  return static_cast<int32_t>(id);
}

const ControlClass* FindQtClass(std::u16string_view name) {
  // Library classes come first, so one hides an intrinsic class of the same name.
  if (const ControlClass* c = FindControlClass(name)) return c;
  return FindIntrinsicClass(name);
}

const ControlClass* QtHost::FindClass(std::u16string_view name) const { return FindQtClass(name); }

QtHost::QtHost(platform::PathMapping paths) : HostOf(std::move(paths)) {
  SetUserMode(true);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    SetTwipsPerPixel(TwipsPerPixel(screen->logicalDotsPerInchX()),
                     TwipsPerPixel(screen->logicalDotsPerInchY()));
  } else {
    SetTwipsPerPixel(TwipsPerPixel(kFallbackDpi), TwipsPerPixel(kFallbackDpi));
  }
  InstallAccessibleFactory();
  window_loss_filter_ = std::make_unique<WindowLossFilter>(*this);
  // The application does not take ownership of the filter, so the destructor has to remove it
  // before the member is freed.
  QCoreApplication::instance()->installNativeEventFilter(window_loss_filter_.get());
}

QtHost::~QtHost() {
  // The order matters: without the filter, windows destroyed below are not taken for lost ones,
  // and dropping the context cancels queued releases that still point to this host and its forms.
  QCoreApplication::instance()->removeNativeEventFilter(window_loss_filter_.get());
  release_context_.reset();
  DestroyForms();
}

void QtHost::ShowForm(FormBase& form) {
  auto& qt_form = static_cast<QtForm&>(form);
  if (!release_context_) release_context_ = std::make_unique<QObject>();
  // The window is still inside its close event: the form goes once that has returned.
  qt_form.on_close = [this, &qt_form] {
    // The timer is tied to the context object, so it does not fire once that is gone. The form may
    // have been released before it fires, for instance by an earlier queued close, so its address
    // is only compared until it is found in forms().
    QTimer::singleShot(0, release_context_.get(), [this, &qt_form] {
      for (const auto& f : forms()) {
        if (f.get() == &qt_form) {
          CloseLibraryForm(qt_form);
          return;
        }
      }
    });
  };
  qt_form.Show();
  qt_form.window().raise();
}

void QtHost::Guard(const std::function<void()>& handler) {
  try {
    // An empty handler is skipped. Exceptions other than Error pass through to the caller.
    if (handler) handler();
  } catch (const Error& e) {
    ReportError(e);
  }
}

void QtHost::ReportError(const Error& e) {
  TraceError(e);
  Deliver(e, ErrorOrigin{});
}

void QtHost::ReportLoadError(const Error& e, const ErrorOrigin& origin) { Deliver(e, origin); }

void QtHost::Deliver(const Error& e, const ErrorOrigin& origin) {
  if (error_handler_) {
    error_handler_(e, origin);
    return;
  }
  // The number is filled in before the description, so a "%1" or "%2" inside the description stays
  // as it is.
  QString text =
      e.where().empty()
          ? QStringLiteral("Error %1: %2").arg(e.number()).arg(ToQString(e.description()))
          : QString::fromUtf8(e.what());
  // A load error then reads: lists.form.json: control "few": Error 9: Subscript out of range. The
  // three arguments are filled in at once, so percent signs in them are not replaced.
  if (!origin.control.empty()) {
    text = QStringLiteral("%1: control \"%2\": %3")
               .arg(QString::fromStdString(origin.form_file), ToQString(origin.control), text);
  }
  QMessageBox::critical(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(),
                        text);
}

// An id that belongs to no form leaves lost false and changes nothing. With two forms open, losing
// one keeps the application running; hidden forms do not count as open.
void QtHost::WindowDestroyed(uintptr_t native_id) {
  bool lost = false, others_open = false;
  for (const auto& f : forms()) {
    const QWidget& window = static_cast<const QtForm&>(*f).window();
    // internalWinId is 0, or a new window's, once Qt has destroyed the window itself.
    if (window.internalWinId() == native_id) {
      lost = true;
    } else if (window.isVisible()) {
      others_open = true;
    }
  }
  if (lost && !others_open && QGuiApplication::quitOnLastWindowClosed()) QCoreApplication::quit();
}

QWidget* QtHost::WindowOf(int32_t hwnd) const {
  for (const auto& f : forms()) {
    if (f->hWnd() == hwnd) return &static_cast<QtForm&>(*f).window();
  }
  return nullptr;
}

int32_t QtHost::AnswerMsgBox(std::u16string_view prompt, int32_t style, std::u16string_view title) {
  if (msgbox_handler_) {
    return msgbox_handler_(MsgBoxRequest{std::u16string(prompt), style, std::u16string(title)});
  }
  // The window the box comes from is active again once it is answered.
  const QPointer<QWidget> from = QApplication::activeWindow();
  auto box = MakeMessageBox(prompt, style, title, from);
  // exec runs a nested event loop in which the calling window can be destroyed; the QPointer is
  // then null and the activation below is skipped.
  box->exec();
  // The answer is read from the box, so this comes before the reset.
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
  return qt::ToTwipsX(*this, screen != nullptr ? screen->geometry().width() : kFallbackWidth);
}

float QtHost::ScreenHeight() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return qt::ToTwipsY(*this, screen != nullptr ? screen->geometry().height() : kFallbackHeight);
}

// The advances start as zeros, which would pass for measured widths, so this must run before they
// are read: the first call fills them with -1, and so does each later call that finds another
// application font.
const QFontMetrics& QtHost::DefaultMetrics() {
  const QFont now = QApplication::font();
  if (!default_metrics_ || now != default_font_) {
    default_font_ = now;
    default_metrics_.emplace(now);
    default_advances_.fill(-1);
    ++default_font_version_;
  }
  return *default_metrics_;
}

int32_t QtHost::MeasureText(std::u16string_view text, const FontPtr& font) {
  if (font) return QFontMetrics(ToQFont(*font)).horizontalAdvance(ToQString(text));
  const QFontMetrics& metrics = DefaultMetrics();
  // A text of characters below the combining marks (U+0300) is the sum of its characters'
  // advances, as a list measures each of its items (no shaping, no kerning pairs); any other
  // text is shaped as a whole.
  int32_t width = 0;
  for (char16_t c : text) {
    // Drops the sum so far and measures the whole text; the check also keeps the index below
    // inside the array.
    if (c >= kSimpleAdvances) return metrics.horizontalAdvance(ToQString(text));
    int32_t& advance = default_advances_[c];
    if (advance < 0) advance = metrics.horizontalAdvance(QChar(c));
    width += advance;
  }
  return width;
}

// Looks at the font first, so a change since the last measurement already shows in the number
// returned.
uint64_t QtHost::MeasureFontVersion() {
  (void)DefaultMetrics();
  return default_font_version_;
}

}  // namespace dremal::qt
