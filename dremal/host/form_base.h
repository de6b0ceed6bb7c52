// What every backend's form shares: its name, caption, window handle, position and size,
// topmost state and their members by name (Caption, Left, Top, Width, Height, hWnd, TopMost),
// the controls on it (placing, loading, finding and closing them), its form record, and its
// default and cancel buttons (Enter and Escape). FormOf<Site> is the form of one backend's site
// class, with the typed lookups.
//
//   HeadlessForm& form = host.NewForm(u"Form1");
//   HeadlessSite& n1 = form.Place(NumInputBox::Class(), u"n1", Rect{120, 120, 2400, 390});
//   NumInputBox& box = form.Place<NumInputBox>(u"n2");   // at 0, 0 in its design size
//   auto& list = form.Place<DropDownList>(u"l1", std::nullopt,   // with design-time values
//                                         {{u"DefaultValue", Variant::Int32(0)}});
//   auto& memo = form.Place<MemoBox>("txtNotes", {120, 600, 4800, 1200});   // a UTF-8 name
//   FormRecord saved = form.Record();                     // what a form file holds
//   form.DialogKey(focused_widget, kKeyEnter, 0);          // clicks the default button
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/host.h"
#include "dremal/framework/property_bag.h"
#include "dremal/framework/text.h"
#include "dremal/framework/widgets.h"
#include "dremal/host/form_file.h"
#include "dremal/host/site_base.h"

namespace dremal {

class HostBase;

// The size of a new form when none is given (twips).
inline constexpr float kDefaultFormWidth = 6000;
inline constexpr float kDefaultFormHeight = 4500;

class FormBase : public Object, public ParentForm {
 public:
  // The caption starts as the name.
  FormBase(HostBase& host, std::u16string name, int32_t hwnd, Rect rect);
  ~FormBase() override;
  FormBase(const FormBase&) = delete;
  FormBase& operator=(const FormBase&) = delete;

  HostBase& host() const { return host_; }
  const std::u16string& name() const { return name_; }
  // The form file it was opened from, as FormRecord::file names it; empty for a form made by
  // code.
  const std::string& file() const { return file_; }
  void SetFile(std::string file) { file_ = std::move(file); }

  // --- properties (by name as well)
  const MemberTable& Members() const override;
  std::u16string ObjectName() const override { return name_; }
  std::u16string Caption() const { return caption_; }
  void SetCaption(TextArg v);
  int32_t hWnd() const override { return hwnd_; }
  float Left() const override { return CurrentRect().left; }
  void SetLeft(float v) { SetRect({v, Top(), Width(), Height()}); }
  float Top() const override { return CurrentRect().top; }
  void SetTop(float v) { SetRect({Left(), v, Width(), Height()}); }
  float Width() const override { return CurrentRect().width; }
  void SetWidth(float v) { SetRect({Left(), Top(), v, Height()}); }
  float Height() const override { return CurrentRect().height; }
  void SetHeight(float v) { SetRect({Left(), Top(), Width(), v}); }
  bool TopMost() const { return topmost_; }
  // Through the host's window placement service (traced as `window FORM topmost`).
  void SetTopMost(bool v);
  // The form stays above the other windows or not (the placement service's own change).
  void SetTopMostState(bool v);
  // A control moves the form (traced as `window FORM move L T`); the size stays.
  void Move(float left, float top) override;

