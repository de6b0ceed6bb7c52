// Places a NumInputBox on a headless form, sets its Mode through the typed API and its
// UpperLimit by name (names in UTF-8), types into it and prints what it holds:
// "Text=129 Mode=3 UpperLimit=500".
#include <dremal/dremal.h>

#include <iostream>

int main() {
  dremal::headless::HeadlessHost host;
  host.SetUserMode(true);
  dremal::headless::HeadlessForm& form = host.NewForm("Form1");
  auto& box = form.Place<dremal::NumInputBox>("txtQuantity", {120, 120, 2400, 390});
  box.SetMode(dremal::kModePlusInteger);
  dremal::LetMember(box, "UpperLimit", {}, dremal::Variant::Double(500));
  auto& edit = dynamic_cast<dremal::headless::HeadlessWidgetBase&>(*box.FirstWidget());
  for (char16_t c : std::u16string(u"1x29")) {
    const auto code = static_cast<int16_t>(c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c);
    edit.UserKey(code, 0, c);
  }
  std::cout << "Text=" << dremal::ToUtf8(box.Text()) << " Mode=" << box.Mode()
            << " UpperLimit=" << dremal::ToUtf8(dremal::GetMember(box, "UpperLimit").ToText())
            << "\n";
  return box.Text() == u"129" ? 0 : 1;
}
