/*
 * Opens addresses by spawning a desktop program, and swaps market addresses for web ones when no
 * handler exists. open records the address, rejects unusable ones, picks the target and starts the
 * child without waiting for it. The process ids gather in children_, and reap collects the
 * finished ones on the next spawn, in waitForOpeners and in the destructor. systemHasHandler is
 * the default probe and, unlike open, blocks until its child ends.
 */
#include "platform/kits/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/engine/log.h"

namespace engine {
namespace {

constexpr std::string_view kMarketScheme = "market://";

// The value of one query parameter of an address, up to the next '&'.
std::optional<std::string_view> queryValue(std::string_view address, std::string_view path,
                                           std::string_view key) {
  // The path must be followed directly by '?'. For "details?id=abc&x=1" with path "details" and
  // key "id" the result is "abc", a view into the caller's address.
  const std::string prefix = std::string(path) + "?";
  if (!address.starts_with(prefix)) {
    return std::nullopt;
  }
  std::string_view query = address.substr(prefix.size());
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    // The size test comes first so that pair[key.size()] is in range; the '=' test stops key "id"
    // from matching "idx=1".
    if (pair.size() > key.size() && pair.starts_with(key) && pair[key.size()] == '=') {
      return pair.substr(key.size() + 1);
    }
    if (end == std::string_view::npos) {
      break;
    }
    query.remove_prefix(end + 1);
  }
  return std::nullopt;
}

bool validScheme(std::string_view scheme) {
  return !scheme.empty() && std::all_of(scheme.begin(), scheme.end(), [](char c) {
    // Uppercase letters are refused, so callers pass the scheme in lowercase.
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  });
}

}  // namespace

std::string storeWebAddressFor(std::string_view marketAddress, const StoreLinkSettings& links) {
  if (!marketAddress.starts_with(kMarketScheme)) {
    return {};
  }
  const std::string_view rest = marketAddress.substr(kMarketScheme.size());
  if (const auto id = queryValue(rest, "details", "id"); id && !id->empty()) {
    // The value is appended as it stood in the query, with no decoding or encoding. An empty value
    // yields no address.
    return links.storeWebAddressPrefix + std::string(*id);
  }
  if (const auto query = queryValue(rest, "search", "q"); query && !query->empty()) {
    return links.storeWebSearchPrefix + std::string(*query);
  }
  return {};
}

DesktopUrlOpener::DesktopUrlOpener(std::string program, StoreLinkSettings links,
                                   HandlerProbe hasHandler)
    : program_(std::move(program)), links_(std::move(links)), hasHandler_(std::move(hasHandler)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
  // Finished children are collected without blocking; an opener still running is left to run on.
  reap(false);
}

void DesktopUrlOpener::open(std::string_view address) {
  // This comes before the checks so that refused addresses are recorded too.
  remember(address);
  // The program receives a C string, which would end at an embedded NUL.
  if (address.empty() || address.find('\0') != std::string_view::npos) {
    Log::warning("Open address: an empty address or one with a NUL byte was not opened");
    return;
  }
  // The opener would read a leading dash as one of its options.
  if (address.front() == '-') {
    Log::warning("Open address: \"" + std::string(address) + "\" starts with '-'; not opened");
    return;
  }
  std::string target(address);
  if (address.starts_with(kMarketScheme)) {
    // The probe may start a process, so its answer is asked for once and kept for this object's
    // lifetime. An empty probe counts as no handler.
    if (!marketHandler_) {
      marketHandler_ = hasHandler_ && hasHandler_("market");
    }
    if (!*marketHandler_) {
      target = storeWebAddressFor(address, links_);
      if (target.empty()) {
        Log::warning("Open address: no handler for \"" + std::string(address) + "\"");
        return;
      }
    }
  }
  reap(false);
  // The argument array needs mutable char pointers, hence the local copy of the const-like program
  // name.
  std::string program = program_;
  char* const arguments[] = {program.data(), target.data(), nullptr};
  pid_t child = 0;
  const int result = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ);
  // posix_spawnp returns the error number itself, so strerror gets result and not errno.
  if (result != 0) {
    Log::error("Open address: cannot start " + program_ + " for \"" + target +
               "\": " + std::strerror(result));
    return;
  }
  children_.push_back(child);
  Log::info("Open address: " + target);
}

void DesktopUrlOpener::waitForOpeners() {
  reap(true);
}

void DesktopUrlOpener::reap(bool wait) {
  std::erase_if(children_, [wait](pid_t child) {
    int status = 0;
    pid_t done = 0;
    do {
      done = waitpid(child, &status, wait ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    // With WNOHANG, 0 means the child is still running and its id is kept. A process id means it
    // was collected, and an error other than EINTR also drops the entry.
    return done != 0;
  });
}

bool DesktopUrlOpener::systemHasHandler(std::string_view scheme) {
  if (!validScheme(scheme)) {
    return false;
  }
  int pipeEnds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the spawned program; the duplicate made
  // on standard output stays open there.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = "xdg-mime";
  std::string query = "query";
  std::string what = "default";
  std::string type = "x-scheme-handler/" + std::string(scheme);
  char* const arguments[] = {program.data(), query.data(), what.data(), type.data(), nullptr};
  pid_t child = 0;
  const int result = posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before reading, or read would never report the end of
  // the output.
  close(pipeEnds[1]);
  std::string output;
  if (result == 0) {
    char buffer[256];
    ssize_t count = 0;
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) != 0) {
      if (count < 0 && errno == EINTR) {
        continue;
      }
      if (count < 0) {
        break;
      }
      output.append(buffer, static_cast<std::size_t>(count));
    }
  }
  close(pipeEnds[0]);
  if (result != 0) {
    return false;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Success takes both a clean exit and some text other than whitespace, so an exit code of 0 with
  // blank output still means no handler.
  const bool named = output.find_first_not_of(" \t\r\n") != std::string::npos;
  return named && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
