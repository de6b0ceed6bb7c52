// A control for the host tests: it logs the host's lifecycle calls with the size it has at
// each ("Resize 2000x700"), keeps a text box "txtBox" on its left half, and raises its
// surface's mouse events as its own. A saved "Fail" key makes ReadProperties fail; a saved
// "Height" key makes it set its own height while loading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/control.h"
#include "dremal/framework/error.h"

namespace dremal::testing {

class ProbeControl : public Control {
 public:
  explicit ProbeControl(ControlSite& site)
      : Control(site), box_(site.widgets().CreateTextBox(u"txtBox")) {
    surface.on_mouse_down = RaiseMouse(MouseDown);
    surface.on_mouse_move = RaiseMouse(MouseMove);
    surface.on_mouse_up = RaiseMouse(MouseUp);
  }
  static const ControlClass& Class() {
    static const ControlClass c{
        .name = u"Probe",
        .design_width = 1000,
        .design_height = 500,
        .create = MakeControl<ProbeControl>,
        .members = &ProbeControl::Table,
    };
    return c;
  }
  static const MemberTable& Table() {
    using T = ProbeControl;
    static const MemberTable table = MemberTableBuilder<T>(u"Probe")
                                         .MouseEvents(&T::MouseDown, &T::MouseMove, &T::MouseUp)
                                         .Build();
    return table;
  }
  const MemberTable& Members() const override { return Table(); }

  void InitProperties() override { Log("InitProperties"); }
  void ReadProperties(const PropertyBag& bag) override {
    Log("ReadProperties");
    if (bag.Contains(u"Fail")) throw Error(kErrInvalidPropertyValue, u"", u"refused");
    if (bag.Contains(u"Height")) {
      site().SetSize(site().Width(), bag.ReadProperty(u"Height", Variant()).ToSingle());
    }
  }
  void Resize() override {
    Log("Resize");
    box_->Move(0, 0, site().Width() / 2, site().Height());
  }
  void Show() override { Log("Show"); }
  Widget* FirstWidget() override { return box_.get(); }

  NumberedEvent<1, int16_t, int16_t, float, float> MouseDown{*this};
  NumberedEvent<2, int16_t, int16_t, float, float> MouseMove{*this};
  NumberedEvent<3, int16_t, int16_t, float, float> MouseUp{*this};

  std::vector<std::string> log;

 private:
  void Log(const std::string& step) {
    log.push_back(step + " " + std::to_string(static_cast<int>(site().Width())) + "x" +
                  std::to_string(static_cast<int>(site().Height())));
  }
  std::unique_ptr<TextBox> box_;
};

}  // namespace dremal::testing
