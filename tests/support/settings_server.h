// A throwaway PostgreSQL server for the tests and benchmarks of the server settings store: a
// cluster of its own in a temporary folder (never the one a distribution's package sets up),
// listening on a Unix socket there and, with TLS, on 127.0.0.1 at a free port. The database
// "settings" gets its schema from settings-server.sql, run with psql by the superuser "admin"
// as an administrator runs it, and the login roles "ann" and "bob" in dremal_users.
//
//   TestServer server;                                   // initdb, pg_ctl start, schema, roles
//   SettingsStore store(std::make_unique<ServerSettings>(server.ConnInfo("ann")));
//   server.Exec("bob", "SELECT count(*) FROM dremal.settings");
//   server.Kill(); server.Start();                       // SIGKILL of every server process
//
// initdb refuses to run as root: run as root (as in CI), the server's programs run as the user
// "nobody", which owns the cluster's folder.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_folder.h"

namespace dremal::platform {

class TestServer {
 public:
  struct Options {
    bool durable = false;  // fsync as a production server does; off, a test runs faster
  };

  // The folder of initdb and pg_ctl, which Debian keeps off PATH in /usr/lib/postgresql/<n>/bin:
  // $DREMAL_PG_BINDIR, else `pg_config --bindir` when initdb is there (the server's own
  // pg_config says so; libpq-dev's may name /usr/bin), else the newest
  // /usr/lib/postgresql/*/bin holding initdb. Empty when no server is installed.
  static std::filesystem::path BinDir() {
    namespace fs = std::filesystem;
    const auto has_initdb = [](const fs::path& dir) {
      return !dir.empty() && access((dir / "initdb").c_str(), X_OK) == 0;
    };
    if (const char* own = std::getenv("DREMAL_PG_BINDIR"); own != nullptr && has_initdb(own)) {
      return own;
    }
    if (FILE* pipe = popen("pg_config --bindir 2>/dev/null", "r")) {
      char line[4096] = {};
      const bool read = fgets(line, sizeof line, pipe) != nullptr;
      pclose(pipe);
      std::string dir = read ? line : "";
      while (!dir.empty() && (dir.back() == '\n' || dir.back() == ' ')) dir.pop_back();
      if (has_initdb(dir)) return dir;
    }
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
      if (has_initdb(entry.path() / "bin")) found.push_back(entry.path() / "bin");
    }
    // The newest version: "15" after "9.6", so compared as numbers.
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
      return std::atof(a.parent_path().filename().c_str()) <
             std::atof(b.parent_path().filename().c_str());
    });
    return found.empty() ? fs::path() : found.back();
  }

  TestServer() : TestServer(Options{}) {}
  explicit TestServer(Options options) : bin_(BinDir()) {
    if (bin_.empty()) throw std::runtime_error("no PostgreSQL server installed (initdb)");
    // pg_ctl leaves the server without a parent: this process takes it over, so that a killed
    // server is reaped at once and its pid is free for the next start to see.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (nobody == nullptr) throw std::runtime_error("no user nobody to run the server as");
      server_user_ = {nobody->pw_uid, nobody->pw_gid};
      chmod(temp_.path().c_str(), 0711);
    }
    cluster_ = temp_.path() / "pg";
    std::filesystem::create_directory(cluster_);
    if (server_user_) {
      if (chown(cluster_.c_str(), server_user_->first, server_user_->second) != 0)
        throw std::runtime_error("chown of the cluster folder failed");
    }
    RunAsServer({(bin_ / "initdb").native(), "-D", Data(), "-U", "admin", "-A", "trust", "-E",
                 "UTF8", "--no-locale", "--no-sync", "--no-instructions"},
                "initdb");
    WriteConfig(options);
    for (int tries = 0;; ++tries) {
      try {
        Start();
        break;
      } catch (const std::runtime_error&) {
        if (tries == 2) throw;
        port_ = FreePort();  // taken by another process meanwhile
        WriteConfig(options);
      }
    }
    Exec("admin", "CREATE DATABASE settings", "postgres");
    RunProgram({(bin_ / "psql").native(), "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", Socket(), "-p",
                std::to_string(port_), "-U", "admin", "-d", "settings", "-f", SchemaFile().native()},
               /*as_server=*/false, "psql");
    for (const char* user : {"ann", "bob"}) {
      Exec("admin", std::string("CREATE ROLE ") + user + " LOGIN IN ROLE dremal_users");
    }
    owner_ = getpid();
  }

  ~TestServer() {
    // A forked child leaves the server to the process that started it.
    if (getpid() == owner_ && running_) {
      Resume();
      try {
        PgCtl({"stop", "-m", "immediate"});
      } catch (const std::runtime_error&) {
        Kill();
      }
    }
  }
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // The schema file the project ships, beside the store's code. __FILE__ may be relative to the
  // build folder (ccache's base folder): then it is looked for from the program's folder up.
  static std::filesystem::path SchemaFile() {
    namespace fs = std::filesystem;
    const fs::path here = fs::path(__FILE__).parent_path();
    std::vector<fs::path> bases = {fs::path()};
    std::error_code ec;
    for (fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
         !ec && dir != dir.parent_path(); dir = dir.parent_path()) {
      bases.push_back(dir);
    }
    for (const fs::path& base : bases) {
      for (const fs::path& candidate :
           {here / "settings-server.sql", here / ".." / ".." / "dremal" / "platform" /
                                              "settings-server.sql"}) {
        if (fs::exists(base / candidate)) return fs::absolute(base / candidate);
      }
    }
    throw std::runtime_error("settings-server.sql not found");
  }

  // Over the Unix socket, as `user`.
  std::string ConnInfo(std::string_view user = "ann", std::string_view db = "settings") const {
    return "host=" + Socket() + " port=" + std::to_string(port_) + " dbname=" + std::string(db) +
           " user=" + std::string(user);
  }
  // Over TCP to 127.0.0.1, where the server takes TLS connections only.
  std::string TcpConnInfo(std::string_view user, std::string_view sslmode) const {
    return "host=127.0.0.1 port=" + std::to_string(port_) + " dbname=settings user=" +
           std::string(user) + " sslmode=" + std::string(sslmode);
  }
  std::string Socket() const { return cluster_.native(); }
  int port() const { return port_; }

  // Runs `sql` as `user`: the first value of the result, or the server's message after
  // "ERROR: " when it fails.
  std::string Exec(std::string_view user, const std::string& sql,
                   std::string_view db = "settings") const {
    PGconn* conn = PQconnectdb(ConnInfo(user, db).c_str());
    std::string out;
    if (PQstatus(conn) != CONNECTION_OK) {
      out = "ERROR: " + std::string(PQerrorMessage(conn));
    } else {
      PGresult* result = PQexec(conn, sql.c_str());
      const ExecStatusType status = PQresultStatus(result);
      if (status == PGRES_TUPLES_OK && PQntuples(result) > 0 && PQnfields(result) > 0) {
        out = PQgetvalue(result, 0, 0);
      } else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        out = "ERROR: " + std::string(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
      }
      PQclear(result);
    }
    PQfinish(conn);
    return out;
  }

  // Connections of `user` over the Unix socket need its password (SCRAM) from now on.
  void RequirePassword(std::string_view user) {
    const std::filesystem::path hba = cluster_ / "data" / "pg_hba.conf";
    const std::string rest = ReadFile(hba);
    WriteFile(hba, "local all " + std::string(user) + " scram-sha-256\n" + rest);
    Exec("admin", "SELECT pg_reload_conf()");
    // The postmaster rereads the file on SIGHUP, and a new connection sees it once it has.
    for (int i = 0; i < 200 && Exec(user, "SELECT 1") == "1"; ++i) usleep(10000);
  }

  void Start() {
    PgCtl({"start", "-w", "-t", "60", "-l", (cluster_ / "server.log").native()});
    running_ = true;
  }
  // A fast shutdown: connections are ended, the server stops cleanly.
  void Stop() {
    const pid_t postmaster = PostmasterPid();
    PgCtl({"stop", "-m", "fast"});
    Reap(postmaster);
    running_ = false;
  }
  // SIGKILL of the postmaster and every process it started, as a machine losing the server
  // would; the next Start recovers from the write-ahead log.
  void Kill() {
    const pid_t postmaster = PostmasterPid();
    if (postmaster <= 0) return;
    const std::vector<pid_t> children = ChildrenOf(postmaster);
    ::kill(postmaster, SIGKILL);
    for (pid_t child : children) ::kill(child, SIGKILL);
    Reap(postmaster);
    for (pid_t child : children) Reap(child);
    running_ = false;
  }
  // Every server process stopped (SIGSTOP) or going on: a server that takes connections and
  // answers nothing.
  void Pause() { SignalAll(SIGSTOP); }
  void Resume() { SignalAll(SIGCONT); }

 private:
  std::string Data() const { return (cluster_ / "data").native(); }

  static int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
      port = ntohs(address.sin_port);
    }
    close(fd);
    if (port == 0) throw std::runtime_error("no free port");
    return port;
  }

  void WriteConfig(const Options& options) {
    if (port_ == 0) port_ = FreePort();
    const bool tls = MakeCertificate();
    std::ofstream conf(cluster_ / "data" / "postgresql.auto.conf", std::ios::trunc);
    conf << "listen_addresses = '127.0.0.1'\nport = " << port_
         << "\nunix_socket_directories = '" << Socket() << "'\n"
         << "fsync = " << (options.durable ? "on" : "off") << "\n"
         << "shared_buffers = '16MB'\nmax_connections = 40\n"
         << "dynamic_shared_memory_type = mmap\n";
    if (tls) conf << "ssl = on\nssl_cert_file = 'server.crt'\nssl_key_file = 'server.key'\n";
    std::ofstream hba(cluster_ / "data" / "pg_hba.conf", std::ios::trunc);
    hba << "local all all trust\n";
    if (tls) hba << "hostssl all all 127.0.0.1/32 trust\n";  // TCP takes TLS only
    conf.close();
    hba.close();
    OwnByServer(cluster_ / "data" / "postgresql.auto.conf");
    OwnByServer(cluster_ / "data" / "pg_hba.conf");
  }

  // A self-signed certificate for the server, made with openssl when it is there.
  bool MakeCertificate() {
    const std::filesystem::path key = cluster_ / "data" / "server.key";
    if (std::filesystem::exists(key)) return true;
    const int made = RunProgram(
        {"/bin/sh", "-c",
         "openssl req -new -x509 -days 2 -nodes -subj /CN=localhost -newkey ec "
         "-pkeyopt ec_paramgen_curve:prime256v1 -keyout '" +
             key.native() + "' -out '" + (cluster_ / "data" / "server.crt").native() + "'"},
        /*as_server=*/false, "openssl", /*check=*/false);
    if (made != 0) return false;
    chmod(key.c_str(), 0600);
    OwnByServer(key);
    OwnByServer(cluster_ / "data" / "server.crt");
    return true;
  }

  void OwnByServer(const std::filesystem::path& file) const {
    if (server_user_ && chown(file.c_str(), server_user_->first, server_user_->second) != 0)
      throw std::runtime_error("chown failed: " + file.native());
  }

  void PgCtl(std::vector<std::string> args) {
    args.insert(args.begin(), {(bin_ / "pg_ctl").native(), "-D", Data(), "-s"});
    RunAsServer(args, "pg_ctl");
  }

  void RunAsServer(const std::vector<std::string>& argv, const char* what) {
    RunProgram(argv, /*as_server=*/true, what);
  }

  // Runs a program and waits for it; its output goes to commands.log in the temporary folder.
  int RunProgram(const std::vector<std::string>& argv, bool as_server, const char* what,
                 bool check = true) const {
    const std::string log = (temp_.path() / "commands.log").native();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      if (as_server && server_user_) {
        if (setgroups(0, nullptr) != 0 || setgid(server_user_->second) != 0 ||
            setuid(server_user_->first) != 0) {
          _exit(126);
        }
      }
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    if (check && code != 0) {
      throw std::runtime_error(std::string(what) + " failed (" + std::to_string(code) +
                               "): " + ReadFile(log) + ReadFile(cluster_ / "server.log"));
    }
    return code;
  }

  pid_t PostmasterPid() const {
    std::ifstream pid_file(cluster_ / "data" / "postmaster.pid");
    long pid = 0;
    pid_file >> pid;
    return static_cast<pid_t>(pid);
  }

  static std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
      const std::string name = entry.path().filename();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      // /proc/<pid>/stat: "pid (comm) state ppid ...", comm possibly holding blanks.
      const std::string stat = ReadFile(entry.path() / "stat");
      const size_t close = stat.rfind(')');
      if (close == std::string::npos) continue;
      char state = 0;
      long ppid = 0;
      if (sscanf(stat.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == parent) {
        children.push_back(static_cast<pid_t>(std::stol(name)));
      }
    }
    return children;
  }

  // Waits until `pid` is gone, reaping it when it was left to this process.
  static void Reap(pid_t pid) {
    constexpr int kTries = 1000;  // 10 s
    for (int i = 0; i < kTries && pid > 0; ++i) {
      waitpid(pid, nullptr, WNOHANG);
      if (::kill(pid, 0) != 0) return;
      usleep(10000);
    }
  }

  void SignalAll(int signal) const {
    const pid_t postmaster = PostmasterPid();
    if (postmaster <= 0) return;
    ::kill(postmaster, signal);
    for (pid_t child : ChildrenOf(postmaster)) ::kill(child, signal);
  }

  TempFolder temp_;
  std::filesystem::path bin_;
  std::filesystem::path cluster_;
  std::optional<std::pair<uid_t, gid_t>> server_user_;
  int port_ = 0;
  bool running_ = false;
  pid_t owner_ = 0;
};

}  // namespace dremal::platform
