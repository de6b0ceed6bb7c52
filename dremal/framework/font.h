// Font: the host's font object, shared by reference. Assigning a font to a control and then
// changing the font changes the control: the control and its widgets hold the same object.
//
//   auto f = Font::Make(u"Arial", 9);
//   box.SetFont(f);
//   f->SetBold(true);   // the box's text is bold now
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dremal/framework/member_table.h"

namespace dremal {

class Font : public Object, public std::enable_shared_from_this<Font> {
 public:
  static FontPtr Make(TextArg name, float size, bool bold = false, bool italic = false,
                      bool underline = false, bool strikethrough = false);

  const std::u16string& Name() const { return name_; }
  void SetName(TextArg v);
  float Size() const { return size_; }
  void SetSize(float v);  // Error 380 for a size not above 0 or above 2160
  bool Bold() const { return bold_; }
  void SetBold(bool v);
  bool Italic() const { return italic_; }
  void SetItalic(bool v);
  bool Underline() const { return underline_; }
  void SetUnderline(bool v);
  bool Strikethrough() const { return strikethrough_; }
  void SetStrikethrough(bool v);

  // Same face, size and style (not the same object).
  bool SameAs(const Font& other) const;
  FontPtr Clone() const;

  // Called after every change, so that a real widget can take the new font. Returns an id
  // for Unwatch.
  int Watch(std::function<void()> on_change);
  void Unwatch(int id);

  const MemberTable& Members() const override;

 private:
  void Changed();
  std::u16string name_;
  float size_ = 9;
  bool bold_ = false, italic_ = false, underline_ = false, strikethrough_ = false;
  std::vector<std::pair<int, std::function<void()>>> watchers_;
  int next_watch_ = 1;
};

}  // namespace dremal
