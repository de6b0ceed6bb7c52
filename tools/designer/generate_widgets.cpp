// Writes the ControlWidget class of each public control (dremal/designer/widgets.h) and their
// factory (widgets.cpp) from the library's class list, so that a control joins Qt Designer and
// uic forms by joining the class list.
//
//   dremal_generate_widgets OUT_HEADER OUT_SOURCE
#include <cctype>
#include <fstream>
#include <iostream>
#include <string>

#include "dremal/framework/enumerations.h"
#include "dremal/framework/keys_and_colors.h"
#include "dremal/framework/text.h"
#include "dremal/module/classes.h"
#include "tools/designer/design_properties.h"

namespace {

constexpr const char* kUsage = "usage: dremal_generate_widgets OUT_HEADER OUT_SOURCE\n";

bool IsIdentifier(const std::string& s) {
  if (s.empty() || (std::isdigit(static_cast<unsigned char>(s[0])) != 0)) return false;
  for (char c : s) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') return false;
  }
  return true;
}

// A design property of `cls` named as the companion of one of its colour properties would be
// declared twice: the property so named, nullptr for none.
const dremal::designer::DesignProperty* CompanionClash(const dremal::ControlClass& cls) {
  for (const auto& p : dremal::designer::DesignProperties(cls)) {
    if (dremal::designer::ColorOfCompanion(cls, p.name) != nullptr) return &p;
  }
  return nullptr;
}

// Each library enumeration as a Qt enumeration of the same name in a namespace of that name
// (enums::InputMode::InputMode), so that a property typed with it shows its named constants
// in Designer, and the name Designer writes into a .ui file for a constant
// (dremal::designer::enums::InputMode::Free) is the constant's in C++ for uic. The type is
// 32 bits wide, as the library's value is, so that any value a control may refuse (99 for a
// Mode of 0 to 4) is a value of the type too.
void WriteEnumerations(std::ostream& out) {
  out << "\n// The library's enumerations, for the widgets' properties typed with them.\n"
         "namespace enums {\n";
  for (const dremal::Enumeration& e : dremal::enumeration_data::kEnumerations) {
    const std::string name = dremal::ToUtf8(e.name);
    out << "\nnamespace " << name << " {\nQ_NAMESPACE\nenum " << name << " : int32_t {\n";
    for (const dremal::EnumConstant& c : e.values) {
      out << "  " << dremal::ToUtf8(c.name) << " = " << c.value << ",\n";
    }
    out << "};\nQ_ENUM_NS(" << name << ")\n}  // namespace " << name << "\n";
  }
  out << "\n}  // namespace enums\n";
}

// The C++ type of the Qt enumeration of `e`.
std::string EnumType(const dremal::Enumeration& e) {
  const std::string name = dremal::ToUtf8(e.name);
  return "enums::" + name + "::" + name;
}

// A property typed with an enumeration, as a Qt property of that enumeration over the design
// value that the widget keeps (an int, as a dynamic property holds it).
void WriteEnumProperty(std::ostream& out, const dremal::designer::DesignProperty& p,
                       const dremal::Enumeration& e) {
  const std::string name = dremal::ToUtf8(p.name), type = EnumType(e);
  out << "  Q_PROPERTY(dremal::designer::" << type << " " << name << " READ " << name
      << " WRITE set" << name << ")\n";
}

void WriteEnumAccessors(std::ostream& out, const dremal::designer::DesignProperty& p,
                        const dremal::Enumeration& e) {
  const std::string name = dremal::ToUtf8(p.name), type = EnumType(e);
  out << "  " << type << " " << name << "() const { return static_cast<" << type
      << ">(DesignValue(\"" << name << "\").toInt()); }\n"
      << "  void set" << name << "(" << type << " v) { SetDesignValue(\"" << name
      << "\", QVariant(static_cast<int>(v))); }\n";
}

// The system colours by name, and OwnColor for a colour of one's own, as the Qt enumeration of
// the System companions of the colour properties.
void WriteSystemColors(std::ostream& out) {
  out << "\n// The system colours by name (0x800000NN for the colour of index NN), and OwnColor "
         "for\n"
         "// a colour of one's own: the choices of the colour properties' System companions.\n"
         "namespace SystemColor {\nQ_NAMESPACE\nenum SystemColor : int32_t {\n"
      << "  OwnColor = " << dremal::designer::kOwnColorChoice << ",\n";
  for (const dremal::SystemColorName& n : dremal::SystemColorNames()) {
    out << "  " << dremal::ToUtf8(n.name) << " = " << n.index << ",\n";
  }
  out << "};\nQ_ENUM_NS(SystemColor)\n}  // namespace SystemColor\n";
}

