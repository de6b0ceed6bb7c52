/*
 * Implements the bookkeeping every backend shares, leaving window creation, message boxes and
 * focus events to virtual calls. Forms are owned by one list, while the current form and the
 * library form entries are raw pointers into it, so removal goes through paths that clear those
 * pointers too. Adding a form makes it current at once; callers that may fail, or that must not
 * disturb the current form, save the old pointer first and put it back. Trace lines go to the sink
 * if one is set and are dropped otherwise.
 */
#include "dremal/host/host_base.h"

#include <algorithm>

#include "dremal/framework/font.h"
#include "dremal/framework/text.h"
#include "dremal/module/classes.h"
#include "dremal/platform/config_folder.h"
#include "dremal/platform/settings_store.h"

namespace dremal {

namespace {

// The ambient font of both hosts.
constexpr char16_t kAmbientFontName[] = u"Sans Serif";
constexpr float kAmbientFontSize = 9;
constexpr int32_t kFirstWindowHandle = 0x1000;
constexpr int32_t kWindowHandleStep = 0x10;
constexpr int kMaxNestedLostFocus = 8;

}  // namespace

// Orders by control, then by event, both without regard to case. Testing the controls both ways
// detects equal ones, so ("txtA", "Change") and ("TXTA", "change") are one key.
bool HostBase::HandlerKey::operator<(const HandlerKey& o) const {
  const LessIgnoreCase less;
  if (less(control, o.control)) return true;
  if (less(o.control, control)) return false;
  return less(event, o.event);
}

HostBase::HostBase(platform::PathMapping paths)
    : paths_(std::move(paths)),
      ambient_font_(Font::Make(kAmbientFontName, kAmbientFontSize)),
      next_hwnd_(kFirstWindowHandle) {}

HostBase::~HostBase() = default;

void HostBase::Trace(const std::string& line) {
  if (sink_) sink_(line);
}

void HostBase::TraceError(const Error& e) {
  if (tracing()) Trace(ErrorLine(e));
}

// --- event handlers ----------------------------------------------------------------------

void HostBase::SetEventHandler(const std::u16string& control, const std::u16string& event,
                               const std::u16string& arg, Variant value) {
  auto& sets = handlers_[HandlerKey{control, event}];
  // Each argument keeps one value: setting "cancel" after "Cancel" replaces the value under the
  // first spelling. New arguments are appended.
  for (auto& s : sets) {
    if (EqualsIgnoreCase(s.first, arg)) {
      s.second = std::move(value);
      return;
    }
  }
  sets.emplace_back(arg, std::move(value));
}

void HostBase::ClearEventHandler(const std::u16string& control, const std::u16string& event) {
  handlers_.erase(HandlerKey{control, event});
}

void HostBase::RunEventHandler(const std::u16string& control, const EventInfo& event,
                               std::span<Variant> args) {
  if (handlers_.empty()) return;
  auto it = handlers_.find(HandlerKey{control, event.name});
  if (it == handlers_.end()) return;
  for (const auto& [arg, value] : it->second) {
    // Arguments are matched by parameter name, and the shorter of the two lists bounds the index.
    // A stored name that fits no parameter is ignored.
    for (size_t i = 0; i < event.params.size() && i < args.size(); ++i) {
      if (EqualsIgnoreCase(event.params[i].name, arg)) args[i] = value;
    }
  }
}

// --- forms -------------------------------------------------------------------------------

FormBase& HostBase::AddForm(std::u16string name, Rect rect) {
  // Handles only count up, 0x1000, 0x1010, 0x1020, so a discarded form's handle is not handed out
  // again.
  forms_.push_back(MakeForm(std::move(name), next_hwnd_, rect));
  next_hwnd_ += kWindowHandleStep;
  current_ = forms_.back().get();
  return *current_;
}

FormBase& HostBase::OpenRecord(const FormRecord& record) {
  // Must be read before AddForm, which replaces the current form; the failure path needs it.
  FormBase* previous = current_;
  FormBase& form = AddForm(record.name, Rect{record.left, record.top, record.width, record.height});
  form.SetCaption(record.caption);
  form.SetFile(record.file);
  try {
    form.LoadControls(record, [this](std::u16string_view n) { return FindClass(n); });
  } catch (...) {
    DiscardForm(form, previous);
    throw;
  }
  return form;
}

void HostBase::LoadFailed(const SiteBase& site, const Error& e) {
  if (tracing()) Trace(LoadErrorLine(e, site.name()));
  ReportLoadError(e, ErrorOrigin{site.form().file(), site.name()});
}

void HostBase::DiscardForm(FormBase& form, FormBase* next) {
  // The library entry goes first because it holds raw pointers. The form is destroyed by the erase
  // from forms_ below, after which the reference is dangling, so `next` must be another form or
  // null.
  std::erase_if(library_forms_, [&form](const auto& f) { return f.first == &form; });
  form.Withdraw();
  form.Close();
  std::erase_if(forms_, [&form](const auto& f) { return f.get() == &form; });
  current_ = next;
}

FormBase* HostBase::FindFormBase(std::u16string_view name) const {
  // Newest first, so a later form hides an earlier one of the same name.
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
    if (EqualsIgnoreCase((*it)->name(), name)) return it->get();
  }
  return nullptr;
}

