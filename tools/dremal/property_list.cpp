#include "tools/dremal/property_list.h"

#include <QHeaderView>

#include "dremal/framework/font.h"
#include "dremal/framework/member_table.h"
#include "dremal/framework/property_bag.h"
#include "dremal/framework/text.h"
#include "dremal/host/qt/qt_convert.h"
#include "tools/dremal/designer.h"

namespace dremal::cli {

namespace {

enum Column { kName, kValue, kColumns };

// The rows of a control: each key its WriteProperties writes that names a plain property that
// by-name access reaches, with its value.
std::vector<PropertyBag::Entry> Rows(Control& control) {
  PropertyBag bag;
  bag.KeepDefaults();
  control.WriteProperties(bag);
  std::vector<PropertyBag::Entry> rows;
  for (const PropertyBag::Entry& e : bag.entries()) {
    // A host control's properties may live on its widget (its delegate).
    const MemberInfo* m = ResolveMember(control, e.key).second;
    if (m != nullptr && m->kind == MemberKind::kProperty && m->params.empty() && !m->hidden)
      rows.push_back(e);
  }
  return rows;
}

QString Shown(const Variant& v) {
  if (v.type() == Variant::Type::kFont && v.font()) {
    return QStringLiteral("%1, %2").arg(qt::ToQString(v.font()->Name())).arg(v.font()->Size());
  }
  return qt::ToQString(v.ToText());
}

}  // namespace

PropertyList::PropertyList(Designer& designer, QWidget* parent)
    : QTableWidget(0, kColumns, parent), designer_(designer) {
  setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
  verticalHeader()->hide();
  constexpr int kRowPadding = 6;  // pixels above and below a row's text
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
  horizontalHeader()->setStretchLastSection(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { Edited(item); });
}

void PropertyList::Show(qt::QtSite* site) {
  control_ = site == nullptr ? std::u16string() : site->name();
  Fill();
}

void PropertyList::Fill() {
  filling_ = true;
  qt::QtSite* site = control_.empty() ? nullptr : designer_.form().Find(control_);
  const std::vector<PropertyBag::Entry> rows =
      site == nullptr ? std::vector<PropertyBag::Entry>() : Rows(site->control());
  setRowCount(static_cast<int>(rows.size()));
  for (int i = 0; i < rowCount(); ++i) {
    const PropertyBag::Entry& e = rows[static_cast<size_t>(i)];
    auto* name = new QTableWidgetItem(qt::ToQString(e.key));
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(i, kName, name);
    auto* value = new QTableWidgetItem(Shown(e.value));
    if (e.value.type() == Variant::Type::kFont) value->setFlags(Qt::ItemIsEnabled);
    setItem(i, kValue, value);
  }
  filling_ = false;
}

std::vector<std::u16string> PropertyList::Names() const {
  std::vector<std::u16string> names;
  for (int i = 0; i < rowCount(); ++i) names.push_back(item(i, kName)->text().toStdU16String());
  return names;
}

int PropertyList::RowOf(std::u16string_view property) const {
  for (int i = 0; i < rowCount(); ++i) {
    if (EqualsIgnoreCase(item(i, kName)->text().toStdU16String(), property)) return i;
  }
  return -1;
}

QString PropertyList::ValueOf(std::u16string_view property) const {
  const int row = RowOf(property);
  return row < 0 ? QString() : item(row, kValue)->text();
}

bool PropertyList::Edit(std::u16string_view property, const QString& text) {
  qt::QtSite* site = control_.empty() ? nullptr : designer_.form().Find(control_);
  if (site == nullptr || RowOf(property) < 0) return false;
  bool raised = false;
  const std::u16string name(property);
  const int steps = designer_.undo_stack().count();
  const Variant value = Variant::Text(text.toStdU16String());
  // The control's own check: a refusal raises its error, which the step reports.
  designer_.Change(QStringLiteral("Set %1").arg(qt::ToQString(name)), {control_}, [&] {
    try {
      LetMember(site->control(), name, {}, value);
    } catch (...) {
      raised = true;
      throw;
    }
  });
  Fill();
  // A control at design time may also refuse with a box of its own and keep its value.
  return !raised && (designer_.undo_stack().count() > steps || ValueOf(property) == text);
}

void PropertyList::Edited(QTableWidgetItem* item) {
  if (filling_ || item->column() != kValue) return;
  const std::u16string name = this->item(item->row(), kName)->text().toStdU16String();
  const QString text = item->text();
  // After the edit has ended: the rows are made anew.
  QMetaObject::invokeMethod(
      this, [this, name, text] { Edit(name, text); }, Qt::QueuedConnection);
}

}  // namespace dremal::cli
