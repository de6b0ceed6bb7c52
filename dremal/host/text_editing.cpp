#include "dremal/host/text_editing.h"

namespace dremal {

namespace {

std::optional<TextEdit> RemoveSelection(const TextBox& box) {
  if (box.SelLength() <= 0) return std::nullopt;
  return TextEdit{box.SelStart(), box.SelLength(), {}};
}

}  // namespace

std::optional<TextEdit> UserInsertEdit(const TextBox& box, std::u16string_view text) {
  const int32_t sel_length = box.SelLength();
  std::u16string_view fit = text;
  if (box.MaxLength() > 0) {
    const int32_t room = box.MaxLength() - (static_cast<int32_t>(box.Text().size()) - sel_length);
    if (room <= 0) return std::nullopt;
    if (static_cast<int32_t>(fit.size()) > room) fit = fit.substr(0, room);
  }
  if (fit.empty() && sel_length == 0) return std::nullopt;
  return TextEdit{box.SelStart(), sel_length, std::u16string(fit)};
}

std::optional<TextEdit> BackspaceEdit(const TextBox& box) {
  if (auto e = RemoveSelection(box)) return e;
  if (box.SelStart() > 0) return TextEdit{box.SelStart() - 1, 1, {}};
  return std::nullopt;
}

std::optional<TextEdit> DeleteEdit(const TextBox& box) {
  if (auto e = RemoveSelection(box)) return e;
  if (box.SelStart() < static_cast<int32_t>(box.Text().size()))
    return TextEdit{box.SelStart(), 1, {}};
  return std::nullopt;
}

std::optional<TextEdit> CharacterEdit(const TextBox& box, char16_t c, bool builtin_clipboard,
                                      HostServices& services) {
  switch (c) {
    case 8:
      return BackspaceEdit(box);
    case 3:  // Ctrl+C
      if (builtin_clipboard && box.SelLength() > 0) services.SetClipboardText(box.SelText());
      return std::nullopt;
    case 24:  // Ctrl+X
      if (!builtin_clipboard || box.SelLength() <= 0) return std::nullopt;
      services.SetClipboardText(box.SelText());
      return RemoveSelection(box);
    case 22:  // Ctrl+V
      if (!builtin_clipboard) return std::nullopt;
      return UserInsertEdit(box, services.ClipboardText());
    default:
      break;
  }
  if (c < 0x20) return std::nullopt;
  return UserInsertEdit(box, std::u16string_view(&c, 1));
}

}  // namespace dremal
