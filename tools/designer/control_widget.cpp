#include "dremal/designer/control_widget.h"

#include <QEvent>
#include <QMetaMethod>
#include <QPointer>
#include <QResizeEvent>

#include "dremal/framework/font.h"
#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/text.h"
#include "dremal/host/form_file.h"
#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_widgets.h"
#include "dremal/module/classes.h"
#include "tools/designer/design_properties.h"
#include "tools/designer/qt_values.h"

namespace dremal::designer {

// The host and the form that the controls under one widget (a window, a form editor's form)
// share while any of them lives, and the errors of values refused before the controls loaded.
class FormScope {
 public:
  FormScope(QWidget& anchor, bool user_mode) : anchor_(&anchor) {
    host.SetUserMode(user_mode);
    host.SetLocaleID(qt::LocaleFromEnvironment());
    std::u16string name = qt::FromQString(anchor.objectName());
    if (name.empty()) name = kDefaultFormName;
    form = &host.NewForm(std::move(name));
  }

  // Keeps a refused value's error (named "CONTROL.PROPERTY") of `widget`, which is loaded.
  void Keep(ControlWidget& widget, Error e) { kept_.emplace_back(&widget, std::move(e)); }
  // Once no control widget under the anchor waits for its load, reports what was kept.
  void ReportKeptOnceLoaded() {
    if (kept_.empty() || !anchor_) return;
    for (const ControlWidget* w : anchor_->findChildren<ControlWidget*>()) {
      if (!w->loaded() && !w->load_failed_) return;
    }
    auto kept = std::move(kept_);
    kept_.clear();
    for (auto& [widget, e] : kept) {
      if (widget) widget->Report(e, /*kept=*/true);
    }
  }

  static constexpr std::u16string_view kDefaultFormName = u"Form1";
  qt::QtHost host;
  qt::QtForm* form = nullptr;

 private:
  QPointer<QWidget> anchor_;
  std::vector<std::pair<QPointer<ControlWidget>, Error>> kept_;
};

namespace {

constexpr char kAnchorName[] = "dremal_form_scope";
constexpr double kTwipsPerInch = 1440;

// Kept on the widget that bounds a form: the scope of the controls under it, while one lives.
class ScopeAnchor : public QObject {
 public:
  explicit ScopeAnchor(QWidget& owner) : QObject(&owner) {
    setObjectName(QString::fromLatin1(kAnchorName));
  }
  std::weak_ptr<FormScope> scope;
};

std::shared_ptr<FormScope> ScopeOf(QWidget& anchor, bool user_mode) {
  auto* found =
      anchor.findChild<QObject*>(QString::fromLatin1(kAnchorName), Qt::FindDirectChildrenOnly);
  auto* a = dynamic_cast<ScopeAnchor*>(found);
  if (a == nullptr) a = new ScopeAnchor(anchor);
  if (auto s = a->scope.lock()) return s;
  auto s = std::make_shared<FormScope>(anchor, user_mode);
  a->scope = s;
  return s;
}

// Dynamic properties that Qt keeps on a widget for itself ("_q_...").
bool IsQtOwnProperty(const QByteArray& name) { return name.startsWith("_q_"); }

// The library's number of a colour of one's own: 0x00BBGGRR.
uint32_t ColorOf(const QColor& c) {
  constexpr int kGreenShift = 8, kBlueShift = 16;
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << kGreenShift) |
         (static_cast<uint32_t>(c.blue()) << kBlueShift);
}

// The bag's entries but the one of `left_out`.
PropertyBag Without(const PropertyBag& bag, std::u16string_view left_out) {
  PropertyBag out;
  for (const PropertyBag::Entry& e : bag.entries()) {
    if (!EqualsIgnoreCase(e.key, left_out)) out.Put(e.key, e.value);
  }
  return out;
}

const ControlClass& ClassNamed(std::u16string_view name) {
  const ControlClass* c = FindControlClass(name);
  if (c == nullptr) {
    throw Error(kErrInvalidCall, u"", u"The library has no control class " + std::u16string(name));
  }
  return *c;
}

}  // namespace

