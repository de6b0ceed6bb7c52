#include "tools/dremal/property_list.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <optional>

#include "dremal/framework/font.h"
#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/member_table.h"
#include "dremal/framework/property_bag.h"
#include "dremal/framework/text.h"
#include "dremal/host/qt/qt_convert.h"
#include "tools/dremal/designer.h"

namespace dremal::cli {

namespace {

enum Column { kName, kValue, kColumns };

struct Row {
  PropertyBag::Entry entry;
  ValueType type;
};

// The rows of a control: each key its WriteProperties writes that names a plain property that
// by-name access reaches, with its value.
std::vector<Row> Rows(Control& control) {
  PropertyBag bag;
  bag.KeepDefaults();
  control.WriteProperties(bag);
  std::vector<Row> rows;
  for (const PropertyBag::Entry& e : bag.entries()) {
    // A host control's properties may live on its widget (its delegate).
    const MemberInfo* m = ResolveMember(control, e.key).second;
    if (m != nullptr && m->kind == MemberKind::kProperty && m->params.empty() && !m->hidden)
      rows.push_back(Row{e, m->type});
  }
  return rows;
}

// A colour by its system colour's name or as &H00BBGGRR&, a font by face and size, the rest as
// its text.
QString Shown(const Row& row) {
  const Variant& v = row.entry.value;
  if (v.type() == Variant::Type::kFont && v.font()) {
    return QStringLiteral("%1, %2").arg(qt::ToQString(v.font()->Name())).arg(v.font()->Size());
  }
  if (row.type == ValueType::kColor)
    return qt::ToQString(ColorText(ValueTraits<uint32_t>::From(v)));
  return qt::ToQString(v.ToText());
}

// A swatch of the colour a row holds, as the host paints it.
QIcon Swatch(const Row& row, const QPalette& palette) {
  constexpr int kSwatchSize = 12;
  QPixmap swatch(kSwatchSize, kSwatchSize);
  swatch.fill(qt::ToQColor(ValueTraits<uint32_t>::From(row.entry.value), palette));
  return QIcon(swatch);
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
  const std::vector<Row> rows = site == nullptr ? std::vector<Row>() : Rows(site->control());
  setRowCount(static_cast<int>(rows.size()));
  colors_.clear();
  for (int i = 0; i < rowCount(); ++i) {
    const Row& row = rows[static_cast<size_t>(i)];
    auto* name = new QTableWidgetItem(qt::ToQString(row.entry.key));
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(i, kName, name);
    auto* value = new QTableWidgetItem(Shown(row));
    if (row.entry.value.type() == Variant::Type::kFont) value->setFlags(Qt::ItemIsEnabled);
    if (row.type == ValueType::kColor) {
      value->setIcon(Swatch(row, palette()));
      colors_.push_back(row.entry.key);
    }
    setItem(i, kValue, value);
  }
  filling_ = false;
}

std::vector<std::u16string> PropertyList::Names() const {
  std::vector<std::u16string> names;
  for (int i = 0; i < rowCount(); ++i) names.push_back(item(i, kName)->text().toStdU16String());
  return names;
}

bool PropertyList::IsColorRow(std::u16string_view property) const {
  for (const std::u16string& c : colors_) {
    if (EqualsIgnoreCase(c, property)) return true;
  }
  return false;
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
  // A colour also by the text it shows (a system colour's name, &H00BBGGRR&).
  std::optional<uint32_t> color;
  if (IsColorRow(name)) color = ColorFromText(text.toStdU16String());
  const Variant value =
      color ? ValueTraits<uint32_t>::To(*color) : Variant::Text(text.toStdU16String());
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
