// The headless host: an in-memory control host with exact widget semantics, used by the tests
// and by the command-line runner. It owns its forms, the ambient values, the clipboard, the
// screen, the queued answers of message boxes and outcomes of file dialogs, the script's event
// handlers, and the trace: one line per observable thing (events, notifications, boxes, focus
// moves, window placement).
//
//   HeadlessHost host;
//   host.SetTraceSink([](const std::string& line) { std::cout << line << '\n'; });
//   HeadlessForm& form = host.NewForm(u"Form1");
//   HeadlessSite& n1 = form.Place(*FindControlClass(u"NumInputBox"), u"n1");
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dremal/framework/host.h"
#include "dremal/host/headless/headless_file_dialog.h"
#include "dremal/host/headless/headless_form.h"
#include "dremal/host/trace_format.h"
#include "dremal/platform/path_mapping.h"

namespace dremal::headless {

class HeadlessHost : public HostServices, public Ambient {
 public:
  using TraceSink = std::function<void(const std::string&)>;

  explicit HeadlessHost(platform::PathMapping paths = platform::PathMapping::FromEnvironment());
  ~HeadlessHost() override;

  // --- trace
  void SetTraceSink(TraceSink sink) { sink_ = std::move(sink); }
  void Trace(const std::string& line);
  // Whether anything receives the trace (lines need not be formatted otherwise).
  bool tracing() const { return static_cast<bool>(sink_); }
  void SetObjectNamer(ObjectNamer namer) { namer_ = std::move(namer); }
  const ObjectNamer& namer() const { return namer_; }

  // --- environment
  bool UserMode() const override { return user_mode_; }
  void SetUserMode(bool v) { user_mode_ = v; }
  int32_t LocaleID() const override { return locale_id_; }
  void SetLocaleID(int32_t v) { locale_id_ = v; }
  FontPtr Font() const override { return ambient_font_; }
  void SetScreen(float width, float height, float tppx, float tppy);
  void SetMeasure(int32_t pixels_per_byte) { measure_ = pixels_per_byte; }
  // Answers of the next message boxes, in order.
  void QueueAnswers(const std::vector<int32_t>& answers);
  platform::PathMapping& mutable_paths() { return paths_; }

  // The script's handler of an event: from now on it sets `arg` to `value`.
  void SetEventHandler(const std::u16string& control, const std::u16string& event,
                       const std::u16string& arg, Variant value);
  void ClearEventHandler(const std::u16string& control, const std::u16string& event);
  // Applies the handler of (control, event) to its arguments.
  void RunEventHandler(const std::u16string& control, const EventInfo& event,
                       std::span<Variant> args);

  // --- forms
  HeadlessForm& NewForm(std::u16string name, float left = 0, float top = 0, float width = 6000,
                        float height = 4500);
  HeadlessForm* current_form() { return current_; }
  void SetCurrentForm(HeadlessForm* form) { current_ = form; }
  // Ends and removes a form; the current form becomes `next`.
  void DiscardForm(HeadlessForm* form, HeadlessForm* next);
  HeadlessForm* FindForm(std::u16string_view name);

  // --- HostServices
  int32_t MsgBox(std::u16string_view prompt, int32_t style, std::u16string_view title,
                 std::u16string_view help_file, int32_t context) override;
  std::u16string ClipboardText() override { return clipboard_; }
  void SetClipboardText(std::u16string_view text) override { clipboard_ = std::u16string(text); }
  float ScreenWidth() const override { return screen_width_; }
  float ScreenHeight() const override { return screen_height_; }
  float TwipsPerPixelX() const override { return tppx_; }
  float TwipsPerPixelY() const override { return tppy_; }
  int32_t SetTopMost(ParentForm& form, bool topmost) override;
  int32_t MeasureText(std::u16string_view text, const FontPtr& font) override;
  const platform::PathMapping& paths() const override { return paths_; }
  platform::SettingsStore& settings() override;
  // Its outcomes are queued by the script or the test.
  HeadlessFileDialog& file_dialog() override { return file_dialog_; }

 private:
  struct HandlerKey {
    std::u16string control, event;
    bool operator<(const HandlerKey& o) const;
  };
  TraceSink sink_;
  ObjectNamer namer_;
  bool user_mode_ = false;
  int32_t locale_id_ = 1033;
  FontPtr ambient_font_;
  float screen_width_ = 15360, screen_height_ = 11520, tppx_ = 15, tppy_ = 15;
  int32_t measure_ = 8;
  std::u16string clipboard_;
  std::deque<int32_t> answers_;
  std::map<HandlerKey, std::vector<std::pair<std::u16string, Variant>>> handlers_;
  platform::PathMapping paths_;
  std::unique_ptr<platform::SettingsStore> settings_;
  std::vector<std::unique_ptr<HeadlessForm>> forms_;
  HeadlessForm* current_ = nullptr;
  int32_t next_hwnd_ = 0x1000;
  HeadlessFileDialog file_dialog_{*this};
};

}  // namespace dremal::headless
