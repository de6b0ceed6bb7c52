#include "dremal/module/classes.h"

#include <vector>

#include "dremal/controls/choice/boolean_box.h"
#include "dremal/controls/choice/multi_option.h"
#include "dremal/controls/choice/single_option.h"
#include "dremal/controls/filename/file_name_box.h"
#include "dremal/controls/lists/drop_down_combo.h"
#include "dremal/controls/lists/list_box_ex.h"
#include "dremal/controls/lists/move_list.h"
#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/controls/text/memo_box.h"
#include "dremal/controls/text/shadowed_line.h"
#include "dremal/dialogs/file_dialog_box.h"
#include "dremal/dialogs/file_dialog_pages.h"
#include "dremal/dialogs/message_box.h"
#include "dremal/dialogs/message_box_page.h"
#include "dremal/framework/text.h"
#include "dremal/utilities/form_handle.h"
#include "dremal/utilities/setting_handle.h"

namespace dremal {

std::span<const ControlClass> ControlClasses() {
  static const std::vector<ControlClass> classes = {
      BooleanBox::Class(),
      DropDownCombo::Class(),
      DropDownList::Class(),
      FileNameBox::Class(),
      FileDialogBox::Class(),
      FormHandle::Class(),
      ListBoxEx::Class(),
      MemoBox::Class(),
      MultiOption::Class(),
      NumInputBox::Class(),
      SettingHandle::Class(),
      ShadowedLine::Class(),
      SingleOption::Class(),
      MessageBox::Class(),
      MoveList::Class(),
      NumInputBoxR::Class(),
  };
  return classes;
}

std::span<const ControlClass> PropertyPageClasses() {
  static const std::vector<ControlClass> classes = {
      ppgFILEDLG1::Class(),
      ppgFILEDLG2::Class(),
      ppgFILEDLG3::Class(),
      ppgFILEDLG4::Class(),
      ppgMSGBOX::Class(),
  };
  return classes;
}

const ControlClass* FindPropertyPageClass(std::u16string_view name) {
  for (const auto& c : PropertyPageClasses()) {
    if (EqualsIgnoreCase(c.name, name)) return &c;
  }
  return nullptr;
}

const ControlClass* FindControlClass(std::u16string_view name) {
  for (const auto& c : ControlClasses()) {
    if (EqualsIgnoreCase(c.name, name)) return &c;
  }
  return nullptr;
}

}  // namespace dremal
