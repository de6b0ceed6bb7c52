// Dremal in one include: the sixteen controls, their dialogs and utilities, the host's
// intrinsic controls, the headless host, and what their C++ API is written with (Variant,
// Error, by-name access, the enumerations, UTF-8 and UTF-16 text). Link Dremal::dremal (CMake
// component Core; pkg-config `dremal`). The Qt host is <dremal/qt.h>; the C entry points of
// libdremal.so are <dremal/abi/dremal_c.h>.
//
//   #include <dremal/dremal.h>
//
//   dremal::headless::HeadlessHost host;
//   host.SetUserMode(true);
//   auto& form = host.NewForm("Form1");
//   auto& qty = form.Place<dremal::NumInputBox>("txtQuantity", {120, 120, 2400, 390});
//   qty.SetMode(dremal::kModePlusInteger);
//   dremal::LetMember(qty, "UpperLimit", {}, dremal::Variant::Double(500));
#pragma once

// What the C++ API is written with.
#include "dremal/framework/enumerations.h"
#include "dremal/framework/error.h"
#include "dremal/framework/member_table.h"
#include "dremal/framework/text.h"
#include "dremal/framework/variant.h"

// The controls, dialogs and utilities.
#include "dremal/controls/choice/boolean_box.h"
#include "dremal/controls/choice/multi_option.h"
#include "dremal/controls/choice/single_option.h"
#include "dremal/controls/filename/file_name_box.h"
#include "dremal/controls/lists/drop_down_combo.h"
#include "dremal/controls/lists/list_box_ex.h"
#include "dremal/controls/lists/move_list.h"
#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/controls/text/memo_box.h"
#include "dremal/controls/text/shadowed_line.h"
#include "dremal/dialogs/file_dialog_box.h"
#include "dremal/dialogs/message_box.h"
#include "dremal/utilities/form_handle.h"
#include "dremal/utilities/setting_handle.h"

// The class list, form files and the host's own controls (Label, CommandButton, ...).
#include "dremal/host/form_file.h"
#include "dremal/host/intrinsic_controls.h"
#include "dremal/module/classes.h"

// The headless host and its simulated user input.
#include "dremal/host/headless/headless_host.h"
#include "dremal/host/headless/headless_widgets.h"
