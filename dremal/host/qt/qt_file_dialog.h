// The Qt host's open/save dialog: Qt's own widget-based QFileDialog (never the desktop's native
// one, so that it behaves alike everywhere and in tests), set from the dialog record:
//
//   lpstrFilter, nFilterIndex   the name filters ("Text (*.txt)"; patterns split at ";") and the
//                               one selected first; the one the user last picked comes back
//   lpstrInitialDir, lpstrFile  the folder it starts in and the name offered (Windows form,
//                               through the host's path mapping; a name with a folder wins)
//   lpstrTitle, lpstrDefExt     the caption (null: Qt's own) and the suffix of a typed name
//   hwndOwner                   the window of the host's form with that handle
//   Flags                       512 several files (open dialog), 4096 existing files only,
//                               2 the overwrite prompt (save dialog), 8192 the create prompt,
//                               the read-only box in the open dialog unless 4, checked by 1
//
// The chosen names come back in Windows form through the path mapping, written into the record
// as StoreChosenFiles writes them; the read-only box's state comes back as bit 1 of Flags.
//
//   QtFileDialog dialog(paths, [&](int32_t hwnd) { return WindowOf(hwnd); });
//   if (dialog.Run(FileDialogMode::kOpen, ofn) == 0 && dialog.ExtendedError() != 0) ...
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "dremal/framework/host.h"
#include "dremal/host/qt/qt_language.h"
#include "dremal/platform/path_mapping.h"

namespace dremal::qt {

class QtFileDialog : public FileDialogService {
 public:
  // The window of a form handle; nullptr for none.
  using OwnerLookup = std::function<QWidget*(int32_t hwnd)>;

  // The dialog's own texts (the read-only box, the create prompt) are in `language`'s.
  QtFileDialog(const platform::PathMapping& paths, OwnerLookup owner, const QtLanguage& language)
      : paths_(paths), owner_(std::move(owner)), language_(language) {}

  int32_t Run(FileDialogMode mode, OpenFileName& record) override;
  int32_t ExtendedError() const override { return error_; }

 private:
  const platform::PathMapping& paths_;
  OwnerLookup owner_;
  const QtLanguage& language_;
  int32_t error_ = 0;
};

}  // namespace dremal::qt
