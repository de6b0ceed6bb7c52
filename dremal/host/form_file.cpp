#include "dremal/host/form_file.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "dremal/framework/error.h"
#include "dremal/framework/font.h"
#include "dremal/framework/text.h"

namespace dremal {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kFormat = 1;

[[noreturn]] void Refuse(std::string_view label, const std::string& where,
                         const std::string& what) {
  std::string message = std::string(label) + ": ";
  if (!where.empty()) message += where + ": ";
  message += what;
  throw Error(kErrFormFile, u"", FromUtf8(message));
}

std::string Describe(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

float NumberField(const Json& obj, const char* key, float fallback, std::string_view label,
                  const std::string& where) {
  if (!obj.contains(key)) return fallback;
  const Json& v = obj.at(key);
  if (!v.is_number())
    Refuse(label, where, std::string("\"") + key + "\" must be a number, not " + Describe(v));
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > 3.0e38)
    Refuse(label, where, std::string("\"") + key + "\" is out of range");
  return static_cast<float>(d);
}

std::u16string TextField(const Json& obj, const char* key, std::u16string fallback,
                         std::string_view label, const std::string& where) {
  if (!obj.contains(key)) return fallback;
  const Json& v = obj.at(key);
  if (!v.is_string())
    Refuse(label, where, std::string("\"") + key + "\" must be a text, not " + Describe(v));
  return FromUtf8(v.get<std::string>());
}

Variant FontFromJson(const Json& f, std::string_view label, const std::string& where) {
  if (!f.is_object()) Refuse(label, where, "a font must be an object");
  const std::u16string name = TextField(f, "name", u"Sans Serif", label, where);
  const float size = NumberField(f, "size", 9, label, where);
  if (!(size > 0 && size <= 2160)) Refuse(label, where, "the font size is out of range");
  const auto flag = [&](const char* key) {
    if (!f.contains(key)) return false;
    if (!f.at(key).is_boolean())
      Refuse(label, where, std::string("the font's \"") + key + "\" must be a boolean");
    return f.at(key).get<bool>();
  };
  return Variant::FromFont(Font::Make(name, size, flag("bold"), flag("italic"), flag("underline"),
                                      flag("strikethrough")));
}

Variant ValueFromJson(const Json& j, std::string_view label, const std::string& where) {
  switch (j.type()) {
    case Json::value_t::boolean:
      return Variant::Bool(j.get<bool>());
    case Json::value_t::string:
      return Variant::Text(FromUtf8(j.get<std::string>()));
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
      if (j.is_number_unsigned() && j.get<uint64_t>() > 2147483647u)
        return Variant::Double(static_cast<double>(j.get<uint64_t>()));
      const int64_t v = j.get<int64_t>();
      if (v >= INT32_MIN && v <= INT32_MAX) return Variant::Int32(static_cast<int32_t>(v));
      return Variant::Double(static_cast<double>(v));
    }
    case Json::value_t::number_float:
      return Variant::Double(j.get<double>());
    case Json::value_t::object:
      if (j.size() == 1 && j.contains("font")) return FontFromJson(j.at("font"), label, where);
      Refuse(label, where, "an object value must be {\"font\": {...}}");
    default:
      Refuse(label, where,
             "a value must be a number, a boolean, a text or a font, not " + Describe(j));
  }
}

// A saved value must suit the property of the same name, when the class has one.
void CheckType(const ControlClass& cls, const std::u16string& key, const Variant& v,
               std::string_view label, const std::string& where) {
  if (cls.members == nullptr) return;
  const MemberInfo* m = cls.members().Find(key);
  if (m == nullptr || m->kind != MemberKind::kProperty) return;
  const bool is_number = v.IsNumeric() && v.type() != Variant::Type::kBool;
  std::string expected;
  switch (m->type) {
    case ValueType::kInt16:
    case ValueType::kInt32:
    case ValueType::kEnum:
    case ValueType::kSingle:
    case ValueType::kDouble:
    case ValueType::kColor:
      if (!is_number) expected = "a number";
      break;
    case ValueType::kBool:
      if (!v.IsNumeric()) expected = "a boolean";
      break;
    case ValueType::kText:
      if (!v.IsText()) expected = "a text";
      break;
    case ValueType::kFont:
      if (v.type() != Variant::Type::kFont) expected = "a font";
      break;
    default:
      return;
  }
  if (!expected.empty()) Refuse(label, where, "expected " + expected);
  try {
    switch (m->type) {
      case ValueType::kInt16:
        (void)v.ToInt16();
        break;
      case ValueType::kInt32:
      case ValueType::kEnum:
        (void)v.ToInt32();
        break;
      case ValueType::kSingle:
        (void)v.ToSingle();
        break;
      case ValueType::kColor:
        (void)ValueTraits<Color>::From(v);
        break;
      default:
        break;
    }
  } catch (const Error&) {
    Refuse(label, where, "the value is out of range");
  }
}

