// SettingHandle's form-wide saves and loads of 1,000 NumInputBoxes in the settings store on a
// PostgreSQL server (local, over its Unix socket, fsync on), each beside plain libpq doing the
// same work by hand with the same technique and the same table (settings-server.sql):
//   - SaveControlsToRegistry vs Plain_ServerSave: one INSERT ... SELECT FROM unnest(...) ON
//     CONFLICT of the 1,000 rows, its seven arrays (the folded names, the names, the values) as
//     binary parameters, one round trip; both read the values from the controls.
//   - GetControlsFromRegistry vs Plain_ServerLoadAndAssign: one SELECT of the application's rows
//     in binary form, each value handed to its control (by name through SettingHandle; by code,
//     from a hash map of section and key, in the plain program).
// `strace -c` of each pair (the program's own thread, checked by hand, Release build), per call:
// the same socket traffic on both sides. A save makes about 2.2 sendto, 1.1 poll and 1.1
// recvfrom on each side; a load 1.4 sendto on each, and 5.1 poll and recvfrom in the library
// against 4.8 in the plain program (the library waits for each read with its deadline; libpq's
// blocking calls poll as well).
// The server runs in a cluster of this program's own (tests/support/settings_server.h).
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dremal/controls/numeric/num_input_box.h"
#include "dremal/framework/text.h"
#include "dremal/host/headless/headless_host.h"
#include "dremal/module/classes.h"
#include "tests/support/settings_server.h"
#include "dremal/platform/settings_store.h"
#include "dremal/utilities/setting_handle.h"

namespace {

constexpr int kControls = 1000;
constexpr int kKeysPerSection = 100;
constexpr int kColumns = 7;
constexpr Oid kTextArrayOid = 1009;
constexpr Oid kByteaArrayOid = 1001;
constexpr Oid kTextOid = 25;

std::string SectionName(int i) { return "Section" + std::to_string(i / kKeysPerSection); }
std::string KeyName(int i) { return "Key" + std::to_string(i); }
std::string ValueOf(int i, int round) { return std::to_string(i * 37 + round % 2); }

dremal::platform::TestServer& Server() {
  static dremal::platform::TestServer server(dremal::platform::TestServer::Options{.durable = true});
  return server;
}

struct Fixture {
  dremal::platform::TempFolder folder;
  dremal::headless::HeadlessHost host{Paths(folder.path())};
  std::vector<dremal::NumInputBox*> boxes;
  std::array<std::vector<std::u16string>, 2> values;  // per round % 2
  dremal::SettingHandle* handle = nullptr;

  static dremal::platform::PathMapping Paths(const std::filesystem::path& folder) {
    // The host's store is the server's: it reads the variable at its first use.
    setenv(dremal::platform::kSettingsServerVariable, Server().ConnInfo("ann").c_str(), 1);
    dremal::platform::PathMapping paths;
    paths.SetWorkingFolder(folder);
    paths.SetConfigFolder(folder);
    return paths;
  }

  Fixture() {
    auto& form = host.NewForm(u"Form1");
    const auto& cls = *dremal::FindControlClass(u"NumInputBox");
    for (int i = 0; i < kControls; ++i) {
      auto& site = form.Place(cls, u"n" + dremal::FromUtf8(std::to_string(i)));
      auto& box = static_cast<dremal::NumInputBox&>(site.control());
      box.SetSectionName(dremal::FromUtf8(SectionName(i)));
      box.SetKeyName(dremal::FromUtf8(KeyName(i)));
      boxes.push_back(&box);
      for (int round = 0; round < 2; ++round)
        values[round].push_back(dremal::FromUtf8(ValueOf(i, round)));
    }
    handle = &static_cast<dremal::SettingHandle&>(
        form.Place(*dremal::FindControlClass(u"SettingHandle"), u"sh").control());
    host.SetUserMode(true);
    SetValues(0);
  }

  void SetValues(int round) {
    for (int i = 0; i < kControls; ++i) boxes[i]->SetValue(values[round % 2][i]);
  }
};

const dremal::Variant& AppName() {
  static const dremal::Variant name = dremal::Variant::Text(u"Bench");
  return name;
}

void BM_SaveControlsToRegistry(benchmark::State& state) {
  Fixture f;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.SetValues(++round);
    state.ResumeTiming();
    f.handle->SaveControlsToRegistry(AppName());
  }
}
BENCHMARK(BM_SaveControlsToRegistry)->Unit(benchmark::kMicrosecond);

void BM_GetControlsFromRegistry(benchmark::State& state) {
  Fixture f;
  f.handle->SaveControlsToRegistry(AppName());
  for (auto _ : state) f.handle->GetControlsFromRegistry(AppName());
}
BENCHMARK(BM_GetControlsFromRegistry)->Unit(benchmark::kMicrosecond);