const ControlClass* HostBase::FindClass(std::u16string_view name) const {
  return FindControlClass(name);
}

void HostBase::ShowLibraryForm(const ControlClass& content, std::u16string_view caption) {
  for (const auto& [form, site] : library_forms_) {
    // Classes are compared by address, which allows one open library form per content class;
    // asking again shows the existing one.
    if (&site->control_class() == &content) {
      ShowForm(*form);
      return;
    }
  }
  FormBase* previous = current_;
  FormBase& form = AddForm(content.name, Rect{0, 0, content.design_width, content.design_height});
  current_ = previous;
  form.SetCaption(std::u16string(caption));
  SiteBase* site = nullptr;
  try {
    site = &form.Place(content, content.name, Rect{0, 0, form.Width(), form.Height()});
  } catch (...) {
    DiscardForm(form, previous);
    throw;
  }
  // `site` is captured by value because the local variable ends with this call, while `form`
  // refers to the form object itself.
  form.on_resize = [&form, site] { site->SetSize(form.Width(), form.Height()); };
  // Registered only once Place has succeeded, so a failed form leaves no entry behind.
  library_forms_.emplace_back(&form, site);
  ShowForm(form);
}

SiteBase* HostBase::LibraryContent(const FormBase& form) const {
  for (const auto& [f, site] : library_forms_) {
    if (f == &form) return site;
  }
  return nullptr;
}

void HostBase::CloseLibraryForm(FormBase& form) {
  if (LibraryContent(form) == nullptr) return;
  DiscardForm(form, current_ == &form ? nullptr : current_);
}

void HostBase::DestroyForms() {
  library_forms_.clear();
  // Every form is closed before the first is destroyed, so whatever a Close runs still finds the
  // other forms alive.
  for (auto& f : forms_) f->Close();
  forms_.clear();
  current_ = nullptr;
}

void HostBase::DeliverLostFocus(const std::function<void()>& handler) {
  // Depths 0 to 7 run their handler; a ninth nested delivery returns here.
  if (!handler || lost_focus_depth_ >= kMaxNestedLostFocus) return;
  ++lost_focus_depth_;
  // The destructor lowers the depth even when the handler throws; otherwise repeated errors would
  // use up the limit and silence LostFocus for good.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{lost_focus_depth_};
  RunLostFocus(handler);
}

// --- services ----------------------------------------------------------------------------

int32_t HostBase::MsgBox(std::u16string_view prompt, int32_t style, std::u16string_view title,
                         std::u16string_view help_file, int32_t context) {
  // The answer is obtained before tracing because the trace line includes it.
  const int32_t answer = AnswerMsgBox(prompt, style, title);
  if (tracing()) Trace(MsgBoxLine(style, title, prompt, help_file, context, answer));
  return answer;
}

int32_t HostBase::SetTopMost(ParentForm& form, bool topmost) {
  auto* f = dynamic_cast<FormBase*>(&form);
  if (f == nullptr || &f->host() != this) return 0;
  f->SetTopMostState(topmost);
  if (tracing()) Trace(WindowTopMostLine(f->name(), topmost));
  return 1;
}

platform::SettingsStore& HostBase::settings() {
  if (!settings_) {
    settings_ = std::make_unique<platform::SettingsStore>(
        platform::SettingsStore::ForConfigFolder(paths_.config_folder()));
  }
  return *settings_;
}

}  // namespace dremal
