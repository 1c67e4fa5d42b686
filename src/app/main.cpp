/*
 * Parses the command line, then either exits at once with the parser's status or passes the
 * options and standard streams to Application, whose run() gives the exit status.
 */
#include <iostream>

#include "app/application.h"
#include "app/command_line.h"
#ifdef COMMANDO_WINDOWED
#include "app/windowed.h"
#endif

int main(int argc, char** argv) {
  app::Options options;
  if (const auto status = app::parseCommandLine(argc, argv, options, std::cout, std::cerr)) {
    return *status;
  }
  // Keeps its default value in a build without COMMANDO_WINDOWED.
  app::Application::WindowedRun windowed;
#ifdef COMMANDO_WINDOWED
  windowed = app::runWindowed;
#endif
  return app::Application(options, std::cin, std::cout, std::cerr, windowed).run();
}
