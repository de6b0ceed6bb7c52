/*
 * Holds a font's attributes and reports changes to registered callbacks. Each setter stores its
 * value and then runs the callbacks, even when the value is the same as before. Make fills the
 * fields directly and so notifies nobody. The member table leads to the same setters, so a change
 * made by name is reported as well.
 */
#include "dremal/framework/font.h"

#include <algorithm>

namespace dremal {

FontPtr Font::Make(TextArg name, float size, bool bold, bool italic, bool underline,
                   bool strikethrough) {
  auto f = std::make_shared<Font>();
  f->name_ = std::move(name).text();
  f->size_ = size;
  f->bold_ = bold;
  f->italic_ = italic;
  f->underline_ = underline;
  f->strikethrough_ = strikethrough;
  return f;
}

void Font::SetName(TextArg v) {
  name_ = std::move(v).text();
  Changed();
}
void Font::SetSize(float v) {
  // Written as a negated range so that NaN, which fails every comparison, is refused too. The
  // throw comes before the store, so the old size stays.
  if (!(v > 0 && v <= 2160)) throw Error::Standard(kErrInvalidPropertyValue);
  size_ = v;
  Changed();
}
void Font::SetBold(bool v) {
  bold_ = v;
  Changed();
}
void Font::SetItalic(bool v) {
  italic_ = v;
  Changed();
}
void Font::SetUnderline(bool v) {
  underline_ = v;
  Changed();
}
void Font::SetStrikethrough(bool v) {
  strikethrough_ = v;
  Changed();
}

bool Font::SameAs(const Font& o) const {
  return name_ == o.name_ && size_ == o.size_ && bold_ == o.bold_ && italic_ == o.italic_ &&
         underline_ == o.underline_ && strikethrough_ == o.strikethrough_;
}

FontPtr Font::Clone() const {
  // The copy starts without watchers, as Make does not carry them over.
  return Make(name_, size_, bold_, italic_, underline_, strikethrough_);
}

int Font::Watch(std::function<void()> on_change) {
  watchers_.emplace_back(next_watch_, std::move(on_change));
  // Ids only count up, so an id that was removed does not come to mean a later watcher.
  return next_watch_++;
}

void Font::Unwatch(int id) {
  std::erase_if(watchers_, [id](const auto& w) { return w.first == id; });
}

void Font::Changed() {
  // Runs over a copy, because a callback may call Watch or Unwatch and change the list; one
  // removed during the round is still called in it.
  const auto copy = watchers_;
  for (const auto& w : copy) w.second();
}

const MemberTable& Font::Members() const {
  static const MemberTable table =
      MemberTableBuilder<Font>(u"Font")
          .Property(u"Name", &Font::Name, &Font::SetName)
          .Property(u"Size", &Font::Size, &Font::SetSize)
          .Property(u"Bold", &Font::Bold, &Font::SetBold)
          .Property(u"Italic", &Font::Italic, &Font::SetItalic)
          .Property(u"Underline", &Font::Underline, &Font::SetUnderline)
          .Property(u"Strikethrough", &Font::Strikethrough, &Font::SetStrikethrough)
          .Build();
  return table;
}

}  // namespace dremal
