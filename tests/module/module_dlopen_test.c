/* libdremal.so as a C program uses it: loaded with dlopen, a NumInputBox made by the class
 * factory on a headless host, a property set and read back by name, the control's own error
 * raised through the C interface, the unload query, a toolbox picture, and a registration
 * round trip in a registry of its own. Run as: module_dlopen_test PATH/libdremal.so */
#define _POSIX_C_SOURCE 200809L

#include <dlfcn.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "dremal/abi/dremal_c.h"

/* The class identifiers are fixed for ever: hosts keep them in their registries. */
#define NUM_INPUT_BOX_ID "{443EE2E6-B0DC-488A-BCC3-07C9A53A743D}"
#define DREMAL_ENUM_ID "{FECD087D-903B-4AF2-AD57-C78E7F835101}"
#define LIBRARY_ID "{6786F7B2-1C53-4180-8F10-A64CFAFF8E14}"

static int failures = 0;

#define CHECK(cond)                                                            \
  do {                                                                         \
    if (!(cond)) {                                                             \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                              \
    }                                                                          \
  } while (0)

/* The entry points, looked up by name as a host that loads the module does. */
struct module {
  const char* (*last_error_message)(void);
  int32_t (*last_error_number)(void);
  dremal_status (*reg)(void);
  dremal_status (*unreg)(void);
  dremal_status (*host_create)(dremal_host**);
  dremal_status (*host_destroy)(dremal_host*);
  dremal_status (*host_set_user_mode)(dremal_host*, int);
  dremal_status (*create_instance)(dremal_host*, const char*, const char*, dremal_instance**);
  dremal_status (*end_instance)(dremal_instance*);
  int (*can_unload)(void);
  dremal_status (*get)(dremal_instance*, const char*, const dremal_value*, size_t, dremal_value*);
  dremal_status (*let)(dremal_instance*, const char*, const dremal_value*, size_t,
                       const dremal_value*);
  dremal_status (*call)(dremal_instance*, const char*, const dremal_value*, size_t, dremal_value*);
  void (*value_clear)(dremal_value*);
  dremal_status (*toolbox_picture)(int32_t, void*, size_t, size_t*);
  dremal_status (*type_library_json)(char*, size_t, size_t*);
};

static void* need(void* lib, const char* name) {
  void* f = dlsym(lib, name);
  if (f == NULL) {
    fprintf(stderr, "libdremal.so lacks %s\n", name);
    exit(1);
  }
  return f;
}

/* Function pointers come from dlsym as object pointers; POSIX makes the conversion valid. */
#define BIND(field, name) *(void**)(&m->field) = need(lib, name)

static void bind(void* lib, struct module* m) {
  BIND(last_error_message, "dremal_last_error_message");
  BIND(last_error_number, "dremal_last_error_number");
  BIND(reg, "dremal_register");
  BIND(unreg, "dremal_unregister");
  BIND(host_create, "dremal_host_create");
  BIND(host_destroy, "dremal_host_destroy");
  BIND(host_set_user_mode, "dremal_host_set_user_mode");
  BIND(create_instance, "dremal_create_instance");
  BIND(end_instance, "dremal_end_instance");
  BIND(can_unload, "dremal_can_unload");
  BIND(get, "dremal_get");
  BIND(let, "dremal_let");
  BIND(call, "dremal_call");
  BIND(value_clear, "dremal_value_clear");
  BIND(toolbox_picture, "dremal_toolbox_picture");
  BIND(type_library_json, "dremal_type_library_json");
}

static dremal_value text_value(const char* text) {
  dremal_value v;
  memset(&v, 0, sizeof v);
  v.type = DREMAL_TEXT;
  v.text = text;
  v.text_length = strlen(text);
  return v;
}

static dremal_value int32_value(int32_t i) {
  dremal_value v;
  memset(&v, 0, sizeof v);
  v.type = DREMAL_INT32;
  v.i32 = i;
  return v;
}

