// What every backend's control site shares: the site is also the host's extender object of
// the control (Name, Left, Top, Width, Height, Visible by name; every other name goes to the
// control), it keeps the control's position and size in twips, runs the host's side of the
// control's lifecycle, and a form keeps its sites in a SiteList.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/host.h"
#include "dremal/framework/text.h"

namespace dremal {

// A position and size in twips.
struct Rect {
  float left = 0, top = 0, width = 0, height = 0;
};

// The rect when a form file can hold it: error 380 unless the position is finite and the size
// finite and not negative.
Rect CheckedRect(Rect r);

class SiteBase : public ControlSite, public WidgetFactory, public Object {
 public:
  SiteBase(const ControlClass& cls, std::u16string name);
  // A backend destroys the control in its own destructor, before its widgets' parents go.
  ~SiteBase() override;

  Control& control() { return *control_; }
  const ControlClass& control_class() const { return cls_; }
  // Creates the control (its constructor creates its widgets).
  void CreateControl();
  void DestroyControl() { control_.reset(); }

  // Placed as a designer places it: InitProperties, Resize, Show (at the given place, else
  // at the class's design size).
  void RunPlacement(const std::optional<Rect>& rect);
  // Created from saved properties: ReadProperties, Resize, Show.
  void RunLoad(const Rect& rect, const PropertyBag& bag);

  // --- extender (by name)
  const MemberTable& Members() const override;
  Object* Delegate() override { return control_.get(); }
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
  const std::u16string& name() const override { return name_; }
  float Width() const override { return width_; }
  float Height() const override { return height_; }
  // Error 380 for a negative or non-finite size; Resize runs again when the size changes.
  void SetSize(float width, float height) override;
  void SetBackStyle(int32_t style) override { back_style_ = style; }
  int32_t back_style() const { return back_style_; }
  void ScaleToContainer(float& x, float& y) const override;

 protected:
  // The backend shows a new position, size or visibility.
  virtual void GeometryChanged() {}
  virtual void VisibilityChanged() {}

  const ControlClass& cls_;
  std::u16string name_;
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  int32_t back_style_ = 1;
  std::unique_ptr<Control> control_;
};

// A form's sites in order, found by name without regard to case.
template <class Site>
class SiteList {
 public:
  // Creates the site and its control; Error 380 for an empty name or one already used.
  template <class... A>
  Site& Add(std::u16string name, A&&... site_args) {
    if (name.empty()) throw Error(kErrInvalidPropertyValue, u"", u"A control needs a name");
    if (Find(name) != nullptr) {
      throw Error(kErrInvalidPropertyValue, u"",
                  u"A control named " + name + u" is already on the form");
    }
    auto site = std::make_unique<Site>(std::forward<A>(site_args)..., std::move(name));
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
