// What screen readers see of the Qt host's forms, through Qt's accessibility (AT-SPI on
// Linux): an option button is a radio button with its checked state (Qt would call a button
// that is not auto-exclusive a check box); a hidden widget of a control (MoveList's lstDummy,
// MemoBox's boxes of the other ScrollBars) is not in the tree; a control's widgets are children
// of the window, or of a group named as the control where it has a surface (a control that
// takes the mouse on its own area: the drop-downs, MultiOption); and when a form's
// window is shown its text boxes, lists and combo boxes are named from the Label placed just
// before their control in the form's control order (as Qt's buddy labels name them), else from
// the control's name, and MoveList's buttons get accessible names and tooltips saying what they
// do ("Move all to the right" for ">>"), in the host's language. A combo box (both drop-down
// styles) keeps that name, where Qt on Linux would name it after the text it shows, and the text
// it shows is its value; a drop-down combo's edit field has its combo box's name and text. A
// multi-line text box and a drop-down combo's edit field are editable unless their box is
// locked (a locked combo box is read-only).
//
//   InstallAccessibleFactory();        // once, before the first window shows (QtHost does)
//   NameForAccessibility(form);        // the form's window shows (QtForm does)
#pragma once

#include <QString>

class QWidget;

namespace dremal::qt {

class QtForm;
class QtSite;

// Installs the factory of the host's accessible interfaces; later calls do nothing.
void InstallAccessibleFactory();
// Marks a form's window (a control's surface is known by its class: SiteOfSurface; screen
// readers see it as a group named as its control).
void MarkFormWindow(QWidget& window);
// Names the form's fields and MoveList's buttons as above.
void NameForAccessibility(QtForm& form);
// Names one control's fields and buttons as the form's naming does: for a widget made after its
// window was shown.
void NameForAccessibility(QtSite& site);

}  // namespace dremal::qt
