/*
 * Parses the command line, then either runs the program or returns the parser's exit code.
 */
#include <filesystem>
#include <string>

#include "app/AppOptions.hpp"
#include "app/Program.hpp"

int main(int argc, char** argv) {
  const kolva::ParseResult parsed = kolva::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    return parsed.exitCode;
  }
  return kolva::Program(*parsed.options, argv[0]).Run();
}
