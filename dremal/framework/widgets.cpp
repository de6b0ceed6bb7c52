#include "dremal/framework/widgets.h"

namespace dremal {

namespace {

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

}  // namespace

const MemberTable& TextBox::Members() const {
  static const MemberTable table = [] {
    MemberTableBuilder<TextBox> b(u"TextBox");
    AddWidgetMembers(b)
        .Property(u"Text", &TextBox::Text, &TextBox::SetText)
        .Property(u"SelStart", &TextBox::SelStart, &TextBox::SetSelStart)
        .Property(u"SelLength", &TextBox::SelLength, &TextBox::SetSelLength)
        .Property(u"SelText", &TextBox::SelText, &TextBox::SetSelText)
        .Property(u"MaxLength", &TextBox::MaxLength, &TextBox::SetMaxLength)
        .Property(u"Alignment", &TextBox::Alignment, &TextBox::SetAlignment)
        .Property(u"IMEMode", &TextBox::IMEMode, &TextBox::SetIMEMode)
        .Property(u"BackColor", &TextWidget::BackColor, &TextWidget::SetBackColor)
        .Property(u"ForeColor", &TextWidget::ForeColor, &TextWidget::SetForeColor)
        .Property(u"Font", &TextWidget::Font, &TextWidget::SetFont);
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

const MemberTable& CommandButton::Members() const {
  static const MemberTable table =
      MemberTableBuilder<CommandButton>(u"CommandButton")
          .Property(u"Caption", &CommandButton::Caption, &CommandButton::SetCaption)
          .Property(u"Enabled", &Widget::Enabled, &Widget::SetEnabled)
          .Property(u"Visible", &Widget::Visible, &Widget::SetVisible)
          .Method(u"SetFocus", &Widget::SetFocus)
          .Build();
  return table;
}

}  // namespace dremal
