#include "dremal/platform/settings_server.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <numeric>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "dremal/framework/error.h"
#include "dremal/framework/text.h"
#include "dremal/platform/config_folder.h"
#include "dremal/platform/narrow_text.h"

namespace dremal::platform {

namespace fs = std::filesystem;

namespace {

// Type identifiers of the server's catalogue (pg_type.oid), for binary parameters.
constexpr Oid kTextOid = 25;
constexpr Oid kByteaOid = 17;
constexpr Oid kTextArrayOid = 1009;
constexpr Oid kByteaArrayOid = 1001;
constexpr int kBinary = 1;

// The longest first line of settings-server.conf that is read.
constexpr size_t kMaxServerLine = 4096;

// The columns a row is written with, in the order of the statements below.
enum Field { kAppFolded, kSectionFolded, kKeyFolded, kApp, kSection, kKey, kValue, kFields };

constexpr const char* kGet =
    "SELECT value FROM dremal.settings WHERE login_role = current_user "
    "AND app_folded = $1 AND section_folded = $2 AND key_folded = $3";
constexpr const char* kReadApp =
    "SELECT section, key, value FROM dremal.settings WHERE login_role = current_user "
    "AND app_folded = $1";
constexpr const char* kUpsertOne =
    "INSERT INTO dremal.settings(app_folded, section_folded, key_folded, app, section, key, value) "
    "VALUES($1, $2, $3, $4, $5, $6, $7) "
    "ON CONFLICT (login_role, app_folded, section_folded, key_folded) "
    "DO UPDATE SET value = excluded.value";
// Every row of a form in one statement, one array per column.
constexpr const char* kUpsertMany =
    "INSERT INTO dremal.settings(app_folded, section_folded, key_folded, app, section, key, value) "
    "SELECT * FROM unnest($1::text[], $2::text[], $3::text[], $4::text[], $5::text[], "
    "$6::text[], $7::bytea[]) "
    "ON CONFLICT (login_role, app_folded, section_folded, key_folded) "
    "DO UPDATE SET value = excluded.value";
// Sets the server's own waits (kServerStatementTimeout) and finds the schema's version.
constexpr const char* kCheckSchema =
    "SELECT set_config('statement_timeout', $1, false), set_config('lock_timeout', $1, false), "
    "(SELECT max(version) FROM dremal.schema_version), "
    "to_regclass('dremal.settings') IS NOT NULL";

// SQLSTATEs of a schema or table that is not there.
constexpr std::string_view kUndefinedTable = "42P01";
constexpr std::string_view kInvalidSchemaName = "3F000";

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kBlanks) + 1 - begin);
}

// libpq's messages run over several lines ("...failed: ...\n\tIs the server running..."):
// one line, blanks collapsed.
std::string OneLine(std::string_view message) {
  std::string line;
  bool blank = false;
  for (char c : Trimmed(message)) {
    if (c == '\n' || c == '\t' || c == '\r' || c == ' ') {
      blank = true;
      continue;
    }
    if (blank && !line.empty()) line += ' ';
    blank = false;
    line += c;
  }
  return line;
}

// The UTF-8 of `text` with ASCII letters in lower case: the form names are matched in.
bool AppendFolded(std::string& out, std::u16string_view text) {
  const size_t from = out.size();
  if (!AppendNarrow(out, text)) return false;
  for (size_t i = from; i < out.size(); ++i) {
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + ('a' - 'A'));
  }
  return true;
}

void AppendInt32(std::string& out, uint32_t n) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((n >> shift) & 0xFF);
}

uint32_t ReadInt32(const char* bytes) {
  uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n = (n << 8) | static_cast<unsigned char>(bytes[i]);
  return n;
}

