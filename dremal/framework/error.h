// The raised error of the library: an exception with a number, a source and a description,
// and the table of standard error numbers with their descriptions. An error may also say
// where it was raised (the control and member, "n1.MaxLength"): a field of its own, beside
// the number, source and description, which stay as they were raised.
//
//   throw Error::Standard(kErrOverflow);            // 6, "Overflow"
//   throw Error{3000, u"", u"Valid value is from 0 to 4."};
//   e.SetWhere(u"n1.MaxLength");  // e.what(): "n1.MaxLength: Type mismatch (13)"
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace dremal {

inline constexpr int32_t kErrInvalidCall = 5;
inline constexpr int32_t kErrOverflow = 6;
inline constexpr int32_t kErrOutOfMemory = 7;
inline constexpr int32_t kErrSubscript = 9;
inline constexpr int32_t kErrDivisionByZero = 11;
inline constexpr int32_t kErrTypeMismatch = 13;
inline constexpr int32_t kErrBadFileName = 52;
inline constexpr int32_t kErrFileNotFound = 53;
inline constexpr int32_t kErrFileAccess = 75;
inline constexpr int32_t kErrObjectNotSet = 91;
inline constexpr int32_t kErrInvalidNull = 94;
inline constexpr int32_t kErrArrayElementMissing = 340;
inline constexpr int32_t kErrObjectAlreadyLoaded = 360;
inline constexpr int32_t kErrInvalidPropertyValue = 380;
inline constexpr int32_t kErrInvalidPropertyIndex = 381;
inline constexpr int32_t kErrNotAtRunTime = 382;
inline constexpr int32_t kErrReadOnly = 383;
inline constexpr int32_t kErrObjectRequired = 424;
inline constexpr int32_t kErrNoSuchMember = 438;
inline constexpr int32_t kErrArgumentNotOptional = 449;
inline constexpr int32_t kErrWrongArguments = 450;

class Error : public std::exception {
 public:
  Error(int32_t number, std::u16string source, std::u16string description);
  // An error with the standard description of its number (see StandardDescription).
  static Error Standard(int32_t number, std::u16string source = {});

  int32_t number() const { return number_; }
  const std::u16string& source() const { return source_; }
  const std::u16string& description() const { return description_; }
  // Where the error was raised: "CONTROL.MEMBER" (a form's host may put "FORM." before it),
  // "CONTROL" alone when no member is known; empty when nothing named it.
  const std::u16string& where() const { return where_; }
  void SetWhere(std::u16string where);
  // SetWhere(where) unless the error names a place already (the innermost place is kept: a
  // member that fails inside another object's member names that object).
  void NameWhere(std::u16string_view where);
  // The member where() names after `object` and a point ("MaxLength" for "n1.MaxLength" and
  // "n1"; the object's name matched without regard to case); empty when where() names `object`
  // alone, another place or none.
  std::u16string_view MemberOf(std::u16string_view object) const;
  // "WHERE: DESCRIPTION (NUMBER)" when the error says where, else "error NUMBER: DESCRIPTION".
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  void MakeWhat();

  int32_t number_;
  std::u16string source_;
  std::u16string description_;
  std::u16string where_;
  std::string what_;
};

// The standard description of an error number; "Application-defined or object-defined error"
// for a number the table does not hold.
std::u16string StandardDescription(int32_t number);

// Error 6 (overflow) unless `v` fits 16 bits: a setter calls it for a property that is kept
// as a 16-bit number or saved and read back as one, before it changes anything.
inline void RequireInt16(int32_t v) {
  if (v < INT16_MIN || v > INT16_MAX) throw Error::Standard(kErrOverflow);
}

}  // namespace dremal
