#include "dremal/host/qt/qt_file_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "dremal/host/qt/qt_convert.h"

namespace dremal::qt {

namespace {

bool Has(const OpenFileName& r, int32_t bit) { return (r.Flags & bit) != 0; }

// The dialog with the create prompt of the record: a name that does not exist is taken only
// when the user agrees to create it.
class RecordDialog : public QFileDialog {
 public:
  RecordDialog(QWidget* parent, bool create_prompt, const QtLanguage& language)
      : QFileDialog(parent), create_prompt_(create_prompt), language_(language) {
    setOption(QFileDialog::DontUseNativeDialog, true);
  }

  void accept() override {
    if (create_prompt_) {
      const QStringList files = selectedFiles();
      if (files.size() == 1 && !QFileInfo::exists(files.front())) {
        const QString text =
            QFileInfo(files.front()).fileName() + language_.Text(QtLanguage::kCreatePrompt);
        if (QMessageBox::question(this, windowTitle(), text) != QMessageBox::Yes) return;
      }
    }
    QFileDialog::accept();
  }

 private:
  bool create_prompt_;
  const QtLanguage& language_;
};

QString HostPathText(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// "Text (*.txt *.log)" from ("Text", "*.txt;*.log").
QStringList NameFilters(const OpenFileName& r) {
  QStringList filters;
  for (const auto& [description, pattern] : FilterPairs(r.lpstrFilter)) {
    QString patterns = ToQString(pattern);
    // Qt separates patterns by spaces. simplified() below also drops doubled ones, so "*.txt;
    // *.log" becomes "*.txt *.log".
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << ToQString(description) + QStringLiteral(" (") + patterns.simplified() +
                   QLatin1Char(')');
  }
  return filters;
}

// The folder it starts in and the name offered: a name with a folder wins over lpstrInitialDir,
// and a name that is a folder is where it starts.
void PlaceStart(QFileDialog& dialog, const OpenFileName& r, const platform::PathMapping& paths) {
  if (r.lpstrInitialDir != nullptr) {
    if (auto dir = paths.ToHostPath(RecordText(r.lpstrInitialDir)))
      dialog.setDirectory(HostPathText(*dir));
  }
  const std::u16string name = BufferText(r.lpstrFile);
  if (name.empty()) return;
  if (name.find_first_of(u"\\/:") == std::u16string::npos) {
    dialog.selectFile(ToQString(name));
  } else if (auto path = paths.ToHostPath(name)) {
    std::error_code ec;
    if (std::filesystem::is_directory(*path, ec)) {
      dialog.setDirectory(HostPathText(*path));  // a folder (as several names begin)
    } else {
      dialog.setDirectory(HostPathText(path->parent_path()));
      dialog.selectFile(HostPathText(path->filename()));
    }
  }
}

QFileDialog::FileMode FileModeOf(FileDialogMode mode, const OpenFileName& r) {
  // Saving is decided before the flags are looked at, so the multiselect flag has no effect there.
  if (mode == FileDialogMode::kSave) return QFileDialog::AnyFile;
  if (Has(r, kOfnAllowMultiselect)) return QFileDialog::ExistingFiles;
  // With the create prompt the mode stays AnyFile, so that a missing name reaches the question in
  // RecordDialog::accept.
  if (Has(r, kOfnFileMustExist) && !Has(r, kOfnCreatePrompt)) return QFileDialog::ExistingFile;
  return QFileDialog::AnyFile;
}

// The open dialog's read-only box, below the dialog's own rows; nullptr when the flags hide it.
QCheckBox* AddReadOnlyBox(QFileDialog& dialog, FileDialogMode mode, const OpenFileName& r,
                          const QtLanguage& language) {
  if (mode != FileDialogMode::kOpen || Has(r, kOfnHideReadOnly)) return nullptr;
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (grid == nullptr) return nullptr;
  auto* box = new QCheckBox(language.Text(QtLanguage::kOpenAsReadOnly), &dialog);
  box->setObjectName(QStringLiteral("chkReadOnly"));
  box->setChecked(Has(r, kOfnReadOnly));
  grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
  return box;
}

void Configure(QFileDialog& dialog, FileDialogMode mode, const OpenFileName& r,
               const QStringList& filters, const platform::PathMapping& paths) {
  dialog.setAcceptMode(mode == FileDialogMode::kOpen ? QFileDialog::AcceptOpen
                                                     : QFileDialog::AcceptSave);
  dialog.setFileMode(FileModeOf(mode, r));
  // Qt's option is the negative of the record's flag: without the flag, no overwrite question is
  // asked.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !Has(r, kOfnOverwritePrompt));
  if (r.lpstrTitle != nullptr) dialog.setWindowTitle(ToQString(RecordText(r.lpstrTitle)));
  if (r.lpstrDefExt != nullptr) {
    // Leading dots are dropped, so ".txt" and "txt" both give the suffix "txt".
    QString suffix = ToQString(RecordText(r.lpstrDefExt));
    while (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
  }
  if (!filters.isEmpty()) {
    // The descriptions as the record gives them, without the patterns added for Qt.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(filters);
    // The record counts filters from 1. With three filters, 2 selects filters[1], while 0 or 4
    // falls back to the first.
    const qsizetype index =
        r.nFilterIndex >= 1 && r.nFilterIndex <= filters.size() ? r.nFilterIndex - 1 : 0;
    dialog.selectNameFilter(filters[index]);
  }
  PlaceStart(dialog, r, paths);
}

// The detail view's columns fit what they show (names, sizes, types, dates) each time a folder
// is listed, and the dialog grows (within the screen) until the view shows them all side by
// side; the user can still resize both.
class ColumnFitter : public QObject {
 public:
  ColumnFitter(QFileDialog& dialog, QTreeView& tree)
      : QObject(&tree), dialog_(dialog), tree_(tree) {
    tree.installEventFilter(this);
  }
  void Fit() {
    QHeaderView* header = tree_.header();
    header->resizeSections(QHeaderView::ResizeToContents);
    if (!tree_.isVisible()) return;
    const int missing = header->length() - tree_.viewport()->width();
    if (missing <= 0) return;
    int room = missing;
    if (const QScreen* screen = dialog_.screen()) {
      room =
          std::min(missing, screen->availableGeometry().width() - dialog_.frameGeometry().width());
    }
    if (room > 0) dialog_.resize(dialog_.width() + room, dialog_.height());
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // Shown (the dialog opens, or the detail view is picked): fit once it is laid out.
    if (e->type() == QEvent::Show) QTimer::singleShot(0, this, [this] { Fit(); });
    return false;
  }

 private:
  QFileDialog& dialog_;
  QTreeView& tree_;
};

void FitColumns(QFileDialog& dialog) {
  auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (tree == nullptr || model == nullptr) return;
  auto* fitter = new ColumnFitter(dialog, *tree);
  QObject::connect(model, &QFileSystemModel::directoryLoaded, fitter, [fitter] { fitter->Fit(); });
}

// The filter the user last picked: the dialog's filter list shows them in the record's order.
qsizetype PickedFilter(const QFileDialog& dialog, const QStringList& filters) {
  if (filters.isEmpty()) return -1;
  // The position tells apart two filters with the same text, where the indexOf fallback would find
  // the first of them. A result of -1 makes Run keep the record's index.
  if (const auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
    return combo->currentIndex() < filters.size() ? combo->currentIndex() : -1;
  return filters.indexOf(dialog.selectedNameFilter());
}

// One file gives its full Windows name and no folder; several give the first file's folder and
// then bare names, such as D:\Docs with a.txt and b.txt. The list must not be empty, which Run
// checks beforehand.
ChosenFiles ChosenOf(const QStringList& files, const platform::PathMapping& paths) {
  ChosenFiles chosen;
  const auto windows_name = [&](const QString& host) {
    return paths.ToWindowsName(std::filesystem::path(host.toStdString()));
  };
  if (files.size() == 1) {
    chosen.names.push_back(windows_name(files.front()));
    return chosen;
  }
  chosen.folder = windows_name(QFileInfo(files.front()).absolutePath());
  for (const QString& f : files) chosen.names.push_back(FromQString(QFileInfo(f).fileName()));
  return chosen;
}

}  // namespace

int32_t QtFileDialog::Run(FileDialogMode mode, OpenFileName& record) {
  error_ = 0;
  RecordDialog dialog(owner_ ? owner_(record.hwndOwner) : nullptr, Has(record, kOfnCreatePrompt),
                      language_);
  const QStringList filters = NameFilters(record);
  Configure(dialog, mode, record, filters, paths_);
  QCheckBox* read_only = AddReadOnlyBox(dialog, mode, record, language_);
  FitColumns(dialog);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  if (const qsizetype picked = PickedFilter(dialog, filters); picked >= 0)
    record.nFilterIndex = static_cast<int32_t>(picked) + 1;
  const QStringList files = dialog.selectedFiles();
  if (!accepted || files.isEmpty()) return 0;
  error_ = StoreChosenFiles(record, ChosenOf(files, paths_));
  if (error_ != 0) return 0;
  if (read_only != nullptr) {
    record.Flags =
        read_only->isChecked() ? record.Flags | kOfnReadOnly : record.Flags & ~kOfnReadOnly;
  }
  return 1;
}

}  // namespace dremal::qt
