// The C entry points of dremal_c.h over the C++ library: each catches every exception and turns
// it into a status and the thread's last error.
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "dremal/abi/component_registry.h"
#include "dremal/abi/dremal_c.h"
#include "dremal/framework/error.h"
#include "dremal/framework/member_table.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/module/public_classes.h"
#include "dremal/module/toolbox_pictures.h"
#include "dremal/module/type_library.h"
#include "dremal/platform/config_folder.h"

// A host owns its HeadlessHost and keeps two counts: how many instances still point into it, which
// blocks its destruction, and how many form numbers it has given out.
struct dremal_host {
  dremal::headless::HeadlessHost host;
  int32_t instances = 0;
  // Goes up only, so a form name is not given out twice: after Form1 and Form2 are discarded the
  // next one is Form3.
  int32_t forms_made = 0;
};

// The record behind an instance handle. Each instance sits alone on a form of its own; the three
// pointers are borrowed, so deleting the record frees neither the form nor the host.
struct dremal_instance {
  dremal_host* host = nullptr;
  dremal::headless::HeadlessForm* form = nullptr;
  dremal::SiteBase* site = nullptr;
};

namespace {

using dremal::Error;
using dremal::Variant;

// Counted in bytes, which equals characters here because IsIdentifier admits ASCII only.
constexpr size_t kMaxNameLength = 40;

// Hosts and instances alive, for the unload query.
std::atomic<int64_t> g_alive{0};

// Kept per thread, so a failure on one thread does not overwrite what another is about to read. A
// successful call leaves both values as they were, so they mean something only right after a
// failure status.
thread_local std::string t_last_message;
thread_local int32_t t_last_number = 0;

// The number defaults to 0, so a failure without a library error number does not leave an older
// number beside the new message.
dremal_status Fail(dremal_status status, std::string message, int32_t number = 0) {
  t_last_message = std::move(message);
  t_last_number = number;
  return status;
}

// A failure with a ready status, thrown inside an entry point.
struct Failure {
  dremal_status status;
  std::string message;
};

// Being noreturn, it can stand as the last statement of FromC and ToC, which have no value to
// return there.
[[noreturn]] void Throw(dremal_status status, std::string message) {
  throw Failure{status, std::move(message)};
}

// Runs an entry point; an Error raised by the library becomes `raised` with its number.
template <class F>
dremal_status Guard(F body, dremal_status raised = DREMAL_E_RAISED) {
  // No exception may cross into the C caller. Failure has no base class, so the std::exception
  // handler would not see it and it needs a handler of its own.
  try {
    body();
    return DREMAL_OK;
  } catch (const Failure& f) {
    return Fail(f.status, f.message);
  } catch (const Error& e) {
    // The error's number is passed on only with DREMAL_E_RAISED; with another status, such as
    // DREMAL_E_REGISTRY, the caller reads 0.
    return Fail(raised, dremal::ToUtf8(e.description()),
                raised == DREMAL_E_RAISED ? e.number() : 0);
  } catch (const std::bad_alloc&) {
    return Fail(DREMAL_E_INTERNAL, "out of memory");
  } catch (const std::exception& e) {
    return Fail(DREMAL_E_INTERNAL, e.what());
  } catch (...) {
    return Fail(DREMAL_E_INTERNAL, "an unexpected failure");
  }
}

void Require(const void* pointer, const char* what) {
  if (pointer == nullptr) Throw(DREMAL_E_ARGUMENT, std::string(what) + " is a null pointer");
}

// UTF-8 decoded, refusing what is not UTF-8 instead of replacing it.
std::u16string StrictUtf8(std::string_view utf8, const char* what) {
  // The check is a round trip: a byte the decoder had to replace comes back as different bytes
  // when encoded again, so the two texts differ.
  std::u16string text = dremal::FromUtf8(utf8);
  if (dremal::ToUtf8(text) != utf8) Throw(DREMAL_E_ARGUMENT, std::string(what) + " is not UTF-8");
  return text;
}

std::u16string Name(const char* name, const char* what) {
  // Must come first: building a string_view from a null char pointer is undefined.
  Require(name, what);
  return StrictUtf8(name, what);
}

// Compares with ASCII ranges, so the C locale has no influence. "Box_1" passes; "1Box", "_Box", an
// empty name and a name of 41 letters do not.
bool IsIdentifier(std::string_view name) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (name.empty() || name.size() > kMaxNameLength || !letter(name.front())) return false;
  for (char c : name) {
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

Variant FromC(const dremal_value& v) {
  switch (v.type) {
    case DREMAL_EMPTY:
      return Variant();
    case DREMAL_MISSING:
      return Variant::Missing();
    case DREMAL_INT16:
      return Variant::Int16(v.i16);
    case DREMAL_INT32:
      return Variant::Int32(v.i32);
    case DREMAL_SINGLE:
      return Variant::Single(v.f32);
    case DREMAL_DOUBLE:
      return Variant::Double(v.f64);
    case DREMAL_BOOL:
      return Variant::BoolRaw(v.i16);
    case DREMAL_TEXT:
      // A null text of length 0 counts as the empty text; a null text with a length is refused.
      // The length decides where the text ends, so a zero byte inside it is kept.
      if (v.text == nullptr && v.text_length != 0) Require(v.text, "a value's text");
      return Variant::Text(
          StrictUtf8(std::string_view(v.text == nullptr ? "" : v.text, v.text_length), "a text"));
  }
  // Reached because a C caller can put a number in the type field that matches none of the cases.
  Throw(DREMAL_E_ARGUMENT, "a value has an unknown type " + std::to_string(v.type));
}

std::vector<Variant> Args(const dremal_value* args, size_t argc) {
  // A null args is accepted only together with argc 0.
  if (argc != 0) Require(args, "args");
  std::vector<Variant> out;
  out.reserve(argc);
  for (size_t i = 0; i < argc; ++i) out.push_back(FromC(args[i]));
  return out;
}

// The result in C form; its text is a copy the caller frees with dremal_value_clear.
dremal_value ToC(const Variant& v) {
  // Zeroed first, so the fields that the type does not use have a defined value.
  dremal_value out{};
  switch (v.type()) {
    case Variant::Type::kEmpty:
    case Variant::Type::kMissing:
      out.type = v.IsEmpty() ? DREMAL_EMPTY : DREMAL_MISSING;
      return out;
    case Variant::Type::kInt16:
      out.type = DREMAL_INT16;
      out.i16 = v.int16();
      return out;
    case Variant::Type::kInt32:
      out.type = DREMAL_INT32;
      out.i32 = v.int32();
      return out;
    case Variant::Type::kSingle:
      out.type = DREMAL_SINGLE;
      out.f32 = v.single();
      return out;
    case Variant::Type::kDouble:
      out.type = DREMAL_DOUBLE;
      out.f64 = v.dbl();
      return out;
    case Variant::Type::kBool:
      out.type = DREMAL_BOOL;
      out.i16 = v.bool_raw();
      return out;
    case Variant::Type::kText: {
      const std::string utf8 = dremal::ToUtf8(v.text());
      // Allocated with malloc because dremal_value_clear releases it with free. The extra byte
      // holds a terminator that text_length leaves out: "abc" takes 4 bytes and reports 3.
      char* copy = static_cast<char*>(std::malloc(utf8.size() + 1));
      if (copy == nullptr) throw std::bad_alloc();
      std::memcpy(copy, utf8.data(), utf8.size());
      copy[utf8.size()] = '\0';
      out.type = DREMAL_TEXT;
      out.text = copy;
      out.text_length = utf8.size();
      return out;
    }
    case Variant::Type::kFont:
    case Variant::Type::kObject:
    case Variant::Type::kArray:
      break;
  }
  Throw(DREMAL_E_TYPE,
        "the value is an object, a font or an array, which the C interface cannot carry");
}

// Supports asking first and copying second: a null buffer yields just the size. The size is
// written before the capacity is checked, so for 10 bytes and a buffer of 4 the caller gets
// DREMAL_E_BUFFER with size 10 and an untouched buffer.
void CopyOut(const void* data, size_t length, void* buffer, size_t capacity, size_t* size) {
  Require(size, "size");
  *size = length;
  if (buffer == nullptr) return;
  if (capacity < length) {
    Throw(DREMAL_E_BUFFER, "the buffer holds " + std::to_string(capacity) + " bytes, " +
                               std::to_string(length) + " are needed");
  }
  // memcpy must not be given a null pointer even for 0 bytes, and the data of an empty vector may
  // be null.
  if (length != 0) std::memcpy(buffer, data, length);
}

// The file this module was loaded from (the program itself when linked in statically).
std::string ModulePath() {
  // Looks up the module that contains the address of one of its own functions, so the answer does
  // not depend on the name or folder the module was loaded under.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&dremal_register), &info) != 0 && info.dli_fname != nullptr) {
    return info.dli_fname;
  }
  return dremal::ToUtf8(dremal::kModuleFileName);
}

// Makes a new registry object for each call; its connection closes with the temporary, so none
// stays open between entry points.
dremal::ComponentRegistry UserRegistry() {
  return dremal::ComponentRegistry(
      dremal::ComponentRegistryPath(dremal::platform::DefaultConfigFolder()));
}

}  // namespace