ControlWidget::ControlWidget(std::u16string_view class_name, QWidget* parent)
    : QWidget(parent), cls_(ClassNamed(class_name)) {
  showing_ = true;
  for (const DesignProperty& p : DesignProperties(cls_))
    Hold(p, ToQVariant(p.first_value, p.member->type));
  showing_ = false;
  resize(sizeHint());
  connect(this, &QObject::objectNameChanged, this, [this] {
    if (loaded()) Rename();
  });
}

ControlWidget::~ControlWidget() { Unload(); }

Control& ControlWidget::control() { return site().control(); }

qt::QtSite& ControlWidget::site() {
  Load();
  return *site_;
}

qt::QtHost& ControlWidget::host() {
  if (!scope_) {
    if (design_scope_ == nullptr && find_design_scope_) design_scope_ = find_design_scope_(*this);
    QWidget* anchor = design_scope_ != nullptr ? design_scope_ : window();
    scope_ = ScopeOf(*anchor, design_scope_ == nullptr);
  }
  return scope_->host;
}

void ControlWidget::SetDesignScope(QWidget* scope) { design_scope_ = scope; }

void ControlWidget::SetDesignScopeFinder(std::function<QWidget*(QWidget&)> find) {
  find_design_scope_ = std::move(find);
}

QSize ControlWidget::sizeHint() const {
  if (site_ != nullptr) {
    return {qt::ToPixelsX(site_->host(), site_->Width()),
            qt::ToPixelsY(site_->host(), site_->Height())};
  }
  const double tppx = kTwipsPerInch / logicalDpiX(), tppy = kTwipsPerInch / logicalDpiY();
  return {qRound(cls_.design_width / tppx), qRound(cls_.design_height / tppy)};
}

QVariant ControlWidget::memberValue(const QString& name) {
  try {
    const auto [holder, info] = ResolveMember(control(), qt::FromQString(name));
    if (info == nullptr || info->kind != MemberKind::kProperty || !info->params.empty()) return {};
    return ToQVariant(GetMember(*holder, info->name), info->type);
  } catch (const Error&) {
    return {};
  }
}

bool ControlWidget::event(QEvent* e) {
  if (e->type() == QEvent::DynamicPropertyChange && !showing_) {
    TakeProperty(static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName());
  } else if (e->type() == QEvent::Polish && !loaded() && !load_failed_) {
    // The window is about to show: the control is loaded from what was set.
    try {
      Load();
    } catch (const Error& err) {
      // Reported with what was kept aside, once the other controls are loaded.
      load_failed_ = true;
      kept_.emplace_back(std::u16string(), err);
      HandOverKept(SiteName());
      scope_->ReportKeptOnceLoaded();
    }
  }
  return QWidget::event(e);
}

void ControlWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (site_ == nullptr) return;
  const qt::QtHost& h = site_->host();
  site_->SetSize(qt::ToTwipsX(h, width()), qt::ToTwipsY(h, height()));
  site_->MakeSurface().setGeometry(rect());
  // A control that keeps a size of its own (an icon) gives it to the widget.
  if (sizeHint() != size()) resize(sizeHint());
}

void ControlWidget::Load() {
  if (site_ != nullptr) return;
  qt::QtHost& h = host();
  const Rect rect{0, 0, qt::ToTwipsX(h, width()), qt::ToTwipsY(h, height())};
  site_ = &LoadSite(rect);
  load_failed_ = false;
  HandOverKept(site_->name());
  // The control's widgets sit on its surface, which sits in this widget.
  QWidget& surface = site_->MakeSurface();
  surface.setParent(this);
  surface.setGeometry(this->rect());
  surface.setVisible(site_->Visible());
  if (QWidget* first = qt::QtWidgetOf(site_->control().FirstWidget())) setFocusProxy(first);
  // Invisible at run time: the host hid the control, and the widget goes too.
  if (!site_->Visible()) setVisible(false);
  if (sizeHint() != size()) resize(sizeHint());
  ShowProperties();
  scope_->ReportKeptOnceLoaded();
}

