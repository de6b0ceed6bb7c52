// What every backend's host shares: the trace and its sink, the ambient values (UserMode,
// LocaleID, Font), the script's event handlers, the forms it owns (new, opened from a form
// record, found, discarded; one of them is the current form), the cap on nested LostFocus
// deliveries, the message box's and the window placement's trace lines, the mapping of
// Windows-form file names and the per-user settings store. HostOf<Form> is the host of one
// backend's form class, with the typed lookups.
//
//   HeadlessHost host;
//   host.SetTraceSink([](const std::string& line) { std::cout << line << '\n'; });
//   HeadlessForm& form = host.NewForm(u"Form1");
//   HeadlessForm& order = host.OpenForm(ReadFormFile("order.form.json", &FindHeadlessClass));
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dremal/framework/error.h"
#include "dremal/framework/host.h"
#include "dremal/framework/text.h"
#include "dremal/host/form_base.h"
#include "dremal/host/form_file.h"
#include "dremal/host/trace_format.h"
#include "dremal/platform/path_mapping.h"

namespace dremal {

// Where an error that a host reports arose: while the control `control` of a form opened from
// the form file `form_file` (as FormRecord::file names it) was loaded. Both are empty for an
// error outside a load.
struct ErrorOrigin {
  std::string form_file;
  std::u16string control;
};

class HostBase : public HostServices, public Ambient {
 public:
  using TraceSink = std::function<void(const std::string&)>;

  // The LocaleID a host starts with (English).
  static constexpr int32_t kDefaultLocale = 1033;

  explicit HostBase(platform::PathMapping paths);
  ~HostBase() override;
  HostBase(const HostBase&) = delete;
  HostBase& operator=(const HostBase&) = delete;

  // --- trace
  void SetTraceSink(TraceSink sink) { sink_ = std::move(sink); }
  // Whether anything receives the trace (lines need not be formatted otherwise).
  bool tracing() const { return static_cast<bool>(sink_); }
  void Trace(const std::string& line);
  // Traces `error N "DESCRIPTION"` for an error that reached the host.
  void TraceError(const Error& e);
  // How objects (fonts, controls) are named in event arguments and results.
  void SetObjectNamer(ObjectNamer namer) { namer_ = std::move(namer); }
  const ObjectNamer& namer() const { return namer_; }

  // --- ambient values, read by the controls at each use
  bool UserMode() const override { return user_mode_; }
  void SetUserMode(bool v) { user_mode_ = v; }
  int32_t LocaleID() const override { return locale_id_; }
  void SetLocaleID(int32_t v) {
    locale_id_ = v;
    LocaleChanged();
  }
  FontPtr Font() const override { return ambient_font_; }

  // --- the script's event handlers
  // From now on the handler of (control, event) sets the by-reference argument `arg`.
  void SetEventHandler(const std::u16string& control, const std::u16string& event,
                       const std::u16string& arg, Variant value);
  void ClearEventHandler(const std::u16string& control, const std::u16string& event);
  // Applies the handler of (control, event) to its arguments.
  void RunEventHandler(const std::u16string& control, const EventInfo& event,
                       std::span<Variant> args);

  // --- forms
  // A new empty form, now the current one.
  FormBase& AddForm(std::u16string name, Rect rect);
  // A form from a form record: its caption, then each control created, ReadProperties, Resize,
  // Show, in the record's order, with the classes FindClass knows; it becomes the current
  // form. A control's own error in those steps does not stop the load: it is reported
  // (LoadFailed) and the control stays with what it loaded. When a control cannot be created
  // (Error kErrFormFile for an unknown class), the form is discarded, the current form stays
  // as it was, and the error passes on.
  FormBase& OpenRecord(const FormRecord& record);
  // A control's own load error: its ReadProperties, Resize or Show raised `e` while the host
  // loaded it from saved properties. Traced as `error N "DESCRIPTION" loading NAME`, then
  // reported by the backend (ReportLoadError) with the form file and the control.
  void LoadFailed(const SiteBase& site, const Error& e);
  // Ends the form's controls (Terminate) and removes it; the current form becomes `next`.
  void DiscardForm(FormBase& form, FormBase* next = nullptr);
  // The form of that name made last (without regard to case); nullptr when none.
  FormBase* FindFormBase(std::u16string_view name) const;
  FormBase* current_form_base() const { return current_; }
  void SetCurrentForm(FormBase* form) { current_ = form; }
  const std::vector<std::unique_ptr<FormBase>>& forms() const { return forms_; }
  // The class of a name in this host: a library class, or one of the host's own.
  virtual const ControlClass* FindClass(std::u16string_view name) const;

  // Runs a handler on behalf of the backend's event loop (a user's action, a window's event).
  // Here an Error it raises passes on; the Qt host reports it there (QtHost::Guard).
  virtual void Guard(const std::function<void()>& handler) {
    if (handler) handler();
  }