static void factory_and_members(const struct module* m) {
  dremal_host* host = NULL;
  dremal_instance* box = NULL;
  dremal_value result;
  memset(&result, 0, sizeof result);

  CHECK(m->can_unload() == 1);
  CHECK(m->host_create(&host) == DREMAL_OK);
  CHECK(m->can_unload() == 0);

  /* Only a control class can be created; a malformed name is refused before anything exists. */
  CHECK(m->create_instance(host, "{00000000-0000-0000-0000-000000000000}", "x", &box) ==
        DREMAL_E_NO_CLASS);
  CHECK(m->create_instance(host, DREMAL_ENUM_ID, "x", &box) == DREMAL_E_NO_CLASS);
  CHECK(strstr(m->last_error_message(), DREMAL_ENUM_ID) != NULL);
  CHECK(m->create_instance(host, NUM_INPUT_BOX_ID, "1st", &box) == DREMAL_E_ARGUMENT);
  CHECK(m->create_instance(host, NUM_INPUT_BOX_ID, NULL, &box) == DREMAL_E_ARGUMENT);
  CHECK(box == NULL);

  /* Braces optional, letters in any case. */
  CHECK(m->create_instance(host, "443ee2e6-b0dc-488a-bcc3-07c9a53a743d", "n1", &box) == DREMAL_OK);
  CHECK(box != NULL);
  if (box == NULL) return;

  dremal_value value = text_value("12.5");
  CHECK(m->let(box, "Value", NULL, 0, &value) == DREMAL_OK);
  CHECK(m->get(box, "value", NULL, 0, &result) == DREMAL_OK);
  CHECK(result.type == DREMAL_TEXT && strcmp(result.text, "12.5") == 0);
  m->value_clear(&result);
  CHECK(result.type == DREMAL_EMPTY && result.text == NULL);
  CHECK(m->get(box, "ValDbl", NULL, 0, &result) == DREMAL_OK);
  CHECK(result.type == DREMAL_DOUBLE && result.f64 == 12.5);

  /* At run time a refused Mode raises the control's error 3000 with its text. */
  CHECK(m->host_set_user_mode(host, 1) == DREMAL_OK);
  value = int32_value(5);
  CHECK(m->let(box, "Mode", NULL, 0, &value) == DREMAL_E_RAISED);
  CHECK(m->last_error_number() == 3000);
  CHECK(strcmp(m->last_error_message(), "Valid value is from 0 to 4.") == 0);
  CHECK(m->get(box, "Mode", NULL, 0, &result) == DREMAL_OK);
  CHECK(result.type == DREMAL_INT32 && result.i32 == 0);

  CHECK(m->call(box, "NoSuchMember", NULL, 0, NULL) == DREMAL_E_RAISED);
  CHECK(m->last_error_number() == 438);
  CHECK(m->call(box, "Cls", NULL, 0, NULL) == DREMAL_OK);
  CHECK(m->get(box, "Text", NULL, 0, &result) == DREMAL_OK);
  CHECK(result.type == DREMAL_TEXT && result.text_length == 0);
  m->value_clear(&result);

  /* Texts that are not UTF-8 are refused, not changed. */
  value = text_value("\xff");
  CHECK(m->let(box, "Value", NULL, 0, &value) == DREMAL_E_ARGUMENT);

  /* The host is kept while it carries an instance; the module stays loaded until both go. */
  CHECK(m->host_destroy(host) == DREMAL_E_BUSY);
  CHECK(m->end_instance(box) == DREMAL_OK);
  CHECK(m->can_unload() == 0);
  CHECK(m->host_destroy(host) == DREMAL_OK);
  CHECK(m->can_unload() == 1);
}

static void toolbox_pictures(const struct module* m) {
  size_t size = 0;
  unsigned char bmp[2048];
  CHECK(m->toolbox_picture(30014, NULL, 0, &size) == DREMAL_OK);
  CHECK(size == 14 + 40 + 48 * 15);
  CHECK(m->toolbox_picture(30014, bmp, 10, &size) == DREMAL_E_BUFFER);
  CHECK(m->toolbox_picture(30014, bmp, sizeof bmp, &size) == DREMAL_OK);
  CHECK(bmp[0] == 'B' && bmp[1] == 'M' && bmp[18] == 16 && bmp[22] == 15 && bmp[28] == 24);
  CHECK(m->toolbox_picture(30004, bmp, sizeof bmp, &size) == DREMAL_OK);
  CHECK(bmp[28] == 8);
  CHECK(m->toolbox_picture(29999, bmp, sizeof bmp, &size) == DREMAL_E_NOT_FOUND);
}

