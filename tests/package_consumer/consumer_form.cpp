// A uic form of a NumInputBox and a SettingHandle on the Qt host: shown, the NumInputBox has
// the Mode and KeyName of the .ui file, and the SettingHandle, invisible at run time, is hidden.
// Prints "Mode=3 KeyName=Quantity SettingHandle hidden". docs/designer.md shows its first
// lines.
#include <dremal/qt.h>

#include <QApplication>
#include <iostream>

#include "ui_order.h"  // written by uic from order.ui (AUTOUIC)

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  Ui::OrderForm ui;
  ui.setupUi(&window);  // new dremal::designer::NumInputBox(...), setProperty("Mode", 3) ...
  window.show();        // each control is loaded here
  auto& quantity = ui.txtQuantity->control<dremal::NumInputBox>();
  quantity.Change.Connect([&] { std::cout << "Text=" << dremal::ToUtf8(quantity.Text()) << "\n"; });

  const bool hidden = !ui.setOrder->isVisible();
  std::cout << "Mode=" << quantity.Mode() << " KeyName=" << dremal::ToUtf8(quantity.KeyName())
            << (hidden ? " SettingHandle hidden" : " SettingHandle shown") << "\n";
  return quantity.Mode() == dremal::kModePlusInteger && hidden ? 0 : 1;
}