// A one-dimensional array without NULLs in the server's binary format: dimensions, NULL flag,
// element type, length and lower bound, then each element as its length and its bytes.
template <class Texts>
std::string BinaryArray(Oid element, size_t count, Texts text_of) {
  std::string out;
  AppendInt32(out, 1);
  AppendInt32(out, 0);
  AppendInt32(out, element);
  AppendInt32(out, static_cast<uint32_t>(count));
  AppendInt32(out, 1);
  for (size_t i = 0; i < count; ++i) {
    const std::string& text = text_of(i);
    AppendInt32(out, static_cast<uint32_t>(text.size()));
    out += text;
  }
  return out;
}

std::string_view Value(const PGresult* result, int row, int column) {
  return std::string_view(PQgetvalue(result, row, column),
                          static_cast<size_t>(PQgetlength(result, row, column)));
}

}  // namespace

std::optional<std::string> ConfiguredSettingsServer(const fs::path& config_folder) {
  if (const char* own = std::getenv(kSettingsServerVariable)) {
    if (std::string_view server = Trimmed(own); !server.empty()) return std::string(server);
  }
  if (config_folder.empty()) return std::nullopt;
  const fs::path file = config_folder / kSettingsServerFileName;
  // Without blocking, so that a FIFO in its place is refused instead of waited for.
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw FileAccessError(file, errno);
  }
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) throw FileAccessError(file, errno);
  if (!S_ISREG(st.st_mode)) throw FileAccessError(file, "not a regular file");
  std::string text(kMaxServerLine, '\0');
  ssize_t got;
  while ((got = ::read(fd.get(), text.data(), text.size())) < 0 && errno == EINTR) {
  }
  if (got < 0) throw FileAccessError(file, errno);
  text.resize(static_cast<size_t>(got));
  const std::string_view line = Trimmed(std::string_view(text).substr(0, text.find('\n')));
  if (line.empty()) return std::nullopt;
  return std::string(line);
}

// --- statements and results ----------------------------------------------------------------

struct ServerSettings::Query {
  explicit Query(const char* text) : sql(text) {}
  void Add(Oid type, const std::string& bytes) {
    types.push_back(type);
    values.push_back(bytes.data());
    lengths.push_back(static_cast<int>(bytes.size()));
    formats.push_back(kBinary);
  }
  const char* sql;
  std::vector<Oid> types;
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
};

class ServerSettings::Result {
 public:
  explicit Result(PGresult* result = nullptr) : result_(result) {}
  Result(Result&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}
  Result& operator=(Result&& other) noexcept {
    std::swap(result_, other.result_);
    return *this;
  }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  ~Result() { PQclear(result_); }
  PGresult* get() const { return result_; }
  bool Failed() const {
    const ExecStatusType status = PQresultStatus(result_);
    return status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK;
  }
  std::string Reason() const {
    const char* primary = PQresultErrorField(result_, PG_DIAG_MESSAGE_PRIMARY);
    return OneLine(primary != nullptr ? primary : PQresultErrorMessage(result_));
  }
  std::string_view State() const {
    const char* state = PQresultErrorField(result_, PG_DIAG_SQLSTATE);
    return state != nullptr ? state : "";
  }

 private:
  PGresult* result_;
};

// --- the connection ------------------------------------------------------------------------

ServerSettings::ServerSettings(std::string conninfo) : conninfo_(std::move(conninfo)) {}

ServerSettings::~ServerSettings() { Disconnect(); }

void ServerSettings::Disconnect() noexcept {
  PQfinish(conn_);
  conn_ = nullptr;
}

std::string ServerSettings::ServerName() const {
  if (conn_ == nullptr) return where_;
  const auto part = [](const char* name, const char* value) {
    return value != nullptr && value[0] != '\0' ? std::string(name) + "=" + value : std::string();
  };
  std::string name;
  for (const std::string& p : {part("host", PQhost(conn_)), part("port", PQport(conn_)),
                               part("dbname", PQdb(conn_))}) {
    if (p.empty()) continue;
    if (!name.empty()) name += ' ';
    name += p;
  }
  return name.empty() ? std::string("(default)") : name;
}