Json ValueToJson(const Variant& v) {
  using T = Variant::Type;
  switch (v.type()) {
    case T::kBool:
      return Json(v.bool_raw() != 0);
    case T::kInt16:
      return Json(v.int16());
    case T::kInt32:
      return Json(v.int32());
    case T::kSingle:
      return Json(static_cast<double>(v.single()));
    case T::kDouble:
      return Json(v.dbl());
    case T::kText:
      return Json(ToUtf8(v.text()));
    case T::kFont: {
      const FontPtr& f = v.font();
      Json font = Json::object();
      font["name"] = ToUtf8(f->Name());
      font["size"] = static_cast<double>(f->Size());
      font["bold"] = f->Bold();
      font["italic"] = f->Italic();
      font["underline"] = f->Underline();
      font["strikethrough"] = f->Strikethrough();
      Json wrapper = Json::object();
      wrapper["font"] = font;
      return wrapper;
    }
    default:
      return Json(ToUtf8(v.ToText()));
  }
}

}  // namespace

FormRecord ParseFormFile(std::string_view json, std::string_view label, const ClassLookup& lookup) {
  Json root;
  try {
    root = Json::parse(json.begin(), json.end());
  } catch (const Json::exception& e) {  // a syntax error or a number out of range
    Refuse(label, "", std::string("not a form file: ") + e.what());
  }
  if (!root.is_object()) Refuse(label, "", "not a form file: the top level must be an object");
  if (root.contains("format")) {
    const Json& f = root.at("format");
    if (!f.is_number_integer() || f.get<int64_t>() != kFormat)
      Refuse(label, "", "unsupported format version");
  }
  FormRecord form;
  form.name = TextField(root, "name", form.name, label, "form");
  form.caption = TextField(root, "caption", form.name, label, "form");
  form.left = NumberField(root, "left", form.left, label, "form");
  form.top = NumberField(root, "top", form.top, label, "form");
  form.width = NumberField(root, "width", form.width, label, "form");
  form.height = NumberField(root, "height", form.height, label, "form");
  if (!root.contains("controls")) return form;
  const Json& controls = root.at("controls");
  if (!controls.is_array()) Refuse(label, "form", "\"controls\" must be an array");
  size_t index = 0;
  for (const Json& c : controls) {
    ++index;
    std::string where = "control " + std::to_string(index);
    if (!c.is_object()) Refuse(label, where, "must be an object");
    ControlRecord rec;
    rec.name = TextField(c, "name", u"", label, where);
    if (rec.name.empty()) Refuse(label, where, "has no name");
    for (const auto& other : form.controls) {
      if (EqualsIgnoreCase(other.name, rec.name))
        Refuse(label, where, "the name \"" + ToUtf8(rec.name) + "\" is used twice");
    }
    where = "control \"" + ToUtf8(rec.name) + "\"";
    rec.class_name = TextField(c, "class", u"", label, where);
    const ControlClass* cls = lookup ? lookup(rec.class_name) : nullptr;
    if (cls == nullptr) Refuse(label, where, "unknown class \"" + ToUtf8(rec.class_name) + "\"");
    rec.class_name = cls->name;
    rec.left = NumberField(c, "left", 0, label, where);
    rec.top = NumberField(c, "top", 0, label, where);
    rec.width = NumberField(c, "width", cls->design_width, label, where);
    rec.height = NumberField(c, "height", cls->design_height, label, where);
    if (rec.width < 0 || rec.height < 0) Refuse(label, where, "a size must not be negative");
    if (c.contains("properties")) {
      const Json& props = c.at("properties");
      if (!props.is_object()) Refuse(label, where, "\"properties\" must be an object");
      for (const auto& [key, value] : props.items()) {
        const std::string key_where = where + ": key \"" + key + "\"";
        const std::u16string k = FromUtf8(key);
        if (rec.properties.Contains(k)) Refuse(label, key_where, "the key is given twice");
        Variant v = ValueFromJson(value, label, key_where);
        CheckType(*cls, k, v, label, key_where);
        rec.properties.Put(k, std::move(v));
      }
    }
    form.controls.push_back(std::move(rec));
  }
  return form;
}

std::string SerializeFormFile(const FormRecord& form) {
  Json root = Json::object();
  root["format"] = kFormat;
  root["name"] = ToUtf8(form.name);
  root["caption"] = ToUtf8(form.caption);
  root["left"] = form.left;
  root["top"] = form.top;
  root["width"] = form.width;
  root["height"] = form.height;
  Json controls = Json::array();
  for (const auto& c : form.controls) {
    Json jc = Json::object();
    jc["class"] = ToUtf8(c.class_name);
    jc["name"] = ToUtf8(c.name);
    jc["left"] = c.left;
    jc["top"] = c.top;
    jc["width"] = c.width;
    jc["height"] = c.height;
    Json props = Json::object();
    for (const auto& e : c.properties.entries()) props[ToUtf8(e.key)] = ValueToJson(e.value);
    jc["properties"] = props;
    controls.push_back(jc);
  }
  root["controls"] = controls;
  return root.dump(2) + "\n";
}

FormRecord ReadFormFile(const std::filesystem::path& file, const ClassLookup& lookup) {
  std::ifstream in(file, std::ios::binary);
  const std::string label = file.string();
  if (!in) Refuse(label, "", "cannot be read");
  std::ostringstream buf;
  buf << in.rdbuf();
  return ParseFormFile(buf.str(), label, lookup);
}

void WriteFormFile(const std::filesystem::path& file, const FormRecord& form) {
  const std::string text = SerializeFormFile(form);
  std::filesystem::path tmp = file;
  tmp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      throw Error(kErrFileAccess, u"", FromUtf8("cannot write " + file.string()));
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    throw Error(kErrFileAccess, u"", FromUtf8("cannot write " + file.string()));
  }
}

}  // namespace dremal
