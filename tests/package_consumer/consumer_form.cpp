// A uic form of a NumInputBox and a SettingHandle on the Qt host: shown, the NumInputBox has
// the Mode and KeyName of the .ui file, and the SettingHandle, invisible at run time, is hidden.
// Prints "Mode=3 KeyName=Quantity SettingHandle hidden".
#include <QApplication>
#include <iostream>

#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/designer/widgets.h"
#include "dremal/framework/text.h"
#include "ui_order.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  Ui::OrderForm ui;
  ui.setupUi(&window);
  window.show();
  auto& quantity = ui.txtQuantity->control<dremal::NumInputBox>();
  const bool hidden = !ui.setOrder->isVisible();
  std::cout << "Mode=" << quantity.Mode() << " KeyName=" << dremal::ToUtf8(quantity.KeyName())
            << (hidden ? " SettingHandle hidden" : " SettingHandle shown") << "\n";
  return quantity.Mode() == dremal::kModePlusInteger && hidden ? 0 : 1;
}
