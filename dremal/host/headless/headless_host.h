// The headless host: an in-memory control host with exact widget semantics, used by the tests
// and by the command-line runner. Besides what every host has (HostBase: the trace, the
// ambient values, the forms, the script's event handlers, the settings store), it holds the
// clipboard, the screen, the text measure, the queued answers of message boxes and the queued
// outcomes of open/save dialogs in memory.
//
//   HeadlessHost host;
//   host.SetTraceSink([](const std::string& line) { std::cout << line << '\n'; });
//   HeadlessForm& form = host.NewForm(u"Form1");
//   HeadlessSite& n1 = form.Place(*FindControlClass(u"NumInputBox"), u"n1");
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "dremal/host/headless/headless_file_dialog.h"
#include "dremal/host/headless/headless_form.h"
#include "dremal/host/host_base.h"
#include "dremal/platform/path_mapping.h"

namespace dremal::headless {

class HeadlessHost : public HostOf<HeadlessHost, HeadlessForm> {
 public:
  explicit HeadlessHost(platform::PathMapping paths = platform::PathMapping::FromEnvironment());
  ~HeadlessHost() override;

  // --- environment
  void SetScreen(float width, float height, float tppx, float tppy);
  // The measure's pixels per byte; a new value is a new default font of the measurement.
  void SetMeasure(int32_t pixels_per_byte) {
    if (pixels_per_byte != measure_) ++measure_version_;
    measure_ = pixels_per_byte;
  }
  // Answers of the next message boxes, in order; a box without one answers with its default
  // button.
  void QueueAnswers(const std::vector<int32_t>& answers);
  platform::PathMapping& mutable_paths() { return paths_; }

  // --- forms
  // A library class or one of the host's plain controls.
  const ControlClass* FindClass(std::u16string_view name) const override;

  // --- HostServices
  std::u16string ClipboardText() override { return clipboard_; }
  void SetClipboardText(std::u16string_view text) override { clipboard_ = std::u16string(text); }
  float ScreenWidth() const override { return screen_width_; }
  float ScreenHeight() const override { return screen_height_; }
  // Bytes of the text's narrow (UTF-8) form times the measure's pixels per byte, in any font;
  // a width beyond 32 bits saturates at 2,147,483,647 (or -2,147,483,648 for a negative
  // measure).
  int32_t MeasureText(std::u16string_view text, const FontPtr& font) override;
  uint64_t MeasureFontVersion() override { return measure_version_; }
  // Its outcomes are queued by the script or the test.
  HeadlessFileDialog& file_dialog() override { return file_dialog_; }

 protected:
  int32_t AnswerMsgBox(std::u16string_view prompt, int32_t style,
                       std::u16string_view title) override;

 private:
  float screen_width_ = 15360, screen_height_ = 11520;
  int32_t measure_ = 8;
  uint64_t measure_version_ = 0;
  std::u16string clipboard_;
  std::deque<int32_t> answers_;
  HeadlessFileDialog file_dialog_{*this};
};

// The class of a name in the headless host: a library class (FindControlClass), or the host's
// plain Label or CommandButton; nullptr when neither knows it.
const ControlClass* FindHeadlessClass(std::u16string_view name);

}  // namespace dremal::headless
