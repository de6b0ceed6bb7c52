// DesignSurface: the layer over a form window at design time that takes the designer's mouse and
// keys, so that the controls below it never see them. It draws the form's grid (dots every grid
// step, in twips), the handles of the selected controls (the first one filled), the rubber band
// and the outlines of a move or resize in progress.
//
//   click               selects the control under the mouse (Ctrl+click adds or removes it)
//   drag on the form    a rubber band: selects the controls it touches
//   drag a selected     moves the selection, snapped to the grid
//   drag a handle       resizes the selection, its moved edges snapped to the grid
//   arrows              move the selection one grid step (Shift+arrows: resize)
//   Delete              removes the selection
//   Tab, Shift+Tab      select the next or previous control in the form's control order
//
// Each change is one step of the designer (Designer::MoveSelection and the like).
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <array>
#include <optional>

namespace dremal::cli {

class Designer;

// The handles of a selected control, clockwise from the top left: 0 top left, 1 top, 2 top
// right, 3 right, 4 bottom right, 5 bottom, 6 bottom left, 7 left.
inline constexpr int kHandles = 8;
inline constexpr int kRightHandle = 3;
inline constexpr int kBottomHandle = 5;
// Which edges dragging handle `index` moves: left, top, right, bottom.
std::array<bool, 4> HandleEdges(int index);

class DesignSurface : public QWidget {
 public:
  DesignSurface(Designer& designer, QWidget& window);

  // The handle of the selected control's rectangle under `at` (0-7, clockwise from the top
  // left), if any.
  static std::optional<int> HandleAt(const QRect& control, QPoint at);
  // The rectangle of handle `index` of a control's rectangle (pixels).
  static QRect HandleRect(const QRect& control, int index);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;

 private:
  enum class Gesture { kNone, kBand, kMove, kResize };

  // The pixel rectangle of a control of the form.
  QRect PixelRect(float left, float top, float width, float height) const;
  void PaintGrid(class QPainter& p) const;
  // The selection's rectangles as the gesture in progress would leave them (pixels).
  QRect Moved(const QRect& r) const;

  Designer& designer_;
  Gesture gesture_ = Gesture::kNone;
  QPoint press_;
  QPoint now_;
  int handle_ = -1;
};

}  // namespace dremal::cli
