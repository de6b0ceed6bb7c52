/*
 * Publishes the properties and methods of each widget type by name, and holds the naming and
 * sorting rules that widgets share. The template helpers add groups of rows to a builder: the
 * caption and list groups start from the common widget rows and the appearance rows, and each
 * Members function then adds what its own type has. Members builds its table on the first call and
 * returns the same table from then on, for all objects of the type. The rows hold pointers to
 * member functions rather than to an object, which is what makes that sharing possible.
 */
#include "dremal/framework/widgets.h"

#include <algorithm>
#include <string>

#include "dremal/framework/text.h"

namespace dremal {

namespace {

// W is the type whose table is being built, while the rows point at Widget's own members, so a
// change here reaches the table of every widget type below.
template <class W>
MemberTableBuilder<W>& AddWidgetMembers(MemberTableBuilder<W>& b) {
  return b.Property(u"Left", &Widget::Left, &Widget::SetLeft)
      .Property(u"Top", &Widget::Top, &Widget::SetTop)
      .Property(u"Width", &Widget::Width, &Widget::SetWidth)
      .Property(u"Height", &Widget::Height, &Widget::SetHeight)
      .Property(u"Visible", &Widget::Visible, &Widget::SetVisible)
      .Property(u"Enabled", &Widget::Enabled, &Widget::SetEnabled)
      .Method(u"SetFocus", &Widget::SetFocus);
}

// Separate from the common rows because Image and Line take those without colours or a font;
// adding a row here leaves their tables as they are.
template <class W>
MemberTableBuilder<W>& AddAppearanceMembers(MemberTableBuilder<W>& b) {
  return b.Property(u"BackColor", &TextWidget::BackColor, &TextWidget::SetBackColor)
      .Property(u"ForeColor", &TextWidget::ForeColor, &TextWidget::SetForeColor)
      .Property(u"Font", &TextWidget::Font, &TextWidget::SetFont);
}

// What a check box, an option button and a label share besides their Value.
template <class W>
MemberTableBuilder<W>& AddCaptionMembers(MemberTableBuilder<W>& b) {
  // The returned reference can be dropped, since the rows go into b itself and the next statement
  // continues with the same builder.
  AddWidgetMembers(b);
  // Caption and Alignment are taken from W, so each type that uses this group must have both.
  // Frame and CommandButton add their Caption row themselves because their tables have no
  // Alignment.
  return AddAppearanceMembers(b)
      .Property(u"Caption", &W::Caption, &W::SetCaption)
      .Property(u"Alignment", &W::Alignment, &W::SetAlignment);
}

template <class W>
MemberTableBuilder<W>& AddListMembers(MemberTableBuilder<W>& b) {
  // Rows given one accessor, such as ListCount, NewIndex and Sorted, have no setter. List and
  // ItemData take an argument named Index, so they are read and set one item at a time.
  AddWidgetMembers(b);
  return AddAppearanceMembers(b)
      .Property(u"ListCount", &ListWidget::ListCount)
      .Property(u"ListIndex", &ListWidget::ListIndex, &ListWidget::SetListIndex)
      .Property(u"List", &ListWidget::List, &ListWidget::SetList, {u"Index"})
      .Property(u"ItemData", &ListWidget::ItemData, &ListWidget::SetItemData, {u"Index"})
      .Property(u"NewIndex", &ListWidget::NewIndex)
      .Property(u"Sorted", &ListWidget::Sorted)
      .Property(u"IMEMode", &ListWidget::IMEMode, &ListWidget::SetIMEMode)
      .Method(u"AddItem", &ListWidget::AddItem, {u"Item", u"Index"})
      .Method(u"RemoveItem", &ListWidget::RemoveItem, {u"Index"})
      .Method(u"Clear", &ListWidget::Clear);
}

}  // namespace

std::u16string Widget::ObjectName() const {
  std::u16string name = Name();
  // The test is whether an index exists, not whether it is nonzero: a widget named Text1 gives
  // "Text1(0)" at index 0, and plain "Text1" without an index.
  if (const auto index = Index()) name += u"(" + FromUtf8(std::to_string(*index)) + u")";
  return name;
}

// The one ordering for sorted lists. A list must already be in this order for SortedInsertPosition
// to search it, so changing the comparison changes where new items land.
bool ListWidget::CollatesBefore(std::u16string_view a, std::u16string_view b) {
  return LessIgnoreCase{}(a, b);
}

// The items must already be sorted by CollatesBefore, because the search is binary. Among a, b, b,
// c a new b gets position 3, behind its equals, so equal items keep the order in which they were
// added. An empty list gives 0, and a text that nothing collates after gives items.size(), the
// place to append.
size_t ListWidget::SortedInsertPosition(const std::vector<std::u16string>& items,
                                        std::u16string_view text) {
  // After every item that collates before the text or equal to it.
  const auto it = std::upper_bound(
      items.begin(), items.end(), text,
      [](std::u16string_view t, const std::u16string& item) { return CollatesBefore(t, item); });
  return static_cast<size_t>(it - items.begin());
}

const MemberTable& TextBox::Members() const {
  // The lambda runs once, on the first call, and C++ guards that initialisation against concurrent
  // callers. The table then lives until the program ends, so callers may keep the returned
  // reference.
  static const MemberTable table = [] {
    MemberTableBuilder<TextBox> b(u"TextBox");
    AddWidgetMembers(b)
        .Property(u"Text", &TextBox::Text, &TextBox::SetText)
        .Property(u"SelStart", &TextBox::SelStart, &TextBox::SetSelStart)
        .Property(u"SelLength", &TextBox::SelLength, &TextBox::SetSelLength)
        .Property(u"SelText", &TextBox::SelText, &TextBox::SetSelText)
        .Property(u"MaxLength", &TextBox::MaxLength, &TextBox::SetMaxLength)
        .Property(u"Alignment", &TextBox::Alignment, &TextBox::SetAlignment)
        .Property(u"IMEMode", &TextBox::IMEMode, &TextBox::SetIMEMode);
    // Continues on the same builder after the statement above. MultiLine and ScrollBars have a
    // getter only.
    AddAppearanceMembers(b)
        .Property(u"Locked", &TextBox::Locked, &TextBox::SetLocked)
        .Property(u"MultiLine", &TextBox::MultiLine)
        .Property(u"ScrollBars", &TextBox::ScrollBars);
    return b.Build();
  }();
  return table;
}

const MemberTable& Image::Members() const {
  static const MemberTable table = [] {
    MemberTableBuilder<Image> b(u"Image");
    AddWidgetMembers(b).Property(u"Picture", &Image::Picture, &Image::SetPicture);
    return b.Build();
  }();
  return table;
}

const MemberTable& Label::Members() const {
  static const MemberTable table = [] {
    MemberTableBuilder<Label> b(u"Label");
    // Label needs nothing beyond the caption group; that group leaves out Value because a label
    // has no such row.
    AddCaptionMembers(b);
    return b.Build();
  }();
  return table;
}

const MemberTable& CheckBox::Members() const {
  static const MemberTable table = [] {
    MemberTableBuilder<CheckBox> b(u"CheckBox");
    // Value comes from CheckBox itself, as OptionButton's does from its own class, so the two rows
    // can differ in type.
    AddCaptionMembers(b).Property(u"Value", &CheckBox::Value, &CheckBox::SetValue);
    return b.Build();
  }();
  return table;
}

const MemberTable& OptionButton::Members() const {
  static const MemberTable table = [] {
    MemberTableBuilder<OptionButton> b(u"OptionButton");
    AddCaptionMembers(b).Property(u"Value", &OptionButton::Value, &OptionButton::SetValue);
    return b.Build();
  }();
  return table;
}

const MemberTable& ComboBox::Members() const {
  static const MemberTable table = [] {
    MemberTableBuilder<ComboBox> b(u"ComboBox");
    // The text and selection rows point at ComboBox's own members; nothing is taken over from the
    // TextBox table, so a row added there does not appear here.
    AddListMembers(b)
        .Property(u"Style", &ComboBox::Style)
        .Property(u"Text", &ComboBox::Text, &ComboBox::SetText)
        .Property(u"SelStart", &ComboBox::SelStart, &ComboBox::SetSelStart)
        .Property(u"SelLength", &ComboBox::SelLength, &ComboBox::SetSelLength)
        .Property(u"SelText", &ComboBox::SelText, &ComboBox::SetSelText)
        .Property(u"Locked", &ComboBox::Locked, &ComboBox::SetLocked);
    return b.Build();
  }();
  return table;
}

const MemberTable& ListBox::Members() const {
  static const MemberTable table = [] {
    MemberTableBuilder<ListBox> b(u"ListBox");
    // Selected takes an Index like List does, while SelCount, MultiSelect and IntegralHeight can
    // only be read.
    AddListMembers(b)
        .Property(u"HorizontalExtent", &ListBox::HorizontalExtent, &ListBox::SetHorizontalExtent)
        .Property(u"Text", &ListBox::Text, &ListBox::SetText)
        .Property(u"Selected", &ListBox::Selected, &ListBox::SetSelected, {u"Index"})
        .Property(u"SelCount", &ListBox::SelCount)
        .Property(u"TopIndex", &ListBox::TopIndex, &ListBox::SetTopIndex)
        .Property(u"Columns", &ListBox::Columns, &ListBox::SetColumns)
        .Property(u"MultiSelect", &ListBox::MultiSelect)
        .Property(u"IntegralHeight", &ListBox::IntegralHeight);
    return b.Build();
  }();
  return table;
}

const MemberTable& Frame::Members() const {
  static const MemberTable table = [] {
    MemberTableBuilder<Frame> b(u"Frame");
    AddWidgetMembers(b);
    AddAppearanceMembers(b)
        .Property(u"Caption", &Frame::Caption, &Frame::SetCaption)
        .Property(u"BorderStyle", &Frame::BorderStyle, &Frame::SetBorderStyle);
    return b.Build();
  }();
  return table;
}

const MemberTable& Line::Members() const {
  static const MemberTable table = [] {
    MemberTableBuilder<Line> b(u"Line");
    // A line has its two end points as rows in addition to the common Left, Top, Width and Height.
    AddWidgetMembers(b)
        .Property(u"X1", &Line::X1, &Line::SetX1)
        .Property(u"Y1", &Line::Y1, &Line::SetY1)
        .Property(u"X2", &Line::X2, &Line::SetX2)
        .Property(u"Y2", &Line::Y2, &Line::SetY2)
        .Property(u"BorderColor", &Line::BorderColor, &Line::SetBorderColor)
        .Property(u"BorderWidth", &Line::BorderWidth, &Line::SetBorderWidth)
        .Property(u"BorderStyle", &Line::BorderStyle, &Line::SetBorderStyle);
    return b.Build();
  }();
  return table;
}

const MemberTable& CommandButton::Members() const {
  static const MemberTable table = [] {
    MemberTableBuilder<CommandButton> b(u"CommandButton");
    AddWidgetMembers(b);
    AddAppearanceMembers(b).Property(u"Caption", &CommandButton::Caption,
                                     &CommandButton::SetCaption);
    return b.Build();
  }();
  return table;
}

}  // namespace dremal