// --- plain libpq ---------------------------------------------------------------------------

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return text;
}

void AppendInt32(std::string& out, uint32_t n) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((n >> shift) & 0xFF);
}

// A binary one-dimensional array of `texts`, as the server's array_recv reads it.
std::string Array(Oid element, const std::vector<std::string>& texts) {
  std::string out;
  for (uint32_t n : {1u, 0u, static_cast<uint32_t>(element), static_cast<uint32_t>(texts.size()), 1u})
    AppendInt32(out, n);
  for (const std::string& text : texts) {
    AppendInt32(out, static_cast<uint32_t>(text.size()));
    out += text;
  }
  return out;
}

struct PlainConnection {
  PGconn* conn = PQconnectdb(Server().ConnInfo("ann").c_str());
  ~PlainConnection() { PQfinish(conn); }

  // The rows in the order of the key, as the library sends them, from the controls' values.
  void Save(const std::vector<dremal::NumInputBox*>& boxes) {
    std::array<std::vector<std::string>, kColumns> rows;  // in form order
    for (int i = 0; i < kControls; ++i) {
      const std::string section = SectionName(i), key = KeyName(i);
      rows[0].push_back("bench");
      rows[1].push_back(Lower(section));
      rows[2].push_back(Lower(key));
      rows[3].push_back("Bench");
      rows[4].push_back(section);
      rows[5].push_back(key);
      rows[6].push_back(dremal::ToUtf8(boxes[i]->Value()));
    }
    std::vector<int> order(kControls);
    for (int i = 0; i < kControls; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      return std::tie(rows[1][a], rows[2][a]) < std::tie(rows[1][b], rows[2][b]);
    });
    std::array<std::vector<std::string>, kColumns> columns;
    for (int c = 0; c < kColumns; ++c) {
      for (int i : order) columns[c].push_back(std::move(rows[c][i]));
    }
    std::array<std::string, kColumns> arrays;
    const char* values[kColumns];
    int lengths[kColumns], formats[kColumns];
    Oid types[kColumns];
    for (int c = 0; c < kColumns; ++c) {
      types[c] = c == 6 ? kByteaArrayOid : kTextArrayOid;
      arrays[c] = Array(c == 6 ? 17 : kTextOid, columns[c]);
      values[c] = arrays[c].data();
      lengths[c] = static_cast<int>(arrays[c].size());
      formats[c] = 1;
    }
    PGresult* result = PQexecParams(
        conn,
        "INSERT INTO dremal.settings(app_folded, section_folded, key_folded, app, section, key, "
        "value) SELECT * FROM unnest($1::text[], $2::text[], $3::text[], $4::text[], $5::text[], "
        "$6::text[], $7::bytea[]) ON CONFLICT (login_role, app_folded, section_folded, key_folded) "
        "DO UPDATE SET value = excluded.value",
        kColumns, types, values, lengths, formats, 1);
    PQclear(result);
  }

  // One SELECT into a hash map of section and key to value.
  std::unordered_map<std::string, std::string> Load() {
    const char* app = "bench";
    const int length = 5, format = 1;
    PGresult* result = PQexecParams(conn,
                                    "SELECT section, key, value FROM dremal.settings WHERE "
                                    "login_role = current_user AND app_folded = $1",
                                    1, &kTextOid, &app, &length, &format, 1);
    std::unordered_map<std::string, std::string> values;
    values.reserve(kControls);
    for (int r = 0, rows = PQntuples(result); r < rows; ++r) {
      std::string key(PQgetvalue(result, r, 0), PQgetlength(result, r, 0));
      key += '\0';
      key.append(PQgetvalue(result, r, 1), PQgetlength(result, r, 1));
      values.emplace(std::move(key),
                     std::string(PQgetvalue(result, r, 2), PQgetlength(result, r, 2)));
    }
    PQclear(result);
    return values;
  }
};

void BM_Plain_ServerSave(benchmark::State& state) {
  Fixture f;
  PlainConnection plain;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.SetValues(++round);
    state.ResumeTiming();
    plain.Save(f.boxes);
  }
}
BENCHMARK(BM_Plain_ServerSave)->Unit(benchmark::kMicrosecond);

void BM_Plain_ServerLoadAndAssign(benchmark::State& state) {
  Fixture f;
  PlainConnection plain;
  plain.Save(f.boxes);
  std::vector<std::string> keys;
  for (int i = 0; i < kControls; ++i) keys.push_back(SectionName(i) + '\0' + KeyName(i));
  for (auto _ : state) {
    const auto values = plain.Load();
    for (int i = 0; i < kControls; ++i) {
      const auto found = values.find(keys[i]);
      if (found != values.end()) f.boxes[i]->SetValue(dremal::FromUtf8(found->second));
    }
  }
}
BENCHMARK(BM_Plain_ServerLoadAndAssign)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
