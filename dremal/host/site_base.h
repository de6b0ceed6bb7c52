// What every backend's control site shares. The site is the control's host on one form: it is
// also the host's extender object of the control (Name, Left, Top, Width, Height, Visible by
// name; every other name goes to the control), it keeps the control's position and size in
// twips, traces the control's notifications and events, hands the user's mouse on the
// control's own surface to the control, and runs the host's side of the control's lifecycle:
//
//   placed (a designer adds it):   create, InitProperties, Resize, Show
//   loaded (from saved properties): create, ReadProperties, Resize, Show
//
// with the site at its final place and size before the first step and exactly one Resize, at
// any size. A form keeps its sites in a SiteList.
//
//   SiteBase& s = form.Place(NumInputBox::Class(), u"n1", Rect{120, 120, 2400, 390});
//   s.SetSize(3000, 400);   // Resize runs again
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/host.h"
#include "dremal/framework/text.h"
#include "dremal/host/form_file.h"

namespace dremal {

class FormBase;
class HostBase;

// A position and size in twips.
struct Rect {
  float left = 0, top = 0, width = 0, height = 0;
};

// The rect when a form file can hold it: error 380 unless the position is finite and the size
// finite and not negative.
Rect CheckedRect(Rect r);

// What a load does with an Error that the control raises in its ReadProperties, Resize or Show:
// reports it as the control's own load error and goes on (a form being opened), or passes it on
// (code that places one control with saved properties).
enum class LoadErrors { kReport, kRaise };

class SiteBase : public ControlSite, public Object {
 public:
  SiteBase(FormBase& form, const ControlClass& cls, std::u16string name);
  // A backend destroys the control in its own destructor, before its widgets' parents go.
  ~SiteBase() override;

  FormBase& form() const { return form_; }
  HostBase& host() const;
  Control& control() { return *control_; }
  const ControlClass& control_class() const { return cls_; }
  // Creates the control (its constructor creates its widgets), then ControlCreated.
  void CreateControl();
  void DestroyControl() { control_.reset(); }

  // Placed as a designer places it: at `rect` (else at 0, 0 and the class's design size),
  // InitProperties, Resize, Show. An error names the control (Error::where()).
  void RunPlacement(const std::optional<Rect>& rect);
  // Created from saved properties: at `rect`, ReadProperties, Resize, Show. An Error names the
  // control, and the key of the value it refused when its ReadProperties names one ("n1.MaxLength",
  // NamedKey; Error::MemberOf gives the key back).
  // A bad rect always passes on. With LoadErrors::kReport, an Error that the control raises in
  // one of the steps is its own load error: the host reports it (HostBase::LoadFailed), the
  // control keeps what it has, and the next steps still run; with kRaise it passes on.
  void RunLoad(const Rect& rect, const PropertyBag& bag, LoadErrors errors);

  // The user's mouse on the control's own surface (X and Y in its twips): the control's
  // surface handler of that action, when it has one.
  void UserMouse(MouseAction action, int16_t button, int16_t shift, float x, float y);

  // --- extender (by name)
  const MemberTable& Members() const override;
  Object* Delegate() override { return control_.get(); }
  std::u16string ObjectName() const override { return name_; }
  std::u16string Name() const { return name_; }
  float Left() const { return left_; }
  void SetLeft(float v) { MoveTo(v, top_); }
  float Top() const { return top_; }
  void SetTop(float v) { MoveTo(left_, v); }
  void SetWidth(float v) { SetSize(v, height_); }
  void SetHeight(float v) { SetSize(width_, v); }
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void MoveTo(float left, float top);

  // --- ControlSite
  const Ambient& ambient() const override;
  const std::u16string& name() const override { return name_; }
  float Width() const override { return width_; }
  float Height() const override { return height_; }
  // Error 380 for a negative or non-finite size; once the control has had its first Resize,
  // Resize runs again when the size changes.
  void SetSize(float width, float height) override;
  void SetBackStyle(int32_t style) override { back_style_ = style; }
  int32_t back_style() const { return back_style_; }
  void ScaleToContainer(float& x, float& y) const override;
  void Refresh() override {}
  // Traced as `notify NAME PROP`.
  void PropertyChanged(std::u16string_view property) override;
  // Traced as `event NAME.EVENT(...)`, then the host's handler of the event may change the
  // by-reference arguments.
  void RaiseEvent(const EventInfo& event, std::span<Variant> args) override;
  ParentForm* Form() override;
  HostServices& services() override;
  WidgetFactory& widgets() override { return *widgets_; }