void ServerSettings::Fail(std::string_view reason, bool drop) {
  const std::string where = ServerName();
  if (drop) Disconnect();
  throw Error(kErrFileAccess, u"",
              u"Path/File access error: settings server " + EchoedInput(FromUtf8(where)) + u": " +
                  FromUtf8(reason));
}

// Waits until the socket is ready for `events` or the call's deadline passes, which drops the
// connection and fails the call.
short ServerSettings::WaitForSocket(short events) {
  pollfd p{PQsocket(conn_), events, 0};
  for (;;) {
    const int ready = ::poll(&p, 1, static_cast<int>(deadline_.Remaining().count()));
    if (ready > 0) return p.revents;
    if (ready == 0 ? deadline_.Passed() : errno != EINTR) break;
  }
  Fail("no answer within " + std::to_string(kLockDeadline.count() / 1000) + " s", /*drop=*/true);
}

void ServerSettings::Connect() {
  const std::string timeout = std::to_string(kLockDeadline.count() / 1000);
  // libpq takes the keywords in order, a later one overriding an earlier one: the connection
  // string (dbname, expanded) may shorten connect_timeout, and the client encoding is UTF-8.
  const char* keys[] = {"connect_timeout", "fallback_application_name", "dbname",
                        "client_encoding", nullptr};
  const char* values[] = {timeout.c_str(), "dremal", conninfo_.c_str(), "UTF8", nullptr};
  conn_ = PQconnectStartParams(keys, values, /*expand_dbname=*/1);
  if (conn_ == nullptr) Fail("out of memory", true);
  where_ = ServerName();
  // connect_timeout bounds each host's attempt; the call's deadline bounds them all.
  PostgresPollingStatusType state = PGRES_POLLING_WRITING;
  while (PQstatus(conn_) != CONNECTION_BAD && state != PGRES_POLLING_OK &&
         state != PGRES_POLLING_FAILED) {
    WaitForSocket(state == PGRES_POLLING_READING ? POLLIN : POLLOUT);
    state = PQconnectPoll(conn_);
    where_ = ServerName();
  }
  if (state != PGRES_POLLING_OK) Fail(OneLine(PQerrorMessage(conn_)), true);
  if (PQsetnonblocking(conn_, 1) != 0) Fail(OneLine(PQerrorMessage(conn_)), true);
  CheckSchema();
}

// The schema is the administrator's: a missing or other version fails the call and the next
// call looks again.
void ServerSettings::CheckSchema() {
  Query query(kCheckSchema);
  const std::string milliseconds = std::to_string(kServerStatementTimeout.count());
  query.Add(kTextOid, milliseconds);
  if (!Send(query)) Fail(lost_, false);
  Result result = Receive();
  if (result.get() == nullptr) Fail(lost_, true);
  if (result.Failed()) {
    const std::string_view state = result.State();
    const bool missing = state == kUndefinedTable || state == kInvalidSchemaName;
    Fail((missing ? "the settings schema is missing (" + result.Reason() +
                        "); an administrator creates it with settings-server.sql"
                  : result.Reason()),
         true);
  }
  if (PQntuples(result.get()) != 1 || PQgetisnull(result.get(), 0, 2) ||
      PQgetlength(result.get(), 0, 2) != 4) {
    Fail("the settings schema is missing (dremal.schema_version holds no version)", true);
  }
  const auto version = static_cast<int>(ReadInt32(PQgetvalue(result.get(), 0, 2)));
  if (version != kSettingsSchemaVersion) {
    Fail("the settings schema is version " + std::to_string(version) + ", this library needs " +
             std::to_string(kSettingsSchemaVersion),
         true);
  }
  if (Value(result.get(), 0, 3) != std::string_view("\1", 1)) {
    Fail("the settings schema is missing (relation \"dremal.settings\" does not exist)", true);
  }
}

