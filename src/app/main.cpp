#include <iostream>

#include "app/application.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
  app::Options options;
  if (const auto status = app::parseCommandLine(argc, argv, options, std::cout, std::cerr)) {
    return *status;
  }
  return app::Application(options, std::cin, std::cout, std::cerr).run();
}