  // --- controls
  // Placed as a designer places it: create, InitProperties, Resize, Show. Without a rect the
  // control takes its design size at 0, 0. Error 380 for a name that is empty, used, or not a
  // name of a form file (IsObjectName), or for a negative size; a control whose placement
  // fails is removed again and the error passes on, naming the control (Error::where()).
  SiteBase& Place(const ControlClass& cls, std::u16string name,
                  std::optional<Rect> rect = std::nullopt);
  // Created from saved properties: create, ReadProperties, Resize, Show. A bad name or rect
  // fails as Place does. With LoadErrors::kReport (a form being opened), the control's own
  // errors in those steps are reported (HostBase::LoadFailed) and the control stays; with kRaise
  // (code that places one control) the error passes on, naming the key the control refused
  // ("n1.MaxLength"), and the control is removed again.
  SiteBase& Load(const ControlClass& cls, std::u16string name, Rect rect, const PropertyBag& bag,
                 LoadErrors errors = LoadErrors::kReport);
  // Placed with design-time values given by code: Load at `rect` (else at 0, 0 in the design
  // size), then Error 438, naming the control and the key ("n1.Mdoe"), for a key of `saved`
  // that the control does not save (a misspelled one); a control that fails is removed again.
  SiteBase& PlaceWith(const ControlClass& cls, std::u16string name, std::optional<Rect> rect,
                      const PropertyBag& saved);
  // Creates the record's controls in its order, as Load does.
  void LoadControls(const FormRecord& record, const ClassLookup& lookup);
  virtual SiteBase* FindSite(std::u16string_view name) const = 0;
  // Ends one control (Terminate) and removes it with its site, as closing the form would.
  void Unload(SiteBase& site);
  // Ends every control (Terminate) and removes them.
  virtual void Close() = 0;
  // Puts a control at `index` of the control order (the last place when beyond it), as a
  // designer puts a deleted control back where it was.
  virtual void SetOrderIndex(SiteBase& site, size_t index) = 0;
  // Takes the form off the screen before the host discards it.
  virtual void Withdraw() {}
  // The form and its controls as a form file holds them (each control's WriteProperties).
  FormRecord Record();
  // The same with every key each control's WriteProperties writes, also those equal to their
  // defaults (PropertyBag::KeepDefaults), for a writer that keeps the keys of a file.
  FormRecord RecordEveryKey();

  // --- default and cancel buttons
  // The host's CommandButtons that Enter and Escape click: at most one of each per form.
  enum class ButtonRole { kDefault, kCancel };
  // Takes the role from every CommandButton control of the form but `keep`.
  void ClearRole(ButtonRole role, const CommandButton* keep);
  // A key the focused widget is done with (after its KeyDown, KeyPress and KeyUp). Enter
  // without Ctrl or Alt raises the Click of the default button, unless the focused widget uses
  // Enter itself (a multi-line text box, a command button); Escape without Ctrl or Alt raises
  // the Click of the cancel button, whatever has the focus. The focus stays where it is, so no
  // LostFocus runs; a hidden or disabled button is not clicked. Returns whether a button was.
  bool DialogKey(const Widget& focused, int16_t key_code, int16_t shift);
  // Makes the form one inside a dialog (a property page in the property dialog): Enter and
  // Escape that no button of the form takes go to the dialog (`dialog_key` with the role of the
  // dialog's button to press), and a multi-line text box leaves a plain Enter to the dialog too,
  // starting a line on Ctrl+Enter only.
  void SetDialogKeys(std::function<void(ButtonRole)> dialog_key) {
    dialog_key_ = std::move(dialog_key);
  }
  bool InDialog() const { return static_cast<bool>(dialog_key_); }

  // Runs when the form's size changed, set by code or by the user.
  std::function<void()> on_resize;

 protected:
  // The backend's site of a new control (its name checked already).
  virtual SiteBase& AddSite(const ControlClass& cls, std::u16string name) = 0;
  virtual void RemoveSite(SiteBase& site) = 0;
  virtual std::vector<SiteBase*> Sites() const = 0;
  // The position and size as the backend has them now; SetRect keeps what was set.
  virtual Rect CurrentRect() const { return rect_; }
  void SetRect(Rect r);
  // The backend shows a new rectangle, caption or topmost state.
  virtual void RectChanged() {}
  virtual void CaptionChanged() {}
  virtual void TopMostChanged() {}

  Rect rect_;

 private:
  FormRecord MakeRecord(bool every_key);
  template <class Step>
  SiteBase& AddAndRun(const ControlClass& cls, std::u16string name, const std::optional<Rect>& rect,
                      Step step);

  HostBase& host_;
  std::u16string name_;
  std::u16string caption_;
  std::string file_;
  int32_t hwnd_;
  bool topmost_ = false;
  std::function<void(ButtonRole)> dialog_key_;
};

// The form of one backend's site and host classes. The backend destroys the sites
// (DestroySites) in its own destructor, while what they need of the form is still there.
template <class Site, class Host>
class FormOf : public FormBase {
 public:
  // `host` is the backend's Host (HostOf::MakeForm); taken as its base, so that a form's own
  // source need not see the host's class.
  FormOf(HostBase& host, std::u16string name, int32_t hwnd, Rect rect)
      : FormBase(host, std::move(name), hwnd, rect) {}

  Host& host() const { return static_cast<Host&>(FormBase::host()); }

