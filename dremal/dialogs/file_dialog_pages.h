// The four design-time property pages of FileDialogBox: ppgFILEDLG1 (files and folders: mode,
// names, filter, sizes), ppgFILEDLG2 (the file-selection flags), ppgFILEDLG3 (input and display:
// help button, title, read-only box, current folder), ppgFILEDLG4 (links and sharing). They
// are the tabs of the control's property dialog (FileDialogBox::Class().property_pages).
//
// A page loads the control's values as they are: the check boxes' click rules, which keep the
// boxes consistent while the developer clicks, only set the boxes' enabled states while a page
// loads. An apply writes, in the page's order, the properties whose box differs from the
// control, so an untouched load and apply changes nothing; when the control's interlocks end
// elsewhere than the page showed, the apply writes the differing ones again (a few rounds at
// most) and then shows the control's values.
//
//   page.SelectionChanged({&dialog_site});
//   page.FindWidget(u"chkAllowMultiselect", {})->... user clicks ...
//   page.ApplyChanges();   // AllowMultiselect, and what its interlock changes
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/property_page.h"

namespace dremal {

// What the FileDialogBox pages share: flags as check boxes, loading, writing what differs.
class FileDialogPage : public PropertyPage {
 public:
  using PropertyPage::PropertyPage;

  // The page's size in twips.
  static constexpr float kPageWidth = 9600;
  static constexpr float kPageHeight = 5100;

 protected:
  struct Flag {
    CheckBox* box;
    std::u16string_view property;
  };
  // Whether the page is loading (the click rules then only set enabled states).
  bool loading() const { return loading_; }
  // Runs `load` with loading() true.
  template <class F>
  void Loading(F&& load) {
    loading_ = true;
    try {
      load();
    } catch (...) {
      loading_ = false;
      throw;
    }
    loading_ = false;
  }
  // Each box gets 1 when its property's bit 1 is set, else 0, in the given order.
  static void LoadFlags(Object& control, std::span<const Flag> flags);
  // Writes each flag whose box differs from the control's value, in the given order, again
  // while the interlocks leave one different (kRounds at most); false when one still differs.
  static bool ApplyFlags(Object& control, std::span<const Flag> flags);
  // Sets the property to `value` unless it holds that value already (text compared as text,
  // numbers as numbers).
  static void WriteIfDifferent(Object& control, std::u16string_view property, const Variant& value);

  static constexpr int kRounds = 4;

 private:
  bool loading_ = false;
};

class ppgFILEDLG1 final : public FileDialogPage {
 public:
  explicit ppgFILEDLG1(ControlSite& site);
  static const ControlClass& Class();
  std::u16string Caption() const override;

 protected:
  void Load(Object& control) override;
  // The two numbers are converted first: a box that does not convert (empty, not a number, out
  // of range) is shown in an error box and nothing of the page is written.
  bool Apply(Object& control) override;

 private:
  WidgetArray<OptionButton>& opt_mode_;
  TextBox& txt_file_name_;
  TextBox& txt_filter_;
  TextBox& txt_filter_index_;
  TextBox& txt_init_dir_;
  TextBox& txt_default_ext_;
  TextBox& txt_max_file_size_;
};

class ppgFILEDLG2 final : public FileDialogPage {
 public:
  explicit ppgFILEDLG2(ControlSite& site);
  static const ControlClass& Class();
  std::u16string Caption() const override;

 protected:
  void Load(Object& control) override;
  bool Apply(Object& control) override;

 private:
  // The click rules of the boxes; while loading, only the enabled states.
  void AllowMultiselectRule();
  void CreatePromptRule();
  void ExplorerRule();
  void FileMustExistRule();
  void LongNamesRule();
  void NoLongNamesRule();
  void PathMustExistRule();
  // The flags in the order of load and apply.
  std::span<const Flag> Flags() const { return flags_; }

  CheckBox *explorer_ = nullptr, *no_read_only_return_ = nullptr, *no_validate_ = nullptr,
           *allow_multiselect_ = nullptr, *create_prompt_ = nullptr, *file_must_exist_ = nullptr,
           *long_names_ = nullptr, *no_long_names_ = nullptr, *overwrite_prompt_ = nullptr,
           *path_must_exist_ = nullptr;
  std::vector<Flag> flags_;
};

class ppgFILEDLG3 final : public FileDialogPage {
 public:
  explicit ppgFILEDLG3(ControlSite& site);
  static const ControlClass& Class();
  std::u16string Caption() const override;

 protected:
  void Load(Object& control) override;
  bool Apply(Object& control) override;

 private:
  CheckBox *help_button_ = nullptr, *hide_read_only_ = nullptr, *no_change_dir_ = nullptr,
           *read_only_ = nullptr;
  TextBox* dialog_title_ = nullptr;
};

class ppgFILEDLG4 final : public FileDialogPage {
 public:
  explicit ppgFILEDLG4(ControlSite& site);
  static const ControlClass& Class();
  std::u16string Caption() const override;

 protected:
  void Load(Object& control) override;
  bool Apply(Object& control) override;

 private:
  CheckBox *no_dereference_links_ = nullptr, *share_aware_ = nullptr;
};

}  // namespace dremal
