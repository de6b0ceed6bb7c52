#include "dremal/framework/host.h"

#include "dremal/framework/error.h"

namespace dremal {

std::vector<int32_t> MsgBoxButtons(int32_t style) {
  switch (style & 7) {
    case 1:
      return {kAnswerOK, kAnswerCancel};
    case 2:
      return {kAnswerAbort, kAnswerRetry, kAnswerIgnore};
    case 3:
      return {kAnswerYes, kAnswerNo, kAnswerCancel};
    case 4:
      return {kAnswerYes, kAnswerNo};
    case 5:
      return {kAnswerRetry, kAnswerCancel};
    default:
      return {kAnswerOK};
  }
}

int32_t MsgBoxDefaultAnswer(int32_t style) {
  const auto buttons = MsgBoxButtons(style);
  // Style 259 gives Yes, No, Cancel and index 1, so the default is No.
  const auto index = static_cast<size_t>((style >> 8) & 0xF);
  return index < buttons.size() ? buttons[index] : buttons.front();
}

}  // namespace dremal

namespace dremal {

void HostServices::ShowLibraryForm(const ControlClass&, std::u16string_view) {
  throw Error(kErrInvalidCall, u"", u"This host shows no forms of the library");
}

}  // namespace dremal
