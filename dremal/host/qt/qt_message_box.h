// The message box of the Qt host: a QMessageBox with the buttons, icon, default button and
// title that a message box style names, and the answer codes of its buttons.
//
//   style & 7          buttons: 0 OK, 1 OK Cancel, 2 Abort Retry Ignore, 3 Yes No Cancel,
//                      4 Yes No, 5 Retry Cancel
//   style & 0x70       icon: 16 critical, 32 question, 48 warning, 64 information
//   (style >> 8) & 0xF default button, counted in the order above; beyond the last = the first
//   262144             above every other window
//   524288             the prompt right-aligned
//   1048576            right-to-left reading: buttons and icon laid out from the right
//
//   auto box = MakeMessageBox(u"Save changes?", 3 + 32 + 256, u"Editor", nullptr);
//   box->exec();
//   int32_t answer = AnswerOf(*box, 3 + 32 + 256);   // 6 Yes, 7 No, 2 Cancel
#pragma once

#include <QMessageBox>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "dremal/framework/host.h"

namespace dremal::qt {

// The style's buttons and default answer are the host contract's (MsgBoxButtons,
// MsgBoxDefaultAnswer in dremal/framework/host.h).
using dremal::MsgBoxButtons;
using dremal::MsgBoxDefaultAnswer;

// Builds the box, not shown yet. A carriage return in the prompt breaks the line; the text is
// shown as it is, never as markup. An empty title shows the application's name. The box is at
// least as wide as its title bar needs for the whole title (with the application's display name
// that Qt adds after it), so a window manager never cuts the title short.
std::unique_ptr<QMessageBox> MakeMessageBox(std::u16string_view prompt, int32_t style,
                                            std::u16string_view title, QWidget* parent);
// The answer code of the button the user pressed; a box closed without a button gives Cancel
// when it has one, else its default answer.
int32_t AnswerOf(const QMessageBox& box, int32_t style);

}  // namespace dremal::qt
