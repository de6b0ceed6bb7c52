// The designer's undo steps (QUndoCommand). A step keeps, for each control it touched, the
// control's whole saved state before and after the change: its class, its site's position and
// size, and the bag of its WriteProperties. Undoing or redoing puts that state back: the control
// reads the bag again (ReadProperties) and its site takes the position and size through MoveTo
// and SetSize; a control that did not exist on that side is unloaded, one that did not exist now
// is loaded again at its place in the control order. Restoring whole states, not single properties,
// keeps interlocked properties right whatever order they were changed in.
//
//   ControlStates before = CaptureStates(form, {u"txtQty"});
//   site.MoveTo(480, 240);
//   stack.push(new DesignStep(QStringLiteral("Move"), form, before,
//                             CaptureStates(form, {u"txtQty"}), on_applied));
#pragma once

#include <QUndoCommand>
#include <functional>
#include <string>
#include <vector>

#include "dremal/framework/property_bag.h"
#include "dremal/host/qt/qt_form.h"

namespace dremal::cli {

// One control's saved state; `cls` is nullptr when there is no control of that name.
struct ControlState {
  std::u16string name;
  const ControlClass* cls = nullptr;
  Rect rect;
  PropertyBag bag;
  size_t index = 0;  // its place in the form's control order
};
using ControlStates = std::vector<ControlState>;

// The states of the controls of these names as they are now.
ControlStates CaptureStates(qt::QtForm& form, const std::vector<std::u16string>& names);
// Puts each control back into its state: loaded, unloaded or read again and placed.
void RestoreStates(qt::QtForm& form, const ControlStates& states);
// Whether two captures hold the same states.
bool SameStates(const ControlStates& a, const ControlStates& b);

class DesignStep : public QUndoCommand {
 public:
  // The change was made already: the first redo (QUndoStack::push) does nothing. `on_applied`
  // runs after each undo and redo.
  DesignStep(const QString& text, qt::QtForm& form, ControlStates before, ControlStates after,
             std::function<void()> on_applied);

  void undo() override;
  void redo() override;

 private:
  qt::QtForm& form_;
  ControlStates before_, after_;
  std::function<void()> on_applied_;
  bool done_ = true;  // the change is in place already
};

}  // namespace dremal::cli