 protected:
  // The backend shows a new position, size or visibility.
  virtual void GeometryChanged() {}
  virtual void VisibilityChanged() {}
  // The control and the widgets its constructor made exist now (its surface handlers are
  // installed): the backend may set up what the control needs of it.
  virtual void ControlCreated() {}
  // The control's Resize has run (also when it raised an error that the load reported).
  virtual void Resized() {}
  // The control has had its first Resize: it has laid out its widgets in its area.
  bool resized() const { return resized_; }
  // A new font for a widget the control creates: a copy of the ambient font.
  FontPtr WidgetFont() const;

  FormBase& form_;
  const ControlClass& cls_;
  std::u16string name_;
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  int32_t back_style_ = 1;
  std::unique_ptr<Control> control_;
  // The factory of the control's widgets; the backend's site makes it.
  std::unique_ptr<WidgetFactory> widgets_;

 private:
  // Puts the site at `rect` without a Resize (the lifecycle's own Resize follows).
  void PlaceAt(const Rect& rect);
  void ResizeAndShow();
  // One step of a load; its Error goes to the host as the control's load error.
  template <class Step>
  void LoadStep(LoadErrors errors, Step step);
  bool resized_ = false;  // the control has had its first Resize
};

// The site of one backend's form and host classes, with their typed lookups. The backend
// destroys the control (DestroyControl) in its own destructor.
template <class FormT, class HostT>
class SiteOf : public SiteBase {
 public:
  SiteOf(FormT& form, const ControlClass& cls, std::u16string name)
      : SiteBase(form, cls, std::move(name)) {}
  FormT& form() const { return static_cast<FormT&>(form_); }
  HostT& host() const { return form().host(); }
};

// A form's sites in order, found by name without regard to case.
template <class Site>
class SiteList {
 public:
  // Error 380 for an empty name, one already used, or one that is not a name of a form file
  // (IsObjectName: letters, digits and _, starting with a letter).
  void CheckName(std::u16string_view name) const {
    if (name.empty()) throw Error(kErrInvalidPropertyValue, u"", u"A control needs a name");
    if (!IsObjectName(name)) {
      throw Error(kErrInvalidPropertyValue, u"",
                  u"\"" + FromUtf8(EchoInput(ToUtf8(name))) + u"\" is not a name: " +
                      FromUtf8(ObjectNameRule()));
    }
    if (Find(name) != nullptr) {
      throw Error(kErrInvalidPropertyValue, u"",
                  u"A control named " + std::u16string(name) + u" is already on the form");
    }
  }
  // Takes the site (its name checked by CheckName) and creates its control.
  Site& Add(std::unique_ptr<Site> site) {
    site->CreateControl();
    Site& s = *site;
    by_name_.emplace(s.name(), &s);
    sites_.push_back(std::move(site));
    return s;
  }
  Site* Find(std::u16string_view name) const {
    const auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
  }
  std::vector<Object*> Objects() const {
    std::vector<Object*> out;
    out.reserve(sites_.size());
    for (const auto& s : sites_) out.push_back(s.get());
    return out;
  }
  const std::vector<std::unique_ptr<Site>>& sites() const { return sites_; }
  // Removes one site and its control (without Terminate).
  void Remove(Site& site) {
    by_name_.erase(site.name());
    std::erase_if(sites_, [&site](const auto& s) { return s.get() == &site; });
  }
  // Puts a site at `index` of the order (the last place when beyond it).
  void MoveTo(Site& site, size_t index) {
    const auto it = std::find_if(sites_.begin(), sites_.end(),
                                 [&site](const auto& s) { return s.get() == &site; });
    if (it == sites_.end()) return;
    std::unique_ptr<Site> moved = std::move(*it);
    sites_.erase(it);
    index = std::min(index, sites_.size());
    sites_.insert(sites_.begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
  }
  // Ends every control (Terminate) and removes the sites.
  void Close() {
    for (auto& s : sites_) s->control().Terminate();
    Clear();
  }
  void Clear() {
    by_name_.clear();
    sites_.clear();
  }

 private:
  std::vector<std::unique_ptr<Site>> sites_;
  std::unordered_map<std::u16string, Site*, HashIgnoreCase, EqualIgnoreCase> by_name_;
};

}  // namespace dremal
