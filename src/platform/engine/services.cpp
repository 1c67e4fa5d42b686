#include "platform/engine/services.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

Services::~Services() {
  // Newest first: a service made on the way may use an older one while it goes.
  while (!owned_.empty()) {
    owned_.pop_back();
  }
}

std::size_t Services::nextKey() {
  static std::atomic<std::size_t> next{0};
  const std::size_t key = next.fetch_add(1);
  if (key >= kMaxServices) {
    std::fputs("commando: more service types than Services::kMaxServices\n", stderr);
    std::abort();
  }
  return key;
}

}  // namespace engine
