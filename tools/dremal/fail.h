// What the runner throws when it cannot do a command: the `fail "MESSAGE"` trace line. Inputs
// a message echoes go through EchoInput (cut after 200 characters).
//
//   if (site == nullptr) Refuse("unknown control \"" + EchoInput(name) + "\"");
#pragma once

#include <string>

#include "dremal/host/form_file.h"

namespace dremal::cli {

// The runner could not do a command; `message` is UTF-8.
struct Fail {
  std::string message;
};

[[noreturn]] inline void Refuse(std::string message) { throw Fail{std::move(message)}; }

}  // namespace dremal::cli
