/*
 * Builds a grid of buttons, one per control class, with the library's classes first and the
 * intrinsic ones after them. The constructor gets each picture from ToolboxPixmap, which tries the
 * class's own bitmap and then a drawing found in Drawings() by class name. A click hands the class
 * to Designer::Add. Each button carries its class name as its object name, and ButtonOf searches
 * by that.
 */
#include "tools/dremal/toolbox.h"

#include <QGridLayout>
#include <QPainter>
#include <functional>
#include <map>

#include "dremal/framework/text.h"
#include "dremal/host/intrinsic_controls.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/module/classes.h"
#include "dremal/module/toolbox_pictures.h"
#include "tools/dremal/designer.h"

namespace dremal::cli {

namespace {

constexpr int kColumns = 4;
constexpr int kIconScale = 2;  // the 16 by 15 pictures shown at twice their size

// The colours of the library's pictures.
const QColor kFace(192, 192, 192);
const QColor kOutline(0, 0, 0);
const QColor kShadow(128, 128, 128);
const QColor kMark(0, 0, 128);
const QColor kWhite(255, 255, 255);

using Drawing = std::function<void(QPainter&)>;

// The intrinsic controls' pictures, on a 16 by 15 grid.
const std::map<std::u16string, Drawing, std::less<>>& Drawings() {
  static const std::map<std::u16string, Drawing, std::less<>> drawings{
      {u"Label",
       [](QPainter& p) {  // an "A"
         p.setPen(kMark);
         p.drawLine(4, 12, 8, 2);
         p.drawLine(8, 2, 12, 12);
         p.drawLine(6, 8, 10, 8);
       }},
      {u"CommandButton",
       [](QPainter& p) {
         p.fillRect(2, 4, 12, 7, kFace);
         p.setPen(kWhite);
         p.drawLine(2, 4, 13, 4);
         p.drawLine(2, 4, 2, 10);
         p.setPen(kOutline);
         p.drawLine(2, 11, 14, 11);
         p.drawLine(14, 4, 14, 11);
       }},
      {u"TextBox",
       [](QPainter& p) {
         p.fillRect(1, 4, 14, 7, kWhite);
         p.setPen(kShadow);
         // With a one-pixel pen drawRect covers one pixel more than its width and height: 13 by 6
         // from (1, 4) outlines x 1 to 14 and y 4 to 10, the edge of the 14 by 7 fill.
         p.drawRect(1, 4, 13, 6);
         p.setPen(kMark);
         p.drawLine(3, 6, 3, 8);  // a caret after "ab"
         p.drawLine(5, 7, 8, 7);
       }},
      {u"CheckBox",
       [](QPainter& p) {
         p.fillRect(2, 3, 9, 9, kWhite);
         p.setPen(kShadow);
         p.drawRect(2, 3, 8, 8);
         p.setPen(kMark);
         p.drawLine(4, 7, 6, 9);
         p.drawLine(6, 9, 9, 5);
       }},
      {u"OptionButton",
       [](QPainter& p) {
         p.setRenderHint(QPainter::Antialiasing, false);
         p.setBrush(kWhite);
         p.setPen(kShadow);
         p.drawEllipse(3, 3, 9, 9);
         p.setBrush(kMark);
         p.setPen(kMark);
         // The dot shares the ring's centre: 3 + 9/2 and 6 + 3/2 are both 7.5.
         p.drawEllipse(6, 6, 3, 3);
       }},
      {u"ComboBox",
       [](QPainter& p) {
         p.fillRect(1, 4, 14, 7, kWhite);
         p.setPen(kShadow);
         p.drawRect(1, 4, 13, 6);
         // The drop button fills x 10 to 13 and y 5 to 9, just inside the outline at x 14 and y 4
         // and 10.
         p.fillRect(10, 5, 4, 5, kFace);
         p.setPen(kOutline);
         p.drawLine(11, 7, 13, 7);
         p.drawPoint(12, 8);
       }},
      {u"ListBox",
       [](QPainter& p) {
         p.fillRect(2, 1, 12, 13, kWhite);
         p.setPen(kShadow);
         p.drawRect(2, 1, 11, 12);
         p.fillRect(3, 5, 10, 2, kMark);
         p.setPen(kOutline);
         p.drawLine(4, 3, 10, 3);
         p.drawLine(4, 9, 9, 9);
         p.drawLine(4, 11, 10, 11);
       }},
      {u"Frame",
       [](QPainter& p) {
         p.setPen(kShadow);
         p.drawRect(1, 4, 13, 9);
         // Drawn after the border, so that it blanks the top edge from x 3 to 8 where the caption
         // mark goes.
         p.fillRect(3, 2, 6, 4, kFace);
         p.setPen(kMark);
         p.drawLine(4, 4, 7, 4);
       }},
      {u"Line",
       [](QPainter& p) {
         p.setPen(kMark);
         p.drawLine(2, 12, 13, 2);
       }},
  };
  return drawings;
}

}  // namespace

QPixmap ToolboxPixmap(const ControlClass& cls) {
  QPixmap pixmap;
  if (const auto bmp = ToolboxPicture(cls.toolbox_picture)) {
    pixmap.loadFromData(bmp->data(), static_cast<uint>(bmp->size()), "BMP");
    // A bitmap that does not decode leaves the pixmap null, and the class falls through to the
    // drawn picture.
    if (!pixmap.isNull()) return pixmap;
  }
  // A new QPixmap holds undefined pixels, so the fill must come first; it is also the whole
  // picture of a class without a drawing.
  pixmap = QPixmap(kToolboxPictureWidth, kToolboxPictureHeight);
  pixmap.fill(kFace);
  const auto& drawings = Drawings();
  if (const auto it = drawings.find(cls.name); it != drawings.end()) {
    // The painter ends with this block, before the pixmap is returned.
    QPainter p(&pixmap);
    it->second(p);
  }
  return pixmap;
}

Toolbox::Toolbox(Designer& designer, QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setSpacing(2);
  grid->setContentsMargins(2, 2, 2, 2);
  std::vector<const ControlClass*> classes;
  for (const ControlClass& c : ControlClasses()) classes.push_back(&c);
  for (const ControlClass& c : IntrinsicClasses()) classes.push_back(&c);
  for (const ControlClass* cls : classes) {
    auto* button = new QToolButton(this);
    const QPixmap picture = ToolboxPixmap(*cls);
    const QSize shown = picture.size() * kIconScale;
    // Fast transformation repeats pixels instead of blending them, so doubling keeps the edges
    // sharp.
    button->setIcon(QIcon(picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    button->setIconSize(shown);
    button->setToolTip(qt::ToQString(cls->name));
    button->setObjectName(qt::ToQString(cls->name));
    button->setAutoRaise(true);
    // The slot keeps a reference to the designer and a pointer to the class, so both must outlive
    // the clicks.
    connect(button, &QToolButton::clicked, this, [&designer, cls] { designer.Add(*cls); });
    // Taken before the push_back, so n is this button's index: the sixth button has n = 5 and goes
    // to row 1, column 1.
    const int n = static_cast<int>(buttons_.size());
    grid->addWidget(button, n / kColumns, n % kColumns);
    buttons_.push_back(button);
  }
}

QToolButton* Toolbox::ButtonOf(std::u16string_view class_name) const {
  for (QToolButton* b : buttons_) {
    // Case is ignored here, unlike in the lookup of drawings; the first match in button order
    // wins.
    if (EqualsIgnoreCase(b->objectName().toStdU16String(), class_name)) return b;
  }
  return nullptr;
}

}  // namespace dremal::cli
