// Start-up of the runner: `dremal run --script EMPTY` of an empty script, started and waited for
// (fork, exec, wait4), against the same for startup_headless_run, a program linked with the
// headless library only that runs the same script the same way (bench/startup_headless_run.cpp).
// Both read the same empty file with the same configuration folder (DREMAL_CONFIG_HOME, a
// temporary folder). The counters are the child's: maxrss_kB its peak resident set (ru_maxrss),
// cpu_ms its user and system time an iteration (ru_utime + ru_stime), which a loaded machine
// disturbs less than the real time.
// When DREMAL_STARTUP_OTHER names another dremal program (another build's, say),
// BM_OtherDremalRun_EmptyScript runs it the same way, in the same interleaved run.
//
//   taskset -c 2 ./bench/startup_bench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true   (one command line)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// The empty script and the configuration folder, made once in a temporary folder.
class Fixture {
 public:
  Fixture() {
    folder_ = fs::temp_directory_path() / ("dremal-startup-bench-" + std::to_string(getpid()));
    fs::create_directories(folder_ / "config");
    script_ = (folder_ / "empty.script").string();
    std::ofstream{script_};
    setenv("DREMAL_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const std::string& script() const { return script_; }

 private:
  fs::path folder_;
  std::string script_;
};

const Fixture& TheFixture() {
  static const Fixture fixture;
  return fixture;
}

struct ChildUsage {
  long maxrss_kb;
  double cpu_ms;
};

double Milliseconds(const timeval& t) {
  constexpr double kMsPerSecond = 1e3, kUsPerMs = 1e3;
  return static_cast<double>(t.tv_sec) * kMsPerSecond + static_cast<double>(t.tv_usec) / kUsPerMs;
}

// Starts PROGRAM with ARGS (null-terminated, PROGRAM first) with standard output to /dev/null,
// waits for it and returns what it used. Throws when it does not end with exit code 0.
ChildUsage RunToEnd(const char* const* args) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    execv(args[0], const_cast<char* const*>(args));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(std::string(args[0]) + " did not run the empty script");
  }
  return {usage.ru_maxrss, Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime)};
}

void Measure(benchmark::State& state, const char* const* args) {
  long rss = 0;
  double cpu_ms = 0;
  for (auto _ : state) {
    const ChildUsage used = RunToEnd(args);
    rss = used.maxrss_kb;
    cpu_ms += used.cpu_ms;
  }
  state.counters["maxrss_kB"] = static_cast<double>(rss);
  state.counters["cpu_ms"] = benchmark::Counter(cpu_ms, benchmark::Counter::kAvgIterations);
}

void BM_DremalRun_EmptyScript(benchmark::State& state) {
  const char* const args[] = {DREMAL_PROGRAM, "run", "--script", TheFixture().script().c_str(),
                              nullptr};
  Measure(state, args);
}
BENCHMARK(BM_DremalRun_EmptyScript)->Unit(benchmark::kMillisecond)->UseRealTime();

void Plain_HeadlessRun_EmptyScript(benchmark::State& state) {
  const char* const args[] = {HEADLESS_RUN_PROGRAM, TheFixture().script().c_str(), nullptr};
  Measure(state, args);
}
BENCHMARK(Plain_HeadlessRun_EmptyScript)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The environment outlives the run, so its text can stand in the argument list.
  if (const char* other = std::getenv("DREMAL_STARTUP_OTHER"); other != nullptr && *other) {
    benchmark::RegisterBenchmark("BM_OtherDremalRun_EmptyScript", [other](benchmark::State& state) {
      const char* const args[] = {other, "run", "--script", TheFixture().script().c_str(), nullptr};
      Measure(state, args);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