// The companions of a colour property (NAME + "System", NAME + "Rgb"): real properties over
// the number that the dynamic property NAME holds, shown by Designer and never written into a
// .ui file.
void WriteColorProperties(std::ostream& out, const dremal::designer::DesignProperty& p) {
  const std::string name = dremal::ToUtf8(p.name);
  const std::string system = name + dremal::ToUtf8(dremal::designer::kSystemColorSuffix);
  const std::string rgb = name + dremal::ToUtf8(dremal::designer::kRgbColorSuffix);
  out << "  Q_PROPERTY(dremal::designer::SystemColor::SystemColor " << system << " READ " << system
      << " WRITE set" << system << " RESET reset" << system << " STORED false)\n"
      << "  Q_PROPERTY(QColor " << rgb << " READ " << rgb << " WRITE set" << rgb << " RESET reset"
      << rgb << " STORED false)\n";
}

void WriteColorAccessors(std::ostream& out, const dremal::designer::DesignProperty& p) {
  const std::string name = dremal::ToUtf8(p.name);
  const std::string system = name + dremal::ToUtf8(dremal::designer::kSystemColorSuffix);
  const std::string rgb = name + dremal::ToUtf8(dremal::designer::kRgbColorSuffix);
  out << "  SystemColor::SystemColor " << system
      << "() const { return static_cast<SystemColor::SystemColor>(ColorChoice(\"" << name
      << "\")); }\n"
      << "  void set" << system << "(SystemColor::SystemColor v) { SetColorChoice(\"" << name
      << "\", v); }\n"
      << "  void reset" << system << "() { ResetColor(\"" << name << "\"); }\n"
      << "  QColor " << rgb << "() const { return ShownColor(\"" << name << "\"); }\n"
      << "  void set" << rgb << "(const QColor& c) { SetShownColor(\"" << name << "\", c); }\n"
      << "  void reset" << rgb << "() { ResetColor(\"" << name << "\"); }\n";
}

void WriteHeader(std::ostream& out) {
  out << "// The ControlWidget class of each public control of the library, in the order the\n"
         "// library declares them, and their factory. Made from the class list by\n"
         "// tools/designer/generate_widgets.cpp when the library is built.\n"
         "#pragma once\n\n"
         "#include <QColor>\n#include <QWidget>\n#include <cstdint>\n#include <string_view>\n\n"
         "#include \"dremal/designer/control_widget.h\"\n\n"
         "namespace dremal::designer {\n";
  WriteEnumerations(out);
  WriteSystemColors(out);
  for (const dremal::ControlClass& c : dremal::ControlClasses()) {
    const std::string name = dremal::ToUtf8(c.name);
    out << "\nclass " << name << " : public ControlWidget {\n  Q_OBJECT\n";
    const auto props = dremal::designer::DesignProperties(c);
    for (const auto& p : props) {
      if (const auto* e = dremal::designer::QtEnumerationOf(p)) WriteEnumProperty(out, p, *e);
      if (dremal::designer::IsColorProperty(p)) WriteColorProperties(out, p);
    }
    out << "\n public:\n"
        << "  explicit " << name << "(QWidget* parent = nullptr) : ControlWidget(u\"" << name
        << "\", parent) {}\n";
    for (const auto& p : props) {
      if (const auto* e = dremal::designer::QtEnumerationOf(p)) WriteEnumAccessors(out, p, *e);
      if (dremal::designer::IsColorProperty(p)) WriteColorAccessors(out, p);
    }
    out << "};\n";
  }
  out << "\n// A new widget of the library class of that name; nullptr for a name the library "
         "lacks.\nControlWidget* NewControlWidget(std::u16string_view class_name, QWidget* "
         "parent);\n\n}  // namespace dremal::designer\n";
}

void WriteSource(std::ostream& out) {
  out << "#include \"dremal/designer/widgets.h\"\n\nnamespace dremal::designer {\n\n"
         "ControlWidget* NewControlWidget(std::u16string_view class_name, QWidget* parent) {\n";
  for (const dremal::ControlClass& c : dremal::ControlClasses()) {
    const std::string name = dremal::ToUtf8(c.name);
    out << "  if (class_name == u\"" << name << "\") return new " << name << "(parent);\n";
  }
  out << "  return nullptr;\n}\n\n}  // namespace dremal::designer\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << kUsage;
    return 2;
  }
  for (const dremal::ControlClass& c : dremal::ControlClasses()) {
    if (!IsIdentifier(dremal::ToUtf8(c.name))) {
      std::cerr << "dremal_generate_widgets: a class name is not a C++ name: "
                << dremal::ToUtf8(c.name) << "\n";
      return 1;
    }
    if (const auto* p = CompanionClash(c)) {
      std::cerr << "dremal_generate_widgets: " << dremal::ToUtf8(c.name) << "."
                << dremal::ToUtf8(p->name) << " has the name of a colour's companion\n";
      return 1;
    }
  }
  std::ofstream header(argv[1]), source(argv[2]);
  WriteHeader(header);
  WriteSource(source);
  header.close();
  source.close();
  if (!header || !source) {
    std::cerr << "dremal_generate_widgets: cannot write " << argv[1] << " or " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