// False when the connection broke (lost_ says how): the statement may not have been sent.
bool ServerSettings::Send(const Query& query) {
  if (PQsendQueryParams(conn_, query.sql, static_cast<int>(query.types.size()), query.types.data(),
                        query.values.data(), query.lengths.data(), query.formats.data(),
                        kBinary) == 0) {
    if (PQstatus(conn_) == CONNECTION_BAD) return Lost();
    Fail(OneLine(PQerrorMessage(conn_)), true);
  }
  // Without blocking: what the socket does not take at once is sent as it drains, reading the
  // server's answers meanwhile so that neither side waits for the other.
  for (;;) {
    const int flushed = PQflush(conn_);
    if (flushed == 0) return true;
    if (flushed < 0) return Lost();
    if ((WaitForSocket(POLLIN | POLLOUT) & POLLIN) != 0 && PQconsumeInput(conn_) == 0) {
      return Lost();
    }
  }
}

bool ServerSettings::Lost() {
  lost_ = OneLine(PQerrorMessage(conn_));
  if (lost_.empty()) lost_ = "the connection was lost";
  where_ = ServerName();
  Disconnect();
  return false;
}

// The statement's result (its first failure when there are several), or none when the
// connection broke first.
ServerSettings::Result ServerSettings::Receive() {
  Result kept;
  for (;;) {
    while (PQisBusy(conn_) != 0) {
      WaitForSocket(POLLIN);
      if (PQconsumeInput(conn_) == 0) break;
    }
    PGresult* next = PQgetResult(conn_);
    if (next == nullptr) break;
    if (kept.get() == nullptr || !kept.Failed()) {
      kept = Result(next);
    } else {
      PQclear(next);
    }
    if (PQstatus(conn_) == CONNECTION_BAD) break;
  }
  if (PQstatus(conn_) == CONNECTION_BAD) {
    Lost();
    return Result();
  }
  return kept;
}

std::optional<ServerSettings::Result> ServerSettings::RunOnce(const Query& query) {
  if (conn_ == nullptr) Connect();
  if (!Send(query)) return std::nullopt;
  Result result = Receive();
  if (result.get() == nullptr) return std::nullopt;
  if (result.Failed()) Fail(result.Reason(), false);
  return result;
}

ServerSettings::Result ServerSettings::Run(const Query& query) {
  const bool kept = conn_ != nullptr;
  std::optional<Result> result = RunOnce(query);
  // A connection kept from an earlier call may have broken since (a restarted server): one
  // more try on a new one. Each statement is one transaction, so trying again is safe.
  if (!result && kept && !deadline_.Passed()) result = RunOnce(query);
  if (!result) Fail(lost_, false);
  return std::move(*result);
}

// --- the store -----------------------------------------------------------------------------

std::optional<std::u16string> ServerSettings::Get(std::u16string_view app,
                                                  std::u16string_view section,
                                                  std::u16string_view key) {
  std::string names[3];
  if (!AppendFolded(names[0], app) || !AppendFolded(names[1], section) ||
      !AppendFolded(names[2], key)) {
    return std::nullopt;
  }
  if (in_transaction_) {
    // The last value set in the running transaction wins.
    for (auto row = rows_.rbegin(); row != rows_.rend(); ++row) {
      if (row->fields[kAppFolded] == names[0] && row->fields[kSectionFolded] == names[1] &&
          row->fields[kKeyFolded] == names[2]) {
        return FromUtf8(row->fields[kValue]);
      }
    }
  }
  deadline_ = Deadline::After(kLockDeadline);
  Query query(kGet);
  for (const std::string& name : names) query.Add(kTextOid, name);
  const Result result = Run(query);
  if (PQntuples(result.get()) == 0) return std::nullopt;
  return FromUtf8(Value(result.get(), 0, 0));
}

