#include "dremal/host/headless/headless_host.h"

#include "dremal/framework/font.h"
#include "dremal/framework/text.h"
#include "dremal/platform/config_folder.h"
#include "dremal/platform/settings_store.h"

namespace dremal::headless {

bool HeadlessHost::HandlerKey::operator<(const HandlerKey& o) const {
  const LessIgnoreCase less;
  if (less(control, o.control)) return true;
  if (less(o.control, control)) return false;
  return less(event, o.event);
}

HeadlessHost::HeadlessHost(platform::PathMapping paths)
    : ambient_font_(Font::Make(u"Sans Serif", 9)), paths_(std::move(paths)) {}

HeadlessHost::~HeadlessHost() {
  for (auto& f : forms_) f.reset();
}

void HeadlessHost::Trace(const std::string& line) {
  if (sink_) sink_(line);
}

void HeadlessHost::SetScreen(float width, float height, float tppx, float tppy) {
  screen_width_ = width;
  screen_height_ = height;
  tppx_ = tppx;
  tppy_ = tppy;
}

void HeadlessHost::QueueAnswers(const std::vector<int32_t>& answers) {
  answers_.insert(answers_.end(), answers.begin(), answers.end());
}

void HeadlessHost::SetEventHandler(const std::u16string& control, const std::u16string& event,
                                   const std::u16string& arg, Variant value) {
  auto& sets = handlers_[HandlerKey{control, event}];
  for (auto& s : sets) {
    if (EqualsIgnoreCase(s.first, arg)) {
      s.second = std::move(value);
      return;
    }
  }
  sets.emplace_back(arg, std::move(value));
}

void HeadlessHost::ClearEventHandler(const std::u16string& control, const std::u16string& event) {
  handlers_.erase(HandlerKey{control, event});
}

void HeadlessHost::RunEventHandler(const std::u16string& control, const EventInfo& event,
                                   std::span<Variant> args) {
  if (handlers_.empty()) return;
  auto it = handlers_.find(HandlerKey{control, event.name});
  if (it == handlers_.end()) return;
  for (const auto& [arg, value] : it->second) {
    for (size_t i = 0; i < event.params.size() && i < args.size(); ++i) {
      if (EqualsIgnoreCase(event.params[i].name, arg)) args[i] = value;
    }
  }
}

HeadlessForm& HeadlessHost::NewForm(std::u16string name, float left, float top, float width,
                                    float height) {
  forms_.push_back(std::make_unique<HeadlessForm>(*this, std::move(name), next_hwnd_,
                                                  Rect{left, top, width, height}));
  next_hwnd_ += 0x10;
  current_ = forms_.back().get();
  return *current_;
}

void HeadlessHost::DiscardForm(HeadlessForm* form, HeadlessForm* next) {
  std::erase_if(forms_, [form](const auto& f) { return f.get() == form; });
  current_ = next;
}

HeadlessForm* HeadlessHost::FindForm(std::u16string_view name) {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
    if (EqualsIgnoreCase((*it)->name(), name)) return it->get();
  }
  return nullptr;
}

int32_t HeadlessHost::MsgBox(std::u16string_view prompt, int32_t style, std::u16string_view title,
                             std::u16string_view help_file, int32_t context) {
  int32_t answer;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  } else {
    answer = MsgBoxDefaultAnswer(style);
  }
  std::string line =
      "msgbox " + std::to_string(style) + " " + QuoteText(title) + " " + QuoteText(prompt);
  if (!help_file.empty()) line += " help " + QuoteText(help_file) + " " + std::to_string(context);
  line += " -> " + std::to_string(answer);
  Trace(line);
  return answer;
}

int32_t HeadlessHost::SetTopMost(ParentForm& form, bool topmost) {
  auto* f = dynamic_cast<HeadlessForm*>(&form);
  if (f == nullptr) return 0;
  f->SetTopMostState(topmost);
  Trace("window " + ToUtf8(f->name()) + (topmost ? " topmost" : " notopmost"));
  return 1;
}

int32_t HeadlessHost::MeasureText(std::u16string_view text, const FontPtr&) {
  // Bytes of the text in a double-byte code page: one for ASCII, two for anything else.
  int32_t bytes = 0;
  for (char16_t c : text) bytes += c < 0x80 ? 1 : 2;
  return bytes * measure_;
}

platform::SettingsStore& HeadlessHost::settings() {
  if (!settings_) {
    platform::EnsureFolder(paths_.config_folder());
    settings_ =
        std::make_unique<platform::SettingsStore>(paths_.config_folder() / "settings.sqlite3");
  }
  return *settings_;
}

}  // namespace dremal::headless
