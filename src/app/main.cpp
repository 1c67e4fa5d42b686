#include "platform/engine/engine.h"

int main() {
  engine::Engine engine;
  for (int i = 0; i < 60; ++i) {
    engine.frame(1.0 / 60.0);
  }
  return 0;
}