  // Placed as FormBase::Place places it. The name may be given in UTF-8, and the rect as a
  // braced list: Place(cls, "n1", {120, 120, 2400, 390}).
  Site& Place(const ControlClass& cls, std::u16string name,
              std::optional<Rect> rect = std::nullopt) {
    return static_cast<Site&>(FormBase::Place(cls, std::move(name), rect));
  }
  Site& Place(const ControlClass& cls, std::u16string name, Rect rect) {
    return Place(cls, std::move(name), std::optional<Rect>(rect));
  }
  Site& Place(const ControlClass& cls, std::string_view name,
              std::optional<Rect> rect = std::nullopt) {
    return Place(cls, FromUtf8(name), rect);
  }
  Site& Place(const ControlClass& cls, std::string_view name, Rect rect) {
    return Place(cls, FromUtf8(name), std::optional<Rect>(rect));
  }
  // The control of class C, placed, with the same choices of name and rect.
  template <class C>
  C& Place(std::u16string name, std::optional<Rect> rect = std::nullopt) {
    return static_cast<C&>(Place(C::Class(), std::move(name), rect).control());
  }
  template <class C>
  C& Place(std::u16string name, Rect rect) {
    return Place<C>(std::move(name), std::optional<Rect>(rect));
  }
  template <class C>
  C& Place(std::string_view name, std::optional<Rect> rect = std::nullopt) {
    return Place<C>(FromUtf8(name), rect);
  }
  template <class C>
  C& Place(std::string_view name, Rect rect) {
    return Place<C>(FromUtf8(name), std::optional<Rect>(rect));
  }
  // The control of class C, placed with its design-time values: loaded from `saved` as a form
  // file loads it (create, ReadProperties, Resize, Show), so that a property a control takes
  // only at design time (DefaultValue raises 382 at run time) needs no switch of UserMode. The
  // keys are the control's saved keys (those of its form-file entry): another key raises 438
  // (PlaceWith). Without a rect, at 0, 0 in its design size.
  //
  //   auto& list = form.Place<DropDownList>(u"cmbShipping", Rect{2160, 1800, 2400, 390},
  //                                         {{u"ListTexts", Variant::Text(u"Standard|Express")},
  //                                          {u"DefaultValue", Variant::Int32(0)}});
  template <class C>
  C& Place(std::u16string name, std::optional<Rect> rect, const PropertyBag& saved) {
    return static_cast<C&>(PlaceWith(C::Class(), std::move(name), rect, saved).control());
  }
  template <class C>
  C& Place(std::u16string name, std::optional<Rect> rect,
           std::initializer_list<PropertyBag::Entry> saved) {
    PropertyBag bag;
    for (const PropertyBag::Entry& e : saved) bag.Put(e.key, e.value);
    return Place<C>(std::move(name), rect, bag);
  }
  Site& Load(const ControlClass& cls, std::u16string name, Rect rect, const PropertyBag& bag,
            LoadErrors errors = LoadErrors::kReport) {
    return static_cast<Site&>(FormBase::Load(cls, std::move(name), rect, bag, errors));
  }
  Site* Find(std::u16string_view name) const { return sites_.Find(name); }
  Site* Find(std::string_view name) const { return Find(std::u16string_view(FromUtf8(name))); }
  SiteBase* FindSite(std::u16string_view name) const override { return Find(name); }
  const std::vector<std::unique_ptr<Site>>& sites() const { return sites_.sites(); }
  std::vector<Object*> Controls() override { return sites_.Objects(); }
  void Close() override { sites_.Close(); }
  void SetOrderIndex(SiteBase& site, size_t index) override {
    sites_.MoveTo(static_cast<Site&>(site), index);
  }

 protected:
  virtual std::unique_ptr<Site> NewSite(const ControlClass& cls, std::u16string name) = 0;
  SiteBase& AddSite(const ControlClass& cls, std::u16string name) override {
    sites_.CheckName(name);
    return sites_.Add(NewSite(cls, std::move(name)));
  }
  void RemoveSite(SiteBase& site) override { sites_.Remove(static_cast<Site&>(site)); }
  std::vector<SiteBase*> Sites() const override {
    std::vector<SiteBase*> out;
    for (const auto& s : sites_.sites()) out.push_back(s.get());
    return out;
  }
  void DestroySites() { sites_.Clear(); }

 private:
  SiteList<Site> sites_;
};

}  // namespace dremal
