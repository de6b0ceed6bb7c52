/*
 * Converts design values between Variant and QVariant by the member's declared type, not by the
 * type a value happens to have. The two switches mirror each other, so a type given its own form
 * in one needs it in the other; the rest travel as text. On the way back the value is tested
 * first, since Qt's conversions return a default such as 0 instead of failing.
 */
#include "tools/designer/qt_values.h"

#include <QFont>

#include "dremal/framework/error.h"
#include "dremal/framework/font.h"
#include "dremal/host/qt/qt_convert.h"

namespace dremal::designer {

namespace {

// Text, as a variant property's value or a number typed for a text.
Variant TextOf(const QVariant& q) {
  if (!q.canConvert<QString>()) throw Error::Standard(kErrTypeMismatch);
  return Variant::Text(qt::FromQString(q.toString()));
}

int32_t IntOf(const QVariant& q) {
  bool ok = false;
  // Read as 64 bits so that a number too large for int32 is still seen whole: 3000000000 exceeds
  // 2147483647 and throws overflow instead of wrapping.
  const qlonglong n = q.toLongLong(&ok);
  if (!ok) throw Error::Standard(kErrTypeMismatch);
  if (n < INT32_MIN || n > INT32_MAX) throw Error::Standard(kErrOverflow);
  return static_cast<int32_t>(n);
}

Variant FontOf(const QVariant& q) {
  // Asks for the exact type, because QVariant would also convert a string to a QFont.
  if (q.metaType().id() != QMetaType::QFont) throw Error::Standard(kErrTypeMismatch);
  const auto f = q.value<QFont>();
  return Variant::FromFont(Font::Make(qt::FromQString(f.family()),
                                      static_cast<float>(f.pointSizeF()), f.bold(), f.italic(),
                                      f.underline(), f.strikeOut()));
}

}  // namespace

QVariant ToQVariant(const Variant& v, ValueType type) {
  switch (type) {
    case ValueType::kInt16:
    case ValueType::kInt32:
    case ValueType::kEnum:
      return QVariant(v.ToInt32());
    case ValueType::kSingle:
    case ValueType::kDouble:
      return QVariant(v.ToDouble());
    case ValueType::kBool:
      return QVariant(v.ToBool());
    case ValueType::kColor:
      return QVariant(static_cast<uint>(ValueTraits<uint32_t>::From(v)));
    case ValueType::kFont:
      if (v.type() == Variant::Type::kFont && v.font()) return QVariant(qt::ToQFont(*v.font()));
      // A missing font still becomes a QFont, the only type FontOf accepts back.
      return QVariant(QFont());
    default:
      return QVariant(qt::ToQString(v.ToText()));
  }
}

Variant FromQVariant(const QVariant& q, ValueType type) {
  bool ok = true;
  switch (type) {
    case ValueType::kInt16:
    case ValueType::kInt32:
    case ValueType::kEnum:
      return Variant::Int32(IntOf(q));
    case ValueType::kSingle:
    case ValueType::kDouble: {
      const double d = q.toDouble(&ok);
      if (!ok) throw Error::Standard(kErrTypeMismatch);
      return Variant::Double(d);
    }
    case ValueType::kBool:
      if (!q.canConvert<bool>()) throw Error::Standard(kErrTypeMismatch);
      return Variant::Bool(q.toBool());
    case ValueType::kColor: {
      // Unsigned, since a system colour has the high bit set: 0x80000005 does not fit an int.
      const uint c = q.toUInt(&ok);
      if (!ok) throw Error::Standard(kErrTypeMismatch);
      return ValueTraits<uint32_t>::To(c);
    }
    case ValueType::kFont:
      return FontOf(q);
    default:
      return TextOf(q);
  }
}

}  // namespace dremal::designer
