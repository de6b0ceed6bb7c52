#include "dremal/host/qt/qt_message_box.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QSpacerItem>
#include <algorithm>

#include "dremal/framework/host.h"
#include "dremal/host/qt/qt_convert.h"

namespace dremal::qt {

namespace {

QMessageBox::StandardButton StandardButtonOf(int32_t answer) {
  switch (answer) {
    case kAnswerCancel:
      return QMessageBox::Cancel;
    case kAnswerAbort:
      return QMessageBox::Abort;
    case kAnswerRetry:
      return QMessageBox::Retry;
    case kAnswerIgnore:
      return QMessageBox::Ignore;
    case kAnswerYes:
      return QMessageBox::Yes;
    case kAnswerNo:
      return QMessageBox::No;
    default:
      return QMessageBox::Ok;
  }
}

int32_t AnswerOfButton(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Ok:
      return kAnswerOK;
    case QMessageBox::Cancel:
      return kAnswerCancel;
    case QMessageBox::Abort:
      return kAnswerAbort;
    case QMessageBox::Retry:
      return kAnswerRetry;
    case QMessageBox::Ignore:
      return kAnswerIgnore;
    case QMessageBox::Yes:
      return kAnswerYes;
    case QMessageBox::No:
      return kAnswerNo;
    default:
      // Zero means no known button; AnswerOf tests for it and goes on to its fallback.
      return 0;
  }
}

QMessageBox::Icon IconOf(int32_t style) {
  // The mask drops the button and default bits: 3 + 32 + 256 = 291, and 291 & 0x70 = 32, the
  // question icon.
  switch (style & 0x70) {
    case 16:
      return QMessageBox::Critical;
    case 32:
      return QMessageBox::Question;
    case 48:
      return QMessageBox::Warning;
    case 64:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Line breaks as the box shows them: CR LF, CR and LF each break the line once.
QString PromptText(std::u16string_view prompt) {
  QString text = ToQString(prompt);
  // The pair has to go first. If lone CRs were replaced before it, "a\r\nb" would become "a\n\nb"
  // and show an empty line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// What a title bar needs beside its title: the window's buttons and margins, in pixels.
constexpr int kTitleBarAllowance = 120;

// The box is at least as wide as its title as the window system shows it (after it the
// application's display name, as Qt adds it), in a bold title font, with the title bar's
// buttons: no window manager cuts it short.
void FitTitle(QMessageBox& box) {
  QString shown = box.windowTitle();
  const QString app = QGuiApplication::applicationDisplayName();
  if (!app.isEmpty() && !shown.endsWith(app)) shown += QString::fromUtf16(u" \u2014 ") + app;
  QFont title_font = box.font();
  title_font.setBold(true);
  const int width = QFontMetrics(title_font).horizontalAdvance(shown) + kTitleBarAllowance;
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  // The box sizes itself from its layout's least width.
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(std::u16string_view prompt, int32_t style,
                                            std::u16string_view title, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setIcon(IconOf(style));
  box->setTextFormat(Qt::PlainText);
  box->setText(PromptText(prompt));
  box->setWindowTitle(title.empty() ? QGuiApplication::applicationDisplayName() : ToQString(title));
  FitTitle(*box);
  const auto buttons = MsgBoxButtons(style);
  for (int32_t answer : buttons) box->addButton(StandardButtonOf(answer));
  box->setDefaultButton(StandardButtonOf(MsgBoxDefaultAnswer(style)));
  // Escape answers Cancel, or OK in a box with OK alone; the other boxes need a button.
  if (std::find(buttons.begin(), buttons.end(), kAnswerCancel) != buttons.end()) {
    box->setEscapeButton(QMessageBox::Cancel);
  } else if (buttons.size() == 1) {
    box->setEscapeButton(QMessageBox::Ok);
  }
  if (style & kMsgBoxStyleTopMost) box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (style & kMsgBoxStyleRtlReading) box->setLayoutDirection(Qt::RightToLeft);
  if (style & kMsgBoxStyleRight) {
    // The prompt is the box's own label (Qt names it so); its text goes against the right edge.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
      label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
  }
  return box;
}

int32_t AnswerOf(const QMessageBox& box, int32_t style) {
  if (QAbstractButton* clicked = box.clickedButton()) {
    if (const int32_t answer = AnswerOfButton(box.standardButton(clicked)); answer != 0)
      return answer;
  }
  // No usable button was clicked. Style 4 (Yes No) has no Cancel, so it gives its default: Yes, or
  // No for 4 + 256.
  const auto buttons = MsgBoxButtons(style);
  if (std::find(buttons.begin(), buttons.end(), kAnswerCancel) != buttons.end())
    return kAnswerCancel;
  return MsgBoxDefaultAnswer(style);
}

}  // namespace dremal::qt