  // Raises a widget's LostFocus. Widgets that keep taking the focus back from each other would
  // never end: past 8 nested deliveries the focus simply stays where it went.
  void DeliverLostFocus(const std::function<void()>& handler);

  // --- library forms (HostServices::ShowLibraryForm)
  void ShowLibraryForm(const ControlClass& content, std::u16string_view caption) override;
  // The content control's site of a library form; nullptr for any other form.
  SiteBase* LibraryContent(const FormBase& form) const;
  // The user closed a library form: it and its control are released (Terminate first).
  void CloseLibraryForm(FormBase& form);

  // --- HostServices
  // The backend's box (or a queued or handled answer), traced as `msgbox ...`.
  int32_t MsgBox(std::u16string_view prompt, int32_t style, std::u16string_view title,
                 std::u16string_view help_file = {}, int32_t context = 0) final;
  // Traced as `window FORM topmost|notopmost`; 0 for a form of another host.
  int32_t SetTopMost(ParentForm& form, bool topmost) override;
  const platform::PathMapping& paths() const override { return paths_; }
  // Opened at the first use, in the configuration folder.
  platform::SettingsStore& settings() override;
  float TwipsPerPixelX() const override { return twips_per_pixel_x_; }
  float TwipsPerPixelY() const override { return twips_per_pixel_y_; }

 protected:
  // The LocaleID was set: a backend follows it with its own texts (the Qt host's language).
  virtual void LocaleChanged() {}
  void SetTwipsPerPixel(float x, float y) {
    twips_per_pixel_x_ = x;
    twips_per_pixel_y_ = y;
  }
  virtual std::unique_ptr<FormBase> MakeForm(std::u16string name, int32_t hwnd, Rect rect) = 0;
  // What the backend does with a control's load error once it is traced; nothing by default.
  virtual void ReportLoadError(const Error& e, const ErrorOrigin& origin) {
    (void)e;
    (void)origin;
  }
  // Shows the box (or answers it as the backend's user would) and returns the answer.
  virtual int32_t AnswerMsgBox(std::u16string_view prompt, int32_t style,
                               std::u16string_view title) = 0;
  // Runs a LostFocus handler as the backend runs the user's events.
  virtual void RunLostFocus(const std::function<void()>& handler) { handler(); }
  // The backend shows a library form that was just made, or brings an open one to the front.
  virtual void ShowForm(FormBase& form) { (void)form; }
  // Ends and removes every form; a backend calls it in its own destructor.
  void DestroyForms();

  platform::PathMapping paths_;

 private:
  struct HandlerKey {
    std::u16string control, event;
    bool operator<(const HandlerKey& o) const;
  };
  TraceSink sink_;
  ObjectNamer namer_;
  bool user_mode_ = false;
  int32_t locale_id_ = kDefaultLocale;
  FontPtr ambient_font_;
  std::map<HandlerKey, std::vector<std::pair<std::u16string, Variant>>> handlers_;
  std::unique_ptr<platform::SettingsStore> settings_;
  std::vector<std::unique_ptr<FormBase>> forms_;
  std::vector<std::pair<FormBase*, SiteBase*>> library_forms_;
  FormBase* current_ = nullptr;
  int32_t next_hwnd_;
  int lost_focus_depth_ = 0;
  float twips_per_pixel_x_ = 15, twips_per_pixel_y_ = 15;
};

// The host `Host` of one backend's form class `Form` (made as Form(Host&, name, hwnd, rect)).
template <class Host, class Form>
class HostOf : public HostBase {
 public:
  using HostBase::HostBase;

  Form& NewForm(std::u16string name, float left = 0, float top = 0, float width = kDefaultFormWidth,
                float height = kDefaultFormHeight) {
    return static_cast<Form&>(AddForm(std::move(name), Rect{left, top, width, height}));
  }
  // The same with the name in UTF-8.
  Form& NewForm(std::string_view name, float left = 0, float top = 0,
                float width = kDefaultFormWidth, float height = kDefaultFormHeight) {
    return NewForm(FromUtf8(name), left, top, width, height);
  }
  Form& OpenForm(const FormRecord& record) { return static_cast<Form&>(OpenRecord(record)); }
  Form* FindForm(std::u16string_view name) const { return static_cast<Form*>(FindFormBase(name)); }
  Form* FindForm(std::string_view name) const {
    return FindForm(std::u16string_view(FromUtf8(name)));
  }
  Form* current_form() const { return static_cast<Form*>(current_form_base()); }

 protected:
  std::unique_ptr<FormBase> MakeForm(std::u16string name, int32_t hwnd, Rect rect) override {
    return std::make_unique<Form>(static_cast<Host&>(*this), std::move(name), hwnd, rect);
  }
};

}  // namespace dremal
