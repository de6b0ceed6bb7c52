/* The module's C entry points (libdremal.so): registration in the per-user component
 * registry, the class factory on a host the caller creates, by-name access to an instance's
 * members, the unload query, the toolbox pictures and the type library. C11 and C++.
 *
 *   dremal_host* host;
 *   dremal_instance* box;
 *   dremal_host_create(&host);
 *   dremal_create_instance(host, "{...NumInputBox's class id...}", "n1", &box);
 *   dremal_value v = {DREMAL_TEXT};
 *   v.text = "12"; v.text_length = 2;
 *   dremal_let(box, "Value", NULL, 0, &v);
 *   dremal_end_instance(box);
 *   dremal_host_destroy(host);
 *   dremal_can_unload();                  // 1: nothing of the module is alive
 *
 * Every function returning dremal_status returns DREMAL_OK or an error code; the message of the
 * last failure on the calling thread is dremal_last_error_message(). No function lets an
 * exception out. Texts are UTF-8 with an explicit length (they may hold NULs); names are
 * NUL-ended UTF-8. All calls of one host run on one thread. */
#ifndef DREMAL_ABI_DREMAL_C_H_
#define DREMAL_ABI_DREMAL_C_H_

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum dremal_status {
  DREMAL_OK = 0,
  DREMAL_E_ARGUMENT = 1,  /* a null pointer, a bad name or identifier, invalid UTF-8 */
  DREMAL_E_NO_CLASS = 2,  /* the module carries no creatable class with that identifier */
  DREMAL_E_RAISED = 3,    /* the control raised an error: see dremal_last_error_number */
  DREMAL_E_REGISTRY = 4,  /* the component registry cannot be read or written */
  DREMAL_E_BUFFER = 5,    /* the buffer is too small; *size tells the size needed */
  DREMAL_E_NOT_FOUND = 6, /* no toolbox picture with that id */
  DREMAL_E_BUSY = 7,      /* the host still carries instances */
  DREMAL_E_TYPE = 8,      /* a value the C interface cannot carry (object, font, array) */
  DREMAL_E_INTERNAL = 9   /* out of memory or another failure of the library */
} dremal_status;

typedef enum dremal_type {
  DREMAL_EMPTY = 0,
  DREMAL_MISSING = 1, /* an omitted optional argument */
  DREMAL_INT16 = 2,
  DREMAL_INT32 = 3,
  DREMAL_SINGLE = 4,
  DREMAL_DOUBLE = 5,
  DREMAL_BOOL = 6, /* a 16-bit boolean in i16: -1 true, 0 false */
  DREMAL_TEXT = 7
} dremal_type;

/* A value. In arguments the caller owns `text`; a result's text belongs to the library until
 * dremal_value_clear. Start results as {DREMAL_EMPTY}. */
typedef struct dremal_value {
  dremal_type type;
  int16_t i16; /* DREMAL_INT16, DREMAL_BOOL */
  int32_t i32;
  float f32;
  double f64;
  const char* text;
  size_t text_length; /* bytes, without a NUL of its own (results have one after them) */
} dremal_value;

typedef struct dremal_host dremal_host;
typedef struct dremal_instance dremal_instance;

/* --- errors */
/* The message of the last failure on this thread (UTF-8, valid until the next call that fails);
 * "" when none failed. */
const char* dremal_last_error_message(void);
/* For DREMAL_E_RAISED: the control's error number (438, 3000 ...); else 0. */
int32_t dremal_last_error_number(void);

/* --- registration: the per-user component registry in the configuration folder
 * ($DREMAL_CONFIG_HOME, else $XDG_CONFIG_HOME/dremal, else ~/.config/dremal) */
/* Registers every public class this module carries, its toolbox picture, the invisible-at-
 * run-time mark and the type library; replaces the module's earlier rows. */
dremal_status dremal_register(void);
/* Removes exactly what dremal_register writes; other modules' rows stay. */
dremal_status dremal_unregister(void);

/* --- hosts and instances */
/* A headless host (in-memory widgets, no display), at design time, locale 1033. */
dremal_status dremal_host_create(dremal_host** host);
/* DREMAL_E_BUSY while an instance created on it is alive; the host is kept then. NULL is
 * accepted and does nothing. */
dremal_status dremal_host_destroy(dremal_host* host);
/* Ambient.UserMode: 0 design time, non-zero run time. */
dremal_status dremal_host_set_user_mode(dremal_host* host, int run_time);
/* Ambient.LocaleID (1041 for the Japanese messages). */
dremal_status dremal_host_set_locale(dremal_host* host, int32_t locale_id);

/* The class factory: creates an instance of the public control class with that class
 * identifier ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", braces optional, any letter case) on
 * the host, on a form of its own, named `name` (letters, digits and "_", starting with a
 * letter, at most 40 characters), as a designer places it: InitProperties, Resize, Show. */
dremal_status dremal_create_instance(dremal_host* host, const char* class_id, const char* name,
                                     dremal_instance** instance);
/* Ends the instance (Terminate) and frees it. NULL is accepted and does nothing. */
dremal_status dremal_end_instance(dremal_instance* instance);
/* 1 when no instance and no host of the module is alive (the module may be unloaded), else 0. */
int dremal_can_unload(void);

/* --- members by name (names match without regard to case; an unknown one raises 438) */
/* Property get; `args` are the index arguments of an indexed property (argc may be 0). */
dremal_status dremal_get(dremal_instance* instance, const char* name, const dremal_value* args,
                         size_t argc, dremal_value* result);
/* Property let (assignment) of `value`. */
dremal_status dremal_let(dremal_instance* instance, const char* name, const dremal_value* args,
                         size_t argc, const dremal_value* value);
/* Method call; `result` may be NULL; by-reference arguments are passed by value. */
dremal_status dremal_call(dremal_instance* instance, const char* name, const dremal_value* args,
                          size_t argc, dremal_value* result);
/* Frees a result's text and makes it DREMAL_EMPTY. */
void dremal_value_clear(dremal_value* value);

/* --- module data: copied into the caller's buffer. With buffer NULL only *size is set; a
 * buffer smaller than *size gives DREMAL_E_BUFFER and is left as it was. */
/* The toolbox picture `id` (30000 to 30015) as the bytes of a BMP file. */
dremal_status dremal_toolbox_picture(int32_t id, void* buffer, size_t capacity, size_t* size);
/* The type library as JSON (what `dremal typelib --json` prints), without a NUL. */
dremal_status dremal_type_library_json(char* buffer, size_t capacity, size_t* size);

#ifdef __cplusplus
}
#endif

#endif /* DREMAL_ABI_DREMAL_C_H_ */
