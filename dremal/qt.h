// Dremal on Qt 6 Widgets in one include: everything of <dremal/dremal.h>, the Qt host (its
// host and forms, their QString overloads, the conversions between QString and the library's
// text, the property dialog) and the controls as QWidgets for forms built with Qt Designer and
// uic (dremal/designer/widgets.h). Link Dremal::qt for the host, Dremal::widgets for uic forms
// (CMake components Qt and Widgets).
//
//   #include <dremal/qt.h>
//
//   QApplication app(argc, argv);
//   dremal::qt::QtHost host;
//   host.SetUserMode(true);
//   auto& form = host.NewForm(QStringLiteral("frmOrder"), 1200, 900, 7200, 4800);
//   auto& qty = form.Place<dremal::NumInputBox>("txtQuantity", {2400, 240, 2400, 390});
//   form.Show();
#pragma once

#include "dremal/dremal.h"

#include "dremal/host/qt/qt_convert.h"
#include "dremal/host/qt/qt_form.h"
#include "dremal/host/qt/qt_host.h"
#include "dremal/host/qt/qt_property_dialog.h"

// The QWidgets for uic forms: installed with the headers; in Dremal's own build tree there
// only for what links Dremal::widgets, which makes them.
#if __has_include("dremal/designer/widgets.h")
#include "dremal/designer/widgets.h"
#endif