static void type_library(const struct module* m) {
  size_t size = 0;
  CHECK(m->type_library_json(NULL, 0, &size) == DREMAL_OK);
  CHECK(size > 1000);
  char* json = malloc(size + 1);
  if (json == NULL) return;
  CHECK(m->type_library_json(json, size, &size) == DREMAL_OK);
  json[size] = '\0';
  CHECK(json[0] == '{');
  CHECK(strstr(json, "\"class_id\": \"" NUM_INPUT_BOX_ID "\"") != NULL);
  CHECK(m->type_library_json(json, size - 1, &size) == DREMAL_E_BUFFER);
  free(json);
}

static int count(sqlite3* db, const char* sql) {
  sqlite3_stmt* q = NULL;
  int n = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &q, NULL) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW) {
    n = sqlite3_column_int(q, 0);
  }
  sqlite3_finalize(q);
  return n;
}

/* Register into a registry that already holds another module's class, unregister, and find
 * only that class left. */
static void registration(const struct module* m, const char* folder) {
  char file[4096];
  snprintf(file, sizeof file, "%s/components.sqlite3", folder);
  CHECK(m->unreg() == DREMAL_OK); /* nothing registered yet: nothing happens */
  CHECK(m->reg() == DREMAL_OK);
  sqlite3* db = NULL;
  CHECK(sqlite3_open(file, &db) == SQLITE_OK);
  CHECK(sqlite3_exec(db,
                     "INSERT INTO classes VALUES('{11111111-2222-3333-4444-555555555555}', "
                     "'Other', 'control', '{99999999-2222-3333-4444-555555555555}', "
                     "'other.so', NULL, NULL, 0)",
                     NULL, NULL, NULL) == SQLITE_OK);
  CHECK(count(db,
              "SELECT count(*) FROM classes WHERE name = 'NumInputBox' AND "
              "toolbox_picture_id = 30014 AND length(toolbox_picture) = 774 AND "
              "invisible_at_run_time = 0") == 1);
  CHECK(count(db,
              "SELECT count(*) FROM classes WHERE name = 'SettingHandle' AND "
              "invisible_at_run_time = 1") == 1);
  CHECK(count(db, "SELECT count(*) FROM type_libraries WHERE library_id = '" LIBRARY_ID
                  "' AND listing LIKE '{%'") == 1);
  CHECK(count(db, "SELECT count(*) FROM interfaces WHERE name = '__NumInputBox'") == 1);
  /* The module records the file it was loaded from. */
  CHECK(count(db,
              "SELECT count(*) FROM classes WHERE name = 'NumInputBox' AND module LIKE "
              "'%libdremal.so%'") == 1);
  /* Registering again replaces, it does not add. */
  CHECK(m->reg() == DREMAL_OK);
  CHECK(count(db, "SELECT count(*) FROM classes WHERE name = 'NumInputBox'") == 1);

  CHECK(m->unreg() == DREMAL_OK);
  CHECK(count(db, "SELECT count(*) FROM classes WHERE library_id = '" LIBRARY_ID "'") == 0);
  CHECK(count(db, "SELECT count(*) FROM interfaces") == 0);
  CHECK(count(db, "SELECT count(*) FROM type_libraries") == 0);
  CHECK(count(db, "SELECT count(*) FROM classes WHERE name = 'Other'") == 1);
  sqlite3_close(db);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s PATH/libdremal.so\n", argv[0]);
    return 2;
  }
  char folder[] = "/tmp/dremal-module-XXXXXX";
  if (mkdtemp(folder) == NULL || setenv("DREMAL_CONFIG_HOME", folder, 1) != 0) {
    perror("temporary configuration folder");
    return 1;
  }
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (lib == NULL) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    return 1;
  }
  struct module m;
  bind(lib, &m);
  factory_and_members(&m);
  toolbox_pictures(&m);
  type_library(&m);
  registration(&m, folder);
  CHECK(m.can_unload() == 1);
  CHECK(dlclose(lib) == 0);

  char command[4200];
  snprintf(command, sizeof command, "rm -rf '%s'", folder);
  if (system(command) != 0) fprintf(stderr, "could not remove %s\n", folder);
  if (failures != 0) fprintf(stderr, "%d check(s) failed\n", failures);
  return failures == 0 ? 0 : 1;
}
