#include "dremal/controls/lists/list_value_control.h"

#include "dremal/controls/common/delimited_split.h"
#include "dremal/framework/number_text.h"

namespace dremal {

namespace {

constexpr CatalogEntry kTexts[] = {
    {kMsgIrregularString, u"不正な文字列です", u"Irregal string."},
    {kMsgDefaultBelowMinusOne, u"-1以上の値を入力して下さい", u"Enter not less than -1 ."},
    {kMsgDefaultBeyondLastItem, u"現在のリスト番号の最大値を越えています",
     u"Out of now maximum list number."},
};

constexpr MessageCatalog kCatalog(kTexts);

const ListValueFields kFirst;

bool IsItemDataCharacter(char16_t c) { return (c >= u'0' && c <= u'9') || c == kListDelimiter; }

}  // namespace

const MessageCatalog& ListValueControl::Catalog() { return kCatalog; }

void ListValueControl::ShowMessage(int32_t id) {
  ShowErrorBox(site(), kCatalog, kCatalog.Get(id, site()));
}

void ListValueControl::ForwardKeys(Event<int16_t, int16_t>& down, Event<int16_t>& press,
                                   Event<int16_t, int16_t>& up) {
  list_->on_key_down = [&down](int16_t& key_code, int16_t& shift) { down(key_code, shift); };
  list_->on_key_press = [&press](int16_t& key_ascii) { press(key_ascii); };
  list_->on_key_up = [&up](int16_t& key_code, int16_t& shift) { up(key_code, shift); };
}

// --- appearance -----------------------------------------------------------------------

void ListValueControl::SetBackColor(Color c) {
  list_->SetBackColor(c);
  Changed(u"BackColor");
}

void ListValueControl::SetForeColor(Color c) {
  list_->SetForeColor(c);
  Changed(u"ForeColor");
}

void ListValueControl::SetFont(FontPtr f) {
  if (!f) throw Error::Standard(kErrInvalidPropertyValue);
  list_->SetFont(std::move(f));
  Changed(u"Font");
}

void ListValueControl::SetEnabled(bool v) {
  list_->SetEnabled(v);
  Changed(u"Enabled");
}

void ListValueControl::SetIMEMode(int32_t v) {
  RequireInt16(v);
  list_->SetIMEMode(v);
  Changed(u"IMEMode");
}

// --- items and selection --------------------------------------------------------------

void ListValueControl::SetItemData(int16_t index, int32_t v) {
  list_->SetItemData(index, v);
  Changed(u"ItemData");
}

void ListValueControl::SetList(int16_t index, std::u16string v) {
  list_->SetList(index, std::move(v));
  Changed(u"List");
}

void ListValueControl::SetListIndex(int16_t v) {
  list_->SetListIndex(v);
  Changed(u"ListIndex");
}

void ListValueControl::SetValue(int16_t v) {
  list_->SetListIndex(v);
  Changed(u"Value");
}

// --- the delimited texts --------------------------------------------------------------

void ListValueControl::SetDefaultValue(int16_t v) {
  RequireDesignTime();
  if (v < -1) {
    ShowMessage(kMsgDefaultBelowMinusOne);
    return;
  }
  if (v > list_->ListCount() - 1) {
    ShowMessage(kMsgDefaultBeyondLastItem);
    return;
  }
  fields_.default_value = v;
  Changed(u"DefaultValue");
  SetValue(v);
}

void ListValueControl::SetItemDataNums(std::u16string v) {
  for (char16_t c : v) {
    if (!IsItemDataCharacter(c)) {
      ShowMessage(kMsgIrregularString);
      return;
    }
  }
  fields_.item_data_nums = std::move(v);
  Changed(u"ItemDataNums");
  AssignItemData();
}

void ListValueControl::SetListTexts(std::u16string v) {
  CheckListTexts(v);
  fields_.list_texts = std::move(v);
  Changed(u"ListTexts");
  RebuildList();
}

void ListValueControl::RebuildList() {
  list_->Clear();
  if (fields_.list_texts.empty()) return;
  for (std::u16string& item : DelimitedSplit(fields_.list_texts)) list_->AddItem(std::move(item));
  site().Refresh();
}

void ListValueControl::AssignItemData() {
  if (fields_.item_data_nums.empty()) return;
  const std::vector<std::u16string> values = DelimitedSplit(fields_.item_data_nums);
  const int16_t count = list_->ListCount();
  const int32_t locale = site().ambient().LocaleID();
  for (int16_t i = 0; i < count; ++i) {
    if (static_cast<size_t>(i) >= values.size()) throw Error::Standard(kErrSubscript);
    const ParseResult number = ParseNumber(values[static_cast<size_t>(i)], locale);
    if (number.status != ParseStatus::kOk) {
      ShowMessage(kMsgIrregularString);
      return;
    }
    list_->SetItemData(i, Variant::Double(number.value).ToInt32());
  }
  site().Refresh();
}

// --- stored value ---------------------------------------------------------------------

void ListValueControl::Cls() { list_->SetListIndex(-1); }
void ListValueControl::Refresh() { site().Refresh(); }
void ListValueControl::Store() {
  stored_value_ = Variant::Text(Variant::Int16(ListIndex()).ToText());
}

void ListValueControl::Restore() {
  if (stored_value_ == Variant::Text(u"")) return;
  list_->SetListIndex(stored_value_.ToInt16());
}

void ListValueControl::RestoreDefault() { list_->SetListIndex(fields_.default_value); }

// --- persistence ----------------------------------------------------------------------

void ListValueControl::InitListFields() {
  fields_ = kFirst;
  key_name_.clear();
  section_name_.clear();
}

void ListValueControl::ReadListFields(const PropertyBag& bag) {
  ListValueFields& f = fields_;
  f.default_value = ReadSaved(bag, u"DefaultValue", kFirst.default_value);
  f.item_data_nums = ReadSaved(bag, u"ItemDataNums", kFirst.item_data_nums);
  key_name_ = ReadSaved(bag, u"KeyName", std::u16string());
  f.list_texts = ReadSaved(bag, u"ListTexts", kFirst.list_texts);
  section_name_ = ReadSaved(bag, u"SectionName", std::u16string());
}

void ListValueControl::LoadList() {
  // The fields keep what was read, so saving again loses nothing. A design the control cannot
  // apply raises to the host's load: a ListTexts the split refuses (error 6), too few numbers
  // (error 9) or one beyond 32 bits (error 6), a DefaultValue the rebuilt list does not have
  // (the widget's error 380); what came before stays applied.
  RebuildList();
  AssignItemData();
  list_->SetListIndex(fields_.default_value);
}

void ListValueControl::WriteListFields(PropertyBag& bag) const {
  const ListValueFields& f = fields_;
  WriteSaved(bag, u"DefaultValue", f.default_value, kFirst.default_value);
  // Written in this spelling and read as "ItemDataNums": the bag's keys ignore case.
  WriteSaved(bag, u"ItemdataNums", f.item_data_nums, kFirst.item_data_nums);
  WriteSaved(bag, u"KeyName", key_name_, std::u16string());
  WriteSaved(bag, u"ListTexts", f.list_texts, kFirst.list_texts);
  WriteSaved(bag, u"SectionName", section_name_, std::u16string());
}

}  // namespace dremal
