// Toolbox: the designer's buttons for placing controls: the library's sixteen controls with their
// toolbox pictures (dremal/module/toolbox_pictures.h), then the host's intrinsic controls
// (Label, CommandButton, TextBox ...) with pictures drawn here in the same style (16 by 15
// pixels, a grey face, a dark outline and a blue mark). A click places one on the form with its
// InitProperties defaults and a fresh name (Designer::Add).
//
//   Toolbox toolbox(designer);
//   toolbox.ButtonOf(u"NumInputBox")->click();   // places NumInputBox1
#pragma once

#include <QPixmap>
#include <QToolButton>
#include <QWidget>
#include <string_view>
#include <vector>

#include "dremal/framework/class_registry.h"

namespace dremal::cli {

class Designer;

// The toolbox picture of a class: the library's own, or one drawn for an intrinsic control;
// a blank picture for a class without one.
QPixmap ToolboxPixmap(const ControlClass& cls);

class Toolbox : public QWidget {
 public:
  explicit Toolbox(Designer& designer, QWidget* parent = nullptr);

  // The button of a class; nullptr for none.
  QToolButton* ButtonOf(std::u16string_view class_name) const;
  const std::vector<QToolButton*>& buttons() const { return buttons_; }

 private:
  std::vector<QToolButton*> buttons_;
};

}  // namespace dremal::cli
