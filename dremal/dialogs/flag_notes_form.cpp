/*
 * Fills a form with one text box of fixed notes and keeps that box in proportion to the form. The
 * constructor creates the box and puts the joined text from Notes into it, and Resize later gives
 * it its place from the site's current size. Widget lookups by name go to that same box, which the
 * form owns.
 */
#include "dremal/dialogs/flag_notes_form.h"

#include <array>

namespace dremal {
namespace {

// Where txtDescription sits, as parts of the form's inside.
constexpr float kLeftPart = 0.02F;
constexpr float kTopPart = 0.02F;
constexpr float kWidthPart = 0.96F;
constexpr float kHeightPart = 0.90F;

// Adjacent literals join into one note and only a comma ends it. A dropped comma would merge two
// notes and leave the tenth entry empty, because the array size is fixed at ten.
constexpr std::array<std::u16string_view, 10> kNotes = {
    u"●エクスプローラ形式 (Explorer) とショートカットを解決しない指定 (NoDereferenceLinks) "
    u"が働くのは、Windows 95 と Windows NT 4.0 の上だけです。",
    u"●Windows 95 でエクスプローラ形式のダイアログから複数のファイルを選ぶと、"
    u"返されるファイル名どうしは NULL 文字で区切られます。",
    u"●Windows 95 のシェルを持たない以前の Windows NT では、複数のファイル名は空白で"
    u"区切られて返されるため、長いファイル名を返すことができません。",
    u"●Windows NT 4.0 と Windows 95 では、複数選択 (AllowMultiselect) を指定しなければ、"
    u"エクスプローラ形式と長いファイル名 (LongNames) がはじめから使われます。",
    u"●したがってその場合は、エクスプローラ形式や長いファイル名を一つずつ指定しても"
    u"何も変わりません。",
    u"●同じシステムで複数選択だけを指定すると、長いファイル名は使えなくなります。",
    u"●複数のファイル名は空白で区切って返されますが、長いファイル名は空白を含むことが"
    u"あるからです。",
    u"●Windows NT 3.51 にはこれを避ける手段がなく、複数選択にすると長いファイル名は"
    u"表示されません。",
    u"●Windows 95 では、エクスプローラ形式の指定を加えれば、複数選択でも長いファイル名が"
    u"使えます。",
    u"●その場合ファイル名は NULL 文字で区切って返されるので、複数選択とエクスプローラ形式を"
    u"組み合わせるときは、返された文字列を分けるコードを見直す必要があるかもしれません。",
};

}  // namespace

frmFILEDLG::frmFILEDLG(ControlSite& site)
    : Control(site),
      description_(site.widgets().CreateTextBox(
          u"txtDescription", TextBoxStyle{.multi_line = true, .scroll_bars = kScrollVertical},
          nullptr)) {
  description_->SetText(Notes());
}

frmFILEDLG::~frmFILEDLG() = default;

const ControlClass& frmFILEDLG::Class() {
  static const ControlClass c{
      .name = u"frmFILEDLG",
      .design_width = kWidth,
      .design_height = kHeight,
      .create = MakeControl<frmFILEDLG>,
  };
  return c;
}

const MemberTable& frmFILEDLG::Members() const {
  static const MemberTable table = MemberTableBuilder<frmFILEDLG>(u"frmFILEDLG").Build();
  return table;
}

std::u16string frmFILEDLG::Notes() {
  std::u16string out;
  for (size_t i = 0; i < kNotes.size(); ++i) {
    // The break goes in front of every note but the first, so ten notes get nine breaks and the
    // text neither starts nor ends with one.
    if (i != 0) out += u"\r\n\r\n";
    out += kNotes[i];
  }
  return out;
}

void frmFILEDLG::Resize() {
  // An inside of 7200 by 5400 puts the box at 144, 108 with a size of 6912 by 4860. That leaves
  // 144 free on the right and 432 below.
  const float w = site().Width(), h = site().Height();
  description_->Move(w * kLeftPart, h * kTopPart, w * kWidthPart, h * kHeightPart);
}

Widget* frmFILEDLG::FindWidget(std::u16string_view name, std::optional<int16_t> index) {
  return MatchWidget(name, index, {description_.get()});
}

}  // namespace dremal
