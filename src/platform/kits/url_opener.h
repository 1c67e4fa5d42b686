#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kits/kit_settings.h"

namespace engine {

// Hands an address to the system, which opens the store application or the browser. Nothing
// comes back: an address that cannot be opened is logged.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open(std::string_view address) = 0;

  // Every address asked for so far, oldest first, opened or not (scripted checks and tests).
  const std::vector<std::string>& opened() const { return opened_; }
  void clear() { opened_.clear(); }

 protected:
  void remember(std::string_view address) { opened_.emplace_back(address); }

 private:
  std::vector<std::string> opened_;
};

// The web page of a "market://details?id=<id>" or "market://search?q=<query>" address; empty
// for any other address.
std::string storeWebAddressFor(std::string_view marketAddress, const StoreLinkSettings& links);

// Starts the desktop's opener program with the address as its only argument, never through a
// shell. Store ("market://") addresses go to the store's web pages when the desktop has no
// handler for them.
class DesktopUrlOpener final : public UrlOpener {
 public:
  // Whether the system has a handler for addresses of a scheme ("market").
  using HandlerProbe = std::function<bool(std::string_view scheme)>;

  DesktopUrlOpener(std::string program, StoreLinkSettings links,
                   HandlerProbe hasHandler = systemHasHandler);
  ~DesktopUrlOpener() override;
  DesktopUrlOpener(const DesktopUrlOpener&) = delete;
  DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

  void open(std::string_view address) override;
  // Waits for the openers started so far to finish (scripted runs and tests).
  void waitForOpeners();

  // Asks xdg-mime for the scheme's default handler.
  static bool systemHasHandler(std::string_view scheme);

 private:
  void reap(bool wait);

  std::string program_;
  StoreLinkSettings links_;
  HandlerProbe hasHandler_;
  std::optional<bool> marketHandler_;
  std::vector<pid_t> children_;
};

// Keeps the addresses it is asked to open, for tests.
class RecordingUrlOpener final : public UrlOpener {
 public:
  void open(std::string_view address) override { remember(address); }
};

}  // namespace engine