qt::QtSite& ControlWidget::LoadSite(const Rect& rect) {
  for (;;) {
    const std::u16string name = SiteName();
    try {
      return scope_->form->Load(cls_, name, rect, saved_, LoadErrors::kRaise);
    } catch (const Error& e) {
      // Only the key the error names is left out; an error that names none leaves every key.
      const std::u16string key(e.MemberOf(name));
      if (key.empty() || !saved_.Contains(key)) throw;
      kept_.emplace_back(key, e);
      saved_ = Without(saved_, key);
    }
  }
}

QVariant ControlWidget::DesignValue(const char* name) const { return Held(name); }

void ControlWidget::SetDesignValue(const char* name, const QVariant& value) {
  declared_[name] = value;
  if (!showing_) TakeProperty(name);
}

int ControlWidget::ColorChoice(const char* name) const {
  const uint32_t color = Held(name).toUInt();
  if (!IsSystemColor(color)) return kOwnColorChoice;
  return static_cast<int>(SystemColorIndex(color));
}

void ControlWidget::SetColorChoice(const char* name, int choice) {
  const uint32_t color = Held(name).toUInt();
  if (choice == kOwnColorChoice) {
    if (IsSystemColor(color)) SetColor(name, ColorOf(ShownColor(name)));
    return;
  }
  const auto index = static_cast<uint32_t>(choice);
  if (choice < 0 || index > kSystemColorIndexMask ||
      FindSystemColorName(kSystemColorBit | index) == nullptr) {
    Refused(FromUtf8(name) + std::u16string(kSystemColorSuffix),
            Error::Standard(kErrInvalidPropertyValue));
    return;
  }
  SetColor(name, kSystemColorBit | index);
}

QColor ControlWidget::ShownColor(const char* name) const {
  return qt::ToQColor(Held(name).toUInt(), palette());
}

void ControlWidget::SetShownColor(const char* name, const QColor& color) {
  if (!color.isValid()) {
    Refused(FromUtf8(name) + std::u16string(kRgbColorSuffix),
            Error::Standard(kErrInvalidPropertyValue));
    return;
  }
  if (color.rgb() == ShownColor(name).rgb()) return;
  SetColor(name, ColorOf(color));
}

void ControlWidget::ResetColor(const char* name) {
  const DesignProperty* p = FindDesignProperty(cls_, FromUtf8(name));
  if (p != nullptr) SetColor(name, ToQVariant(p->first_value, p->member->type).toUInt());
}

void ControlWidget::SetColor(const char* name, uint32_t color) {
  if (Held(name).toUInt() == color) return;
  setProperty(name, QVariant(static_cast<uint>(color)));
  // Assigned through a companion (also as a form editor builds a form from a .ui file that
  // holds one): the editor's copy of the number follows.
  emit propertyAdjusted(QString::fromLatin1(name), Held(name));
}

void ControlWidget::ShowCompanions(const DesignProperty& p) {
  for (const std::u16string_view suffix : {kSystemColorSuffix, kRgbColorSuffix}) {
    const QString companion = qt::ToQString(p.name + std::u16string(suffix));
    emit propertyAdjusted(companion, property(companion.toLatin1().constData()));
  }
}

QVariant ControlWidget::Held(const QByteArray& name) const {
  const auto it = declared_.find(name);
  return it != declared_.end() ? it->second : property(name.constData());
}

