// The host contract: what a control sees of the host that carries it. Each backend (the
// headless host, the Qt host) implements these interfaces; controls include only this header
// and widgets.h, never a backend's.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dremal/framework/file_dialog.h"
#include "dremal/framework/member_table.h"
#include "dremal/framework/variant.h"

namespace dremal {

namespace platform {
class PathMapping;
class SettingsStore;
}  // namespace platform

class WidgetFactory;
struct ControlClass;

// The host's ambient values, read at each use.
class Ambient {
 public:
  virtual ~Ambient() = default;
  virtual bool UserMode() const = 0;  // false at design time
  virtual int32_t LocaleID() const = 0;
  virtual FontPtr Font() const = 0;
};

// The form a control sits on.
class ParentForm {
 public:
  virtual ~ParentForm() = default;
  virtual int32_t hWnd() const = 0;
  virtual float Left() const = 0;
  virtual float Top() const = 0;
  virtual float Width() const = 0;
  virtual float Height() const = 0;
  // Moves the form; the size does not change.
  virtual void Move(float left, float top) = 0;
  // The form's controls in order (the host's extender objects, which forward to the control).
  virtual std::vector<Object*> Controls() = 0;
};

// Message box answers.
inline constexpr int32_t kAnswerOK = 1;
inline constexpr int32_t kAnswerCancel = 2;
inline constexpr int32_t kAnswerAbort = 3;
inline constexpr int32_t kAnswerRetry = 4;
inline constexpr int32_t kAnswerIgnore = 5;
inline constexpr int32_t kAnswerYes = 6;
inline constexpr int32_t kAnswerNo = 7;

// Message box style bits beyond the buttons, icon, default button and modality.
inline constexpr int32_t kMsgBoxStyleHelpButton = 16384;
inline constexpr int32_t kMsgBoxStyleSetForeground = 65536;
inline constexpr int32_t kMsgBoxStyleTopMost = 262144;
inline constexpr int32_t kMsgBoxStyleRight = 524288;        // right-aligned text
inline constexpr int32_t kMsgBoxStyleRtlReading = 1048576;  // right-to-left reading order

// The buttons of a message box style (its low three bits), in order, as answer codes.
std::vector<int32_t> MsgBoxButtons(int32_t style);
// The answer of the style's default button (bits 8 to 11 count its buttons from 0; a default
// beyond the last button means the first).
int32_t MsgBoxDefaultAnswer(int32_t style);

// The open/save dialog of a host (HostServices::file_dialog()).
class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // Shows the dialog set from the record and waits until the user closes it. Non-zero when a
  // file was chosen (StoreChosenFiles has written it into the record); zero when the user
  // cancelled or the dialog failed, and ExtendedError() tells which. Either way nFilterIndex
  // holds the filter the user last picked.
  virtual int32_t Run(FileDialogMode mode, OpenFileName& record) = 0;
  // 0 after a chosen file or a cancel; the failure code (kCdl...) after a failure.
  virtual int32_t ExtendedError() const = 0;
};

// Services a backend gives that are not tied to one control.
class HostServices {
 public:
  virtual ~HostServices() = default;
  // A modal message box; returns the answer code of the button pressed.
  virtual int32_t MsgBox(std::u16string_view prompt, int32_t style, std::u16string_view title,
                         std::u16string_view help_file = {}, int32_t context = 0) = 0;
  virtual std::u16string ClipboardText() = 0;
  virtual void SetClipboardText(std::u16string_view text) = 0;
  virtual float ScreenWidth() const = 0;   // twips
  virtual float ScreenHeight() const = 0;  // twips
  virtual float TwipsPerPixelX() const = 0;
  virtual float TwipsPerPixelY() const = 0;
  // Window placement of a form: above all ordinary windows or not; non-zero on success.
  virtual int32_t SetTopMost(ParentForm& form, bool topmost) = 0;
  // Width in pixels of a text in a font.
  virtual int32_t MeasureText(std::u16string_view text, const FontPtr& font) = 0;
  // The mapping of Windows-form file names, and the per-user settings store.
  virtual const platform::PathMapping& paths() const = 0;
  virtual platform::SettingsStore& settings() = 0;
  // The open/save dialog.
  virtual FileDialogService& file_dialog() = 0;
  // Shows a form of the library without waiting for it: a window named `content.name` with
  // that caption, of the class's design size, filled by one `content` control (placed as a
  // designer places it) that follows the window's size. While that window is open, a second
  // call brings it to the front and creates nothing; once the user closes it, the form and its
  // control are released, and the next call creates them anew. A host without windows of its
  // own raises Error 5.
  virtual void ShowLibraryForm(const ControlClass& content, std::u16string_view caption);
};

// What one control sees of its host.
class ControlSite {
 public:
  virtual ~ControlSite() = default;
  virtual const Ambient& ambient() const = 0;
  // The control's name on its form ("NumInputBox1").
  virtual const std::u16string& name() const = 0;
  virtual float Width() const = 0;
  virtual float Height() const = 0;
  // Sets the control's size; when it changes, the control's Resize runs again.
  virtual void SetSize(float width, float height) = 0;
  // 1 opaque, 0 transparent.
  virtual void SetBackStyle(int32_t style) = 0;
  // Converts a point from the control's own scale to its container's position scale.
  virtual void ScaleToContainer(float& x, float& y) const = 0;
  virtual void Refresh() = 0;
  virtual void PropertyChanged(std::u16string_view property) = 0;
  // Raises an event to the host; by-reference arguments the host changes come back in args.
  virtual void RaiseEvent(const EventInfo& event, std::span<Variant> args) = 0;
  // nullptr when the control does not sit on a form.
  virtual ParentForm* Form() = 0;
  virtual HostServices& services() = 0;
  virtual WidgetFactory& widgets() = 0;
};

}  // namespace dremal
