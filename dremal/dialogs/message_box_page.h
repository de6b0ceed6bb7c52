// ppgMSGBOX: the design-time property page of MessageBox. It edits every setting of the box on
// one page, with a drop-down list for each of the four enumerated settings (each item carries
// the enumeration value it stands for as its item value).
//
// Load fills the widgets in the page's order; a list whose setting matches none of its items
// keeps its selection. Apply writes every setting in the page's order, except that a list with
// no selected item writes nothing for its setting; a HelpContext that does not convert to a
// number (an empty box) is shown in an error box and nothing is written.
//
//   page.SelectionChanged({&box_site});   // cmbIconType shows "注意" for IconType 48
//   page.ApplyChanges();                   // HelpContext, HelpFile, Title, Prompt, ...
#pragma once

#include <string>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/property_page.h"

namespace dremal {

class ppgMSGBOX final : public PropertyPage {
 public:
  static constexpr float kPageWidth = 9600;
  static constexpr float kPageHeight = 4800;

  explicit ppgMSGBOX(ControlSite& site);
  static const ControlClass& Class();
  std::u16string Caption() const override { return u"MessageBox"; }

 protected:
  void Load(Object& control) override;
  bool Apply(Object& control) override;

 private:
  ComboBox& cmb_button_type_;
  ComboBox& cmb_icon_type_;
  ComboBox& cmb_default_button_;
  ComboBox& cmb_modal_type_;
  CheckBox& chk_help_button_;
  CheckBox& chk_text_right_;
  CheckBox& chk_set_foreground_;
  TextBox& txt_prompt_;
  TextBox& txt_title_;
  TextBox& txt_help_file_;
  TextBox& txt_help_context_;
};

}  // namespace dremal