SettingsSnapshot ServerSettings::ReadApp(std::u16string_view app) {
  SettingsSnapshot snapshot;
  std::string folded;
  if (!AppendFolded(folded, app)) return snapshot;
  // Inside a transaction, the values set so far come first and win.
  std::unordered_set<std::string> pending;
  if (in_transaction_) {
    std::vector<Row> set = rows_;
    for (const Row& row : Merged(set)) {
      if (row.fields[kAppFolded] != folded) continue;
      snapshot.Add(row.fields[kSection], row.fields[kKey], row.fields[kValue]);
      pending.insert(row.fields[kSectionFolded] + '\0' + row.fields[kKeyFolded]);
    }
  }
  deadline_ = Deadline::After(kLockDeadline);
  Query query(kReadApp);
  query.Add(kTextOid, folded);
  const Result result = Run(query);
  const int rows = PQntuples(result.get());
  for (int r = 0; r < rows; ++r) {
    if (!pending.empty()) {
      std::string section, key;
      AppendFolded(section, FromUtf8(Value(result.get(), r, 0)));
      AppendFolded(key, FromUtf8(Value(result.get(), r, 1)));
      if (pending.count(section + '\0' + key) != 0) continue;
    }
    snapshot.Add(Value(result.get(), r, 0), Value(result.get(), r, 1), Value(result.get(), r, 2));
  }
  snapshot.Index();
  return snapshot;
}

void ServerSettings::Begin() {
  rows_.clear();
  in_transaction_ = true;
}

void ServerSettings::Put(std::u16string_view app, std::u16string_view section,
                         std::u16string_view key, std::u16string_view value) {
  Row& row = rows_.emplace_back();
  AppendFolded(row.fields[kAppFolded], app);
  AppendFolded(row.fields[kSectionFolded], section);
  AppendFolded(row.fields[kKeyFolded], key);
  AppendNarrow(row.fields[kApp], app);
  AppendNarrow(row.fields[kSection], section);
  AppendNarrow(row.fields[kKey], key);
  AppendNarrow(row.fields[kValue], value);
}

// The rows in the order of the primary key, one per name: the first spelling and the last
// value of a name set more than once. Writers of the same rows thus lock them in one order and
// never wait for each other in a circle, and no statement meets one row twice.
std::vector<ServerSettings::Row> ServerSettings::Merged(std::vector<Row>& rows) {
  const auto names = [](const Row& row) {
    return std::tie(row.fields[kAppFolded], row.fields[kSectionFolded], row.fields[kKeyFolded]);
  };
  std::vector<size_t> order(rows.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return names(rows[a]) < names(rows[b]); });
  std::vector<Row> merged;
  merged.reserve(rows.size());
  for (size_t i : order) {
    if (!merged.empty() && names(merged.back()) == names(rows[i])) {
      merged.back().fields[kValue] = std::move(rows[i].fields[kValue]);
    } else {
      merged.push_back(std::move(rows[i]));
    }
  }
  return merged;
}

void ServerSettings::Commit() {
  in_transaction_ = false;
  const std::vector<Row> rows = Merged(rows_);
  rows_.clear();
  if (rows.empty()) return;
  deadline_ = Deadline::After(kLockDeadline);
  if (rows.size() == 1) {
    Query query(kUpsertOne);
    for (int f = 0; f < kFields; ++f) query.Add(f == kValue ? kByteaOid : kTextOid, rows[0].fields[f]);
    Run(query);
    return;
  }
  std::array<std::string, kFields> arrays;
  Query query(kUpsertMany);
  for (int f = 0; f < kFields; ++f) {
    arrays[f] = BinaryArray(f == kValue ? kByteaOid : kTextOid, rows.size(),
                            [&](size_t i) -> const std::string& { return rows[i].fields[f]; });
    query.Add(f == kValue ? kByteaArrayOid : kTextArrayOid, arrays[f]);
  }
  Run(query);
}

void ServerSettings::Rollback() noexcept {
  in_transaction_ = false;
  rows_.clear();
}

}  // namespace dremal::platform
