/*
 * Keeps an error's message ready as stored UTF-8 text: the constructor and each change of place
 * rebuild it, so what() only hands out a pointer and has nothing to allocate. Descriptions for
 * bare numbers come from a fixed table. The place is one text, object, point and member, which
 * SetWhere and NameWhere write and MemberOf takes apart again.
 */
#include "dremal/framework/error.h"

#include <utility>

#include "dremal/framework/text.h"

namespace dremal {

namespace {

struct StandardError {
  int32_t number;
  const char16_t* description;
};

// StandardDescription searches from the top and takes the first match, so the order is free while
// each number stands once.
constexpr StandardError kStandardErrors[] = {
    {kErrInvalidCall, u"Invalid procedure call or argument"},
    {kErrOverflow, u"Overflow"},
    {kErrOutOfMemory, u"Out of memory"},
    {kErrSubscript, u"Subscript out of range"},
    {kErrDivisionByZero, u"Division by zero"},
    {kErrTypeMismatch, u"Type mismatch"},
    {kErrBadFileName, u"Bad file name or number"},
    {kErrFileNotFound, u"File not found"},
    {kErrFileAccess, u"Path/File access error"},
    {kErrObjectNotSet, u"Object variable or With block variable not set"},
    {kErrInvalidNull, u"Invalid use of Null"},
    {kErrArrayElementMissing, u"Control array element doesn't exist"},
    {kErrObjectAlreadyLoaded, u"Object already loaded"},
    {kErrInvalidPropertyValue, u"Invalid property value"},
    {kErrInvalidPropertyIndex, u"Invalid property array index"},
    {kErrNotAtRunTime, u"Property cannot be set at run time"},
    {kErrReadOnly, u"Property is read-only"},
    {kErrObjectRequired, u"Object required"},
    {kErrNoSuchMember, u"Object doesn't support this property or method"},
    {kErrArgumentNotOptional, u"Argument not optional"},
    {kErrWrongArguments, u"Wrong number of arguments or invalid property assignment"},
};

}  // namespace

Error::Error(int32_t number, std::u16string source, std::u16string description)
    : number_(number), source_(std::move(source)), description_(std::move(description)) {
  // The place is still empty here, so a new error starts with the "error 6: Overflow" form.
  MakeWhat();
}

void Error::SetWhere(std::u16string where) {
  where_ = std::move(where);
  MakeWhat();
}

void Error::NameWhere(std::u16string_view where) {
  if (where_.empty() && !where.empty()) SetWhere(std::u16string(where));
}

std::u16string_view Error::MemberOf(std::u16string_view object) const {
  const std::u16string_view where = where_;
  // The length test comes first because it keeps the index in range; it also demands a character
  // after the point, so "n1." gives nothing for "n1". The point test keeps "n10.Text" from
  // matching "n1".
  if (object.empty() || where.size() <= object.size() + 1 || where[object.size()] != u'.' ||
      !EqualsIgnoreCase(where.substr(0, object.size()), object)) {
    return {};
  }
  // The view points into where_, so it is valid only until the next SetWhere or the end of this
  // error.
  return where.substr(object.size() + 1);
}

void Error::MakeWhat() {
  if (where_.empty()) {
    what_ = "error " + std::to_string(number_) + ": " + ToUtf8(description_);
  } else {
    what_ = ToUtf8(where_) + ": " + ToUtf8(description_) + " (" + std::to_string(number_) + ")";
  }
}

Error Error::Standard(int32_t number, std::u16string source) {
  return Error(number, std::move(source), StandardDescription(number));
}

std::u16string StandardDescription(int32_t number) {
  for (const auto& e : kStandardErrors) {
    if (e.number == number) return e.description;
  }
  return u"Application-defined or object-defined error";
}

}  // namespace dremal
