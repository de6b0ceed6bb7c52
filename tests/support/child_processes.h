// Test helpers for work in several processes: forked children that report through their exit
// status, and a gate that lets waiting children start at once.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace dremal::platform {

// Forked writers. A child reports through its exit status only and never returns into the
// test framework.
class ChildProcesses {
 public:
  template <typename Body>
  void Start(Body body) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 1;
      try {
        status = body() ? 0 : 2;
      } catch (...) {
        status = 3;
      }
      _exit(status);
    }
    pids_.push_back(pid);
  }
  // Waits for every child; true when all exited with 0.
  bool WaitAll() {
    bool ok = true;
    for (pid_t pid : pids_) {
      int status = 0;
      waitpid(pid, &status, 0);
      ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    pids_.clear();
    return ok;
  }
  ~ChildProcesses() { WaitAll(); }
  const std::vector<pid_t>& pids() const { return pids_; }

 private:
  std::vector<pid_t> pids_;
};

// Closing the write end lets every child that waits on the read end start at once.
class StartGate {
 public:
  StartGate() {
    if (pipe(fds_) != 0) throw std::runtime_error("pipe failed");
  }
  ~StartGate() {
    Open();
    close(fds_[0]);
  }
  void Wait() {
    close(fds_[1]);
    char c;
    while (read(fds_[0], &c, 1) < 0 && errno == EINTR) {
    }
  }
  void Open() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2];
};

}  // namespace dremal::platform