extern "C" {

// The pointer refers to this thread's stored message and holds until the next failure on the same
// thread; a caller that needs the text longer copies it.
const char* dremal_last_error_message(void) { return t_last_message.c_str(); }

int32_t dremal_last_error_number(void) { return t_last_number; }

dremal_status dremal_register(void) {
  return Guard([] { UserRegistry().RegisterModule(ModulePath()); }, DREMAL_E_REGISTRY);
}

dremal_status dremal_unregister(void) {
  return Guard([] { UserRegistry().UnregisterModule(); }, DREMAL_E_REGISTRY);
}

dremal_status dremal_host_create(dremal_host** host) {
  return Guard([&] {
    Require(host, "host");
    *host = new dremal_host();
    // The host itself counts as alive, so dremal_can_unload answers 0 even before the first
    // instance is made.
    ++g_alive;
  });
}

dremal_status dremal_host_destroy(dremal_host* host) {
  return Guard([&] {
    if (host == nullptr) return;
    // Instances hold pointers into the host, so it may go only after the last of them has been
    // ended. A null host is accepted and does nothing.
    if (host->instances != 0) {
      Throw(DREMAL_E_BUSY, "the host still carries " + std::to_string(host->instances) +
                               " instance(s); end them first");
    }
    delete host;
    // Lowered after the delete, so the module does not report itself ready to unload while the
    // host's destructor is still running.
    --g_alive;
  });
}

dremal_status dremal_host_set_user_mode(dremal_host* host, int run_time) {
  return Guard([&] {
    Require(host, "host");
    host->host.SetUserMode(run_time != 0);
  });
}

dremal_status dremal_host_set_locale(dremal_host* host, int32_t locale_id) {
  return Guard([&] {
    Require(host, "host");
    host->host.SetLocaleID(locale_id);
  });
}

dremal_status dremal_create_instance(dremal_host* host, const char* class_id, const char* name,
                                     dremal_instance** instance) {
  return Guard([&] {
    Require(host, "host");
    Require(class_id, "class_id");
    Require(instance, "instance");
    const std::u16string control_name = Name(name, "name");
    if (!IsIdentifier(name)) {
      Throw(DREMAL_E_ARGUMENT, std::string("the name \"") + name +
                                   "\" is not letters, digits and _ starting with a letter, "
                                   "at most 40 characters");
    }
    const std::optional<dremal::PublicClass> cls = dremal::FindPublicClassById(class_id);
    // A public class may have no control; it cannot be placed on a form and is reported like an
    // unknown identifier.
    if (!cls || cls->control == nullptr) {
      Throw(DREMAL_E_NO_CLASS,
            std::string("the module has no control class with the identifier ") + class_id);
    }
    // Held by a unique_ptr until the end, so the record is freed if making the form or placing the
    // control throws.
    auto made = std::make_unique<dremal_instance>();
    made->host = host;
    made->form =
        &host->host.NewForm(u"Form" + dremal::FromUtf8(std::to_string(++host->forms_made)));
    // If placing fails, the form made for it is taken off the host again; the original exception
    // then goes on to Guard. The form's number stays used.
    try {
      made->site = &made->form->Place(*cls->control, control_name);
    } catch (...) {
      host->host.DiscardForm(*made->form);
      throw;
    }
    // Counted only once the control is placed, so a failed creation neither keeps the host busy
    // nor blocks unloading.
    ++host->instances;
    ++g_alive;
    *instance = made.release();
  });
}

dremal_status dremal_end_instance(dremal_instance* instance) {
  if (instance == nullptr) return DREMAL_OK;
  dremal_host* host = instance->host;
  // The instance goes whatever its Terminate did; a form whose Terminate failed stays with the
  // host until the host goes.
  const dremal_status status = Guard([&] { host->host.DiscardForm(*instance->form); });
  // These lines stand outside Guard and run even when DiscardForm raised; otherwise the host would
  // stay busy for good. The handle is therefore invalid after this call whatever status it
  // returns.
  --host->instances;
  --g_alive;
  delete instance;
  return status;
}

int dremal_can_unload(void) { return g_alive.load() == 0 ? 1 : 0; }

dremal_status dremal_get(dremal_instance* instance, const char* name, const dremal_value* args,
                         size_t argc, dremal_value* result) {
  return Guard([&] {
    Require(instance, "instance");
    // The result is overwritten, not cleared: a text left in it from an earlier call must first be
    // released with dremal_value_clear. If the call fails, it stays unchanged.
    Require(result, "result");
    const std::u16string member = Name(name, "name");
    std::vector<Variant> values = Args(args, argc);
    *result = ToC(dremal::GetMember(*instance->site, member, values));
  });
}

dremal_status dremal_let(dremal_instance* instance, const char* name, const dremal_value* args,
                         size_t argc, const dremal_value* value) {
  return Guard([&] {
    Require(instance, "instance");
    Require(value, "value");
    const std::u16string member = Name(name, "name");
    std::vector<Variant> values = Args(args, argc);
    dremal::LetMember(*instance->site, member, values, FromC(*value));
  });
}

dremal_status dremal_call(dremal_instance* instance, const char* name, const dremal_value* args,
                          size_t argc, dremal_value* result) {
  return Guard([&] {
    Require(instance, "instance");
    const std::u16string member = Name(name, "name");
    std::vector<Variant> values = Args(args, argc);
    const Variant r = dremal::CallMember(*instance->site, member, values);
    // The member has already run here, so DREMAL_E_TYPE can mean that the call took effect but its
    // result could not be carried. Passing a null result discards the value and skips the
    // conversion.
    if (result != nullptr) *result = ToC(r);
  });
}

// Meant for values filled in by this interface: a text the caller supplied was not necessarily
// allocated with malloc. Since the value is zeroed afterwards, clearing it twice does no harm.
void dremal_value_clear(dremal_value* value) {
  if (value == nullptr) return;
  if (value->type == DREMAL_TEXT) std::free(const_cast<char*>(value->text));
  *value = dremal_value{};
}

dremal_status dremal_toolbox_picture(int32_t id, void* buffer, size_t capacity, size_t* size) {
  return Guard([&] {
    const std::optional<std::vector<uint8_t>> bmp = dremal::ToolboxPicture(id);
    if (!bmp) Throw(DREMAL_E_NOT_FOUND, "no toolbox picture has the id " + std::to_string(id));
    CopyOut(bmp->data(), bmp->size(), buffer, capacity, size);
  });
}

dremal_status dremal_type_library_json(char* buffer, size_t capacity, size_t* size) {
  return Guard([&] {
    const std::string json = dremal::TypeLibraryJson();
    // The listing is copied without a terminating zero byte, and the size does not include one.
    CopyOut(json.data(), json.size(), buffer, capacity, size);
  });
}

}  // extern "C"
