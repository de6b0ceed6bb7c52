/*
 * Works on one form through a borrowed pointer that ReadProperties takes from the site and
 * Terminate clears; the operations test it first, so outside that span they have no effect. Calls
 * by name arrive through the member table, where SetFormTop goes by way of SetFormTopByName.
 * MoveInScreen leaves its centring case to SetFormCenter.
 */
#include "dremal/utilities/form_handle.h"

namespace dremal {

namespace {

// MoveInScreen's lngMode when it is omitted.
constexpr int32_t kDefaultMoveMode = kMoveToOrigin;

}  // namespace

FormHandle::FormHandle(ControlSite& site) : IconControl(site, kToolboxPicture) {}

FormHandle::~FormHandle() = default;

const ControlClass& FormHandle::Class() {
  static const ControlClass c = IconControlClass<FormHandle>(u"FormHandle");
  return c;
}

const MemberTable& FormHandle::Table() {
  using T = FormHandle;
  static const MemberTable table = MemberTableBuilder<T>(u"FormHandle")
                                       .Method(u"SetFormTop", &T::SetFormTopByName, {u"Mode"})
                                       .Method(u"SetFormCenter", &T::SetFormCenter)
                                       .Method(u"MoveInScreen", &T::MoveInScreen, {u"lngMode"})
                                       .PersistenceEvents(1)
                                       .Build();
  return table;
}

int32_t FormHandle::SetFormTop(int32_t Mode) {
  if (form_ == nullptr) return 0;
  if (Mode != kFormTopMost && Mode != kFormNotTopMost) return 0;
  return site().services().SetTopMost(*form_, Mode == kFormTopMost);
}

int32_t FormHandle::SetFormTopByName(std::optional<int32_t>& Mode) {
  return Mode ? SetFormTop(*Mode) : SetFormTop();
}

void FormHandle::SetFormCenter() {
  if (form_ == nullptr) return;
  const HostServices& screen = site().services();
  // On a screen of 15360 x 11520 a form of 3000 x 2000 goes to (15360 - 3000) / 2 = 6180 and
  // (11520 - 2000) / 2 = 4760.
  const float left = (screen.ScreenWidth() - form_->Width()) / 2;
  const float top = (screen.ScreenHeight() - form_->Height()) / 2;
  form_->Move(left, top);
}

void FormHandle::MoveInScreen(std::optional<int32_t> lngMode) {
  if (form_ == nullptr) return;
  const HostServices& screen = site().services();
  const float left = form_->Left(), top = form_->Top();
  // The tests are strict: a corner at exactly 0 or exactly the screen's width counts as inside. A
  // form that merely hangs over the right or bottom edge is not moved.
  const bool outside =
      top < 0 || left < 0 || top > screen.ScreenHeight() || left > screen.ScreenWidth();
  if (!outside) return;
  switch (lngMode.value_or(kDefaultMoveMode)) {
    case kMoveToOrigin:
      form_->Move(0, 0);
      break;
    case kMoveToCenter:
      SetFormCenter();
      break;
    default:
      break;
  }
}

void FormHandle::ReadProperties(const PropertyBag&) { form_ = site().Form(); }

void FormHandle::Terminate() { form_ = nullptr; }

}  // namespace dremal