void ControlWidget::Hold(const DesignProperty& p, const QVariant& value) {
  const QByteArray name = qt::ToQString(p.name).toLatin1();
  if (QtEnumerationOf(p) != nullptr) {
    declared_[name] = value;
  } else {
    setProperty(name.constData(), value);
  }
}

void ControlWidget::TakeProperty(const QByteArray& name) {
  const QVariant value = Held(name);
  if (!value.isValid() || IsQtOwnProperty(name)) return;
  const std::u16string key = qt::FromQString(QString::fromLatin1(name));
  const DesignProperty* p = FindDesignProperty(cls_, key);
  if (p == nullptr) {
    // One the form's design sets is a mistake there (a misspelled name); one that code sets
    // later is the application's own (a style sheet's selector), and the control has no part.
    if (site_ == nullptr) Refused(key, Error::Standard(kErrNoSuchMember));
    return;
  }
  try {
    Variant v = FromQVariant(value, p->member->type);
    if (site_ == nullptr) {
      saved_.Put(p->name, std::move(v));
      return;
    }
    // A font is assigned by reference (Set); other values by Let.
    if (p->member->type == ValueType::kFont) {
      SetMember(site_->control(), p->name, {}, v);
    } else {
      LetMember(site_->control(), p->name, {}, v);
    }
  } catch (const Error& e) {
    Refused(p->name, e);
  }
  if (site_ == nullptr) return;
  ShowProperties();
  const QVariant kept = Held(name);
  if (kept != value) emit propertyAdjusted(QString::fromLatin1(name), kept);
  if (IsColorProperty(*p)) ShowCompanions(*p);
}

void ControlWidget::ShowProperties() {
  showing_ = true;
  for (const DesignProperty& p : DesignProperties(cls_)) {
    Hold(p, ToQVariant(GetMember(site_->control(), p.name), p.member->type));
  }
  showing_ = false;
}

void ControlWidget::Rename() {
  PropertyBag bag;
  site_->control().WriteProperties(bag);
  Unload();
  saved_ = std::move(bag);
  Load();
}

void ControlWidget::Unload() {
  if (site_ == nullptr) return;
  setFocusProxy(nullptr);
  scope_->form->Unload(*site_);
  site_ = nullptr;
}

void ControlWidget::HandOverKept(const std::u16string& control_name) {
  for (auto& [property, e] : kept_) {
    e.NameWhere(property.empty() ? control_name : control_name + u"." + property);
    scope_->Keep(*this, std::move(e));
  }
  kept_.clear();
}

void ControlWidget::Refused(std::u16string property, Error e) {
  if (site_ == nullptr) {
    kept_.emplace_back(std::move(property), std::move(e));
    return;
  }
  e.NameWhere(site_->name() + (property.empty() ? u"" : u"." + property));
  Report(e);
}

void ControlWidget::Report(const Error& e, bool kept) {
  Error named = e;
  const std::u16string control = site_ != nullptr ? site_->name() : SiteName();
  named.SetWhere(scope_->form->name() + u"." + (e.where().empty() ? control : e.where()));
  if (isSignalConnected(QMetaMethod::fromSignal(&ControlWidget::controlError))) {
    emit controlError(named.number(), qt::ToQString(named.description()),
                      qt::ToQString(named.where()));
  } else if (!kept || host().has_error_handler()) {
    host().ReportError(named);
  } else {
    // A mistake in the form's design, as Qt reports the developer's own.
    host().TraceError(named);
    qWarning("%s", named.what());
  }
}

std::u16string ControlWidget::SiteName() const {
  const qt::QtForm& form = *scope_->form;
  std::u16string name = qt::FromQString(objectName());
  // An object name that a form file cannot hold ("qty box") gives way to a numbered one.
  if (IsObjectName(name) && form.Find(name) == nullptr) return name;
  for (int i = 1;; ++i) {
    name = cls_.name + FromUtf8(std::to_string(i));
    if (form.Find(name) == nullptr) return name;
  }
}

}  // namespace dremal::designer
