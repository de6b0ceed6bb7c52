/*
 * Turns mouse and key events over the form into calls on the designer, and paints the grid,
 * handles and gesture outlines. A press picks a gesture and stores its start point, moves only
 * update the current point and repaint, and the release converts the distance to twips and hands
 * the designer one change. The form itself is therefore untouched while a drag is in progress.
 * Selection and geometry are read afresh from the designer at each paint or press.
 */
#include "tools/dremal/design_surface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <vector>

#include "dremal/host/qt/qt_convert.h"
#include "tools/dremal/designer.h"

namespace dremal::cli {

namespace {

constexpr int kHandleSize = 6;         // pixels
constexpr int kMinimumGridPixels = 4;  // a finer grid is not drawn
const QColor kGridColor(0, 0, 0, 110);
const QColor kHandleColor(0, 0, 128);

// Left, top, right, bottom: whether handle 0-7 (clockwise from the top left) moves that edge.
constexpr std::array<std::array<bool, 4>, kHandles> kEdges{{
    {true, true, false, false},
    {false, true, false, false},
    {false, true, true, false},
    {false, false, true, false},
    {false, false, true, true},
    {false, false, false, true},
    {true, false, false, true},
    {true, false, false, false},
}};

}  // namespace

// An index outside 0-7 throws std::out_of_range through at(); a negative one becomes a huge size_t
// and throws as well.
std::array<bool, 4> HandleEdges(int index) { return kEdges.at(static_cast<size_t>(index)); }

DesignSurface::DesignSurface(Designer& designer, QWidget& window)
    : QWidget(&window), designer_(designer) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Covers the whole window as it is now; the designer's event filter sets the geometry again when
  // the window is resized.
  setGeometry(window.rect());
  raise();
}

// Looks up the handle's centre in three columns and three rows, then centres the square on it. For
// a control at 100,50 of 80 by 40 pixels, handle 3 takes column 2 and row 1: centre 179,69, so its
// square starts at 176,66.
QRect DesignSurface::HandleRect(const QRect& control, int index) {
  const int xs[3] = {control.left(), control.center().x(), control.right()};
  const int ys[3] = {control.top(), control.center().y(), control.bottom()};
  static constexpr int kColumn[kHandles] = {0, 1, 2, 2, 2, 1, 0, 0};
  static constexpr int kRow[kHandles] = {0, 0, 0, 1, 2, 2, 2, 1};
  const QPoint c(xs[kColumn[index]], ys[kRow[index]]);
  return QRect(c.x() - kHandleSize / 2, c.y() - kHandleSize / 2, kHandleSize, kHandleSize);
}

std::optional<int> DesignSurface::HandleAt(const QRect& control, QPoint at) {
  for (int i = 0; i < kHandles; ++i) {
    // The hit area is one pixel larger on each side than the drawn handle. On a small control the
    // handles overlap, and the lowest index wins.
    if (HandleRect(control, i).adjusted(-1, -1, 1, 1).contains(at)) return i;
  }
  return std::nullopt;
}

QRect DesignSurface::PixelRect(float left, float top, float width, float height) const {
  const HostServices& h = designer_.host();
  // A size that rounds to zero pixels becomes one, so a tiny control still has a rectangle to hit
  // and outline.
  return QRect(qt::ToPixelsX(h, left), qt::ToPixelsY(h, top), std::max(1, qt::ToPixelsX(h, width)),
               std::max(1, qt::ToPixelsY(h, height)));
}

void DesignSurface::PaintGrid(QPainter& p) const {
  const HostServices& h = designer_.host();
  const float grid = designer_.grid();
  if (qt::ToPixelsX(h, grid) < kMinimumGridPixels || qt::ToPixelsY(h, grid) < kMinimumGridPixels)
    return;
  // The surface lies above the controls, so a dot inside a control's rectangle would be painted
  // over it; these rectangles serve to skip such dots.
  std::vector<QRect> controls;
  for (const auto& s : designer_.form().sites())
    controls.push_back(PixelRect(s->Left(), s->Top(), s->Width(), s->Height()));
  p.setPen(kGridColor);
  // The loops step in twips and convert each position by itself, so pixel rounding does not build
  // up across the form.
  for (float y = 0; qt::ToPixelsY(h, y) < height(); y += grid) {
    for (float x = 0; qt::ToPixelsX(h, x) < width(); x += grid) {
      const QPoint dot(qt::ToPixelsX(h, x), qt::ToPixelsY(h, y));
      if (std::none_of(controls.begin(), controls.end(),
                       [&](const QRect& r) { return r.contains(dot); }))
        p.drawPoint(dot);
    }
  }
}

// Follows the raw pointer without snapping, which happens only on release. With a drag of 10,3 the
// right handle moves just the right edge by 10, and dragging past the opposite edge gives a
// flipped rectangle that normalized() turns round.
QRect DesignSurface::Moved(const QRect& r) const {
  const QPoint d = now_ - press_;
  if (gesture_ == Gesture::kMove) return r.translated(d);
  const auto& e = kEdges[static_cast<size_t>(handle_)];
  return QRect(QPoint(r.left() + (e[0] ? d.x() : 0), r.top() + (e[1] ? d.y() : 0)),
               QPoint(r.right() + (e[2] ? d.x() : 0), r.bottom() + (e[3] ? d.y() : 0)))
      .normalized();
}

void DesignSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintGrid(p);
  bool first = true;
  for (qt::QtSite* s : designer_.SelectedSites()) {
    const QRect r = PixelRect(s->Left(), s->Top(), s->Width(), s->Height());
    p.setPen(kHandleColor);
    p.setBrush(first ? QBrush(kHandleColor) : QBrush(Qt::white));
    // drawRect with a one-pixel pen paints one pixel beyond the given width and height, so the
    // rectangle is shrunk to keep the handle at its nominal size.
    for (int i = 0; i < kHandles; ++i) p.drawRect(HandleRect(r, i).adjusted(0, 0, -1, -1));
    if (gesture_ == Gesture::kMove || gesture_ == Gesture::kResize) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(Qt::black, 1, Qt::DashLine));
      p.drawRect(Moved(r));
    }
    first = false;
  }
  if (gesture_ == Gesture::kBand) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(QRect(press_, now_).normalized());
  }
}

void DesignSurface::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  if (e->button() != Qt::LeftButton) return;
  press_ = now_ = e->position().toPoint();
  // Taken before the selection changes below, so was_selected tells how things stood when the
  // button went down.
  const std::vector<qt::QtSite*> selected = designer_.SelectedSites();
  if (!selected.empty()) {
    const qt::QtSite* s = selected.front();
    // Only the first selected control's handles can be dragged, and they are tested before the
    // controls because they reach past its edges and may lie over a neighbour.
    if (const auto h = HandleAt(PixelRect(s->Left(), s->Top(), s->Width(), s->Height()), press_)) {
      gesture_ = Gesture::kResize;
      handle_ = *h;
      return;
    }
  }
  qt::QtSite* hit = designer_.SiteAt(designer_.ToTwips(press_));
  const bool add = e->modifiers() & Qt::ControlModifier;
  if (hit == nullptr) {
    // With Ctrl held the selection stays, so that the band can add to it on release.
    if (!add) designer_.Select({});
    gesture_ = Gesture::kBand;
  } else {
    const bool was_selected = std::find(selected.begin(), selected.end(), hit) != selected.end();
    if (add) {
      designer_.ToggleSelected(*hit);
    } else if (!was_selected) {
      designer_.Select({hit->name()});
    } else {
      // Pressing on a control of a group keeps the group selected, so that a drag moves all of it.
      designer_.MakeFirst(*hit);  // the one the property list shows; the others stay
    }
    // A Ctrl+click that has just removed the control starts no move; otherwise the drag would
    // shift the rest of the selection.
    gesture_ = designer_.IsSelected(*hit) ? Gesture::kMove : Gesture::kNone;
  }
  update();
}

void DesignSurface::mouseMoveEvent(QMouseEvent* e) {
  if (gesture_ == Gesture::kNone) return;
  now_ = e->position().toPoint();
  update();
}

void DesignSurface::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || gesture_ == Gesture::kNone) return;
  now_ = e->position().toPoint();
  const Gesture done = gesture_;
  // Cleared before the designer is called, so a repaint during the change draws no leftover
  // outline.
  gesture_ = Gesture::kNone;
  const QPointF from = designer_.ToTwips(press_), to = designer_.ToTwips(now_);
  const float dx = static_cast<float>(to.x() - from.x()),
              dy = static_cast<float>(to.y() - from.y());
  if (done == Gesture::kBand) {
    // A click without a drag gives an empty rectangle, which QRectF::intersects never matches:
    // nothing is added to the selection.
    designer_.SelectTouching(QRectF(from, to).normalized(), e->modifiers() & Qt::ControlModifier);
  } else if (now_ != press_ && done == Gesture::kMove) {
    designer_.MoveSelection(dx, dy);
  } else if (now_ != press_ && done == Gesture::kResize) {
    designer_.ResizeSelection(handle_, dx, dy);
  }
  update();
}

bool DesignSurface::event(QEvent* e) {
  // Tab walks the controls here instead of moving the focus between widgets.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      // Shift+Tab can arrive as Key_Backtab or as Tab with the Shift modifier; both go backwards.
      designer_.SelectNext(k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier));
      update();
      return true;
    }
  }
  return QWidget::event(e);
}

void DesignSurface::keyPressEvent(QKeyEvent* e) {
  const float step = designer_.grid();
  const bool resize = e->modifiers() & Qt::ShiftModifier;
  float dx = 0, dy = 0;
  switch (e->key()) {
    case Qt::Key_Left:
      dx = -step;
      break;
    case Qt::Key_Right:
      dx = step;
      break;
    case Qt::Key_Up:
      dy = -step;
      break;
    case Qt::Key_Down:
      dy = step;
      break;
    case Qt::Key_Delete:
      designer_.DeleteSelection();
      update();
      return;
    default:
      QWidget::keyPressEvent(e);
      return;
  }
  // Shift+arrows move the right or the bottom edge.
  if (resize) {
    // An arrow sets just one of dx and dy, so a nonzero dx means the right edge and otherwise the
    // bottom one moves.
    designer_.ResizeSelection(dx != 0 ? kRightHandle : kBottomHandle, dx, dy);
  } else {
    designer_.MoveSelection(dx, dy);
  }
  update();
}

}  // namespace dremal::cli
