#include "dremal/module/type_library.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "dremal/framework/enumerations.h"
#include "dremal/framework/member_table.h"
#include "dremal/framework/text.h"
#include "dremal/module/public_classes.h"
#include "dremal/module/toolbox_pictures.h"

namespace dremal {
namespace {

using Json = nlohmann::ordered_json;

// The Json library holds its strings as UTF-8, while names in the tables are UTF-16.
std::string Utf8(std::u16string_view s) { return ToUtf8(s); }

// Starting from Json::array() makes an empty list print as [] and not as null.
Json Params(const std::vector<ParamInfo>& params) {
  Json out = Json::array();
  for (const ParamInfo& p : params) {
    out.push_back({{"name", Utf8(p.name)},
                   {"type", TypeName(p.type)},
                   {"optional", p.optional},
                   {"by_ref", p.by_ref}});
  }
  return out;
}

Json Member(const MemberInfo& m) {
  Json j;
  j["name"] = Utf8(m.name);
  j["dispid"] = m.dispid;
  j["kind"] = m.kind == MemberKind::kProperty ? "property" : "method";
  // A named enumeration replaces the plain type: a member with the enumeration InputMode lists
  // "InputMode", and "enum" appears only if the name is empty.
  j["type"] = m.enumeration.empty() ? TypeName(m.type) : Utf8(m.enumeration);
  // Methods get no "access" key at all, and MemberText uses its presence to decide whether to
  // print the brackets.
  if (m.kind == MemberKind::kProperty) {
    Json access = Json::array();
    if (m.get) access.push_back("get");
    if (m.let) access.push_back("let");
    if (m.set) access.push_back("set");
    j["access"] = access;
  }
  j["hidden"] = m.hidden;
  j["params"] = Params(m.params);
  return j;
}

// The identity is followed without a test and must not be null. The control record may be null;
// the class then has no run-time or picture keys.
Json Class(const PublicClass& c) {
  const ClassIdentity& id = *c.identity;
  Json j;
  j["name"] = Utf8(id.name);
  j["kind"] = KindName(id.kind);
  j["class_id"] = id.class_id;
  if (c.control != nullptr) {
    j["at_run_time"] = c.control->invisible_at_run_time ? "invisible" : "visible";
    j["toolbox_picture"] = c.control->toolbox_picture;
    j["toolbox_picture_bits"] = ToolboxPictureBitsPerPixel(c.control->toolbox_picture);
  }
  Json members = Json::array();
  Json events = Json::array();
  // A control may also come without a function for its member table. Both arrays then stay empty
  // but are still written, so ClassText can read them without asking.
  if (c.control != nullptr && c.control->members != nullptr) {
    const MemberTable& table = c.control->members();
    for (const MemberInfo& m : table.members()) members.push_back(Member(m));
    for (const EventInfo& e : table.events()) {
      events.push_back(
          {{"name", Utf8(e.name)}, {"dispid", e.dispid}, {"params", Params(e.params)}});
    }
  }
  j["default_interface"] = {{"name", Utf8(DefaultInterfaceName(id))},
                            {"id", id.default_interface_id},
                            {"members", members}};
  j["event_interface"] = {
      {"name", Utf8(EventInterfaceName(id))}, {"id", id.event_interface_id}, {"events", events}};
  return j;
}

// The parameter's type is qualified because this function has the same name.
Json Enumeration(const dremal::Enumeration& e) {
  Json values = Json::array();
  for (const EnumConstant& c : e.values)
    values.push_back({{"name", Utf8(c.name)}, {"value", c.value}});
  return {{"name", Utf8(e.name)}, {"values", values}};
}

Json Library() {
  Json j;
  j["name"] = Utf8(kLibraryName);
  j["description"] = Utf8(kLibraryDescription);
  j["library_id"] = kLibraryId;
  // Kept as text, since a number would turn a version 1.10 into 1.1.
  j["version"] = std::to_string(kLibraryMajorVersion) + "." + std::to_string(kLibraryMinorVersion);
  j["locale"] = kLibraryLocale;
  j["file_version"] = Utf8(kFileVersion);
  j["file_version_shown"] = Utf8(kFileVersionShown);
  j["module_file"] = Utf8(kModuleFileName);
  j["internal_name"] = Utf8(kInternalName);
  Json classes = Json::array();
  for (const PublicClass& c : PublicClasses()) classes.push_back(Class(c));
  j["classes"] = classes;
  Json enumerations = Json::array();
  for (const auto& e : Enumerations()) enumerations.push_back(Enumeration(e));
  j["enumerations"] = enumerations;
  Json pictures = Json::array();
  for (int32_t id : ToolboxPictureIds()) {
    pictures.push_back({{"id", id}, {"bits_per_pixel", ToolboxPictureBitsPerPixel(id)}});
  }
  j["toolbox_pictures"] = pictures;
  return j;
}

// --- text -------------------------------------------------------------------------------

std::string ParamsText(const Json& params) {
  // Every parameter adds some text, so an empty string marks the first one, which takes no comma.
  // One passed by reference reads "byref KeyAscii As int16".
  std::string out;
  for (const Json& p : params) {
    if (!out.empty()) out += ", ";
    if (p["optional"].get<bool>()) out += "optional ";
    if (p["by_ref"].get<bool>()) out += "byref ";
    out += p["name"].get<std::string>() + " As " + p["type"].get<std::string>();
  }
  return out;
}

void MemberText(std::ostream& out, const Json& m) {
  out << "    " << m["dispid"].get<int>() << ' ' << m["kind"].get<std::string>() << ' '
      << m["name"].get<std::string>();
  // A method shows its parentheses even when empty; a property shows them only if it takes
  // parameters.
  if (!m["params"].empty() || m["kind"] == "method") out << '(' << ParamsText(m["params"]) << ')';
  // "void" is left out, so a method without a result ends after its parentheses.
  if (m["type"] != "void") out << " As " << m["type"].get<std::string>();
  if (m.contains("access")) {
    out << " [";
    // Spaces go between the words only, as in "[get let]".
    for (size_t i = 0; i < m["access"].size(); ++i) {
      out << (i == 0 ? "" : " ") << m["access"][i].get<std::string>();
    }
    out << ']';
  }
  if (m["hidden"].get<bool>()) out << " hidden";
  out << '\n';
}

void ClassText(std::ostream& out, const Json& c) {
  out << '\n'
      << c["kind"].get<std::string>() << ' ' << c["name"].get<std::string>() << ' '
      << c["class_id"].get<std::string>();
  // The three control keys are written together in Class, so testing one covers them all. Reading
  // a missing key from a const Json is undefined, which makes the test necessary.
  if (c.contains("at_run_time")) {
    out << ", " << c["at_run_time"].get<std::string>() << " at run time, toolbox picture "
        << c["toolbox_picture"].get<int>() << " (" << c["toolbox_picture_bits"].get<int>()
        << " bits)";
  }
  out << '\n';
  const Json& di = c["default_interface"];
  out << "  interface " << di["name"].get<std::string>() << ' ' << di["id"].get<std::string>()
      << '\n';
  for (const Json& m : di["members"]) MemberText(out, m);
  const Json& ei = c["event_interface"];
  out << "  events " << ei["name"].get<std::string>() << ' ' << ei["id"].get<std::string>() << '\n';
  for (const Json& e : ei["events"]) {
    out << "    " << e["dispid"].get<int>() << ' ' << e["name"].get<std::string>();
    // Unlike methods, events without parameters get no parentheses.
    if (!e["params"].empty()) out << '(' << ParamsText(e["params"]) << ')';
    out << '\n';
  }
}

}  // namespace

// The switch has no default, so a compiler that warns about switches can point out a new ValueType
// missing here. A value outside the list ends up as "variant". MemberText compares with "void", so
// that spelling is used in two places.
std::string TypeName(ValueType type) {
  switch (type) {
    case ValueType::kVoid:
      return "void";
    case ValueType::kInt16:
      return "int16";
    case ValueType::kInt32:
      return "int32";
    case ValueType::kEnum:
      return "enum";
    case ValueType::kSingle:
      return "single";
    case ValueType::kDouble:
      return "double";
    case ValueType::kBool:
      return "bool";
    case ValueType::kText:
      return "text";
    case ValueType::kColor:
      return "color";
    case ValueType::kFont:
      return "font";
    case ValueType::kObject:
      return "object";
    case ValueType::kVariant:
      return "variant";
  }
  return "variant";
}

// dump throws if a string in the tree is not valid UTF-8.
std::string TypeLibraryJson() { return Library().dump(2) + "\n"; }

std::string TypeLibraryText() {
  // Being const, the tree cannot gain null entries through the [] lookups below.
  const Json lib = Library();
  std::ostringstream out;
  out << "library " << lib["name"].get<std::string>() << ' ' << lib["version"].get<std::string>()
      << ' ' << lib["library_id"].get<std::string>() << '\n'
      << "  \"" << lib["description"].get<std::string>() << "\"\n"
      << "  locale " << lib["locale"].get<int>() << ", file version "
      << lib["file_version"].get<std::string>() << " ("
      << lib["file_version_shown"].get<std::string>() << "), module "
      << lib["module_file"].get<std::string>() << ", internal name "
      << lib["internal_name"].get<std::string>() << '\n';
  for (const Json& c : lib["classes"]) ClassText(out, c);
  for (const Json& e : lib["enumerations"]) {
    out << "\nenum " << e["name"].get<std::string>() << '\n';
    for (const Json& v : e["values"]) {
      out << "  " << v["name"].get<std::string>() << " = " << v["value"].get<int>() << '\n';
    }
  }
  out << "\ntoolbox pictures\n";
  for (const Json& p : lib["toolbox_pictures"]) {
    // Width and height come from the constants because the tree holds only id and depth for a
    // picture.
    out << "  " << p["id"].get<int>() << ": " << kToolboxPictureWidth << " by "
        << kToolboxPictureHeight << ", " << p["bits_per_pixel"].get<int>() << " bits per pixel\n";
  }
  return out.str();
}

}  // namespace dremal
