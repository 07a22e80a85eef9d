#include <filesystem>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/AppOptions.hpp"
#include "app/Program.hpp"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures (sprite rasters, decoded clips) come and go with the worlds:
  // every block of 256 KiB or more gets pages of its own, given back when
  // it is freed, instead of glibc raising that bar after the first such
  // free and keeping them in a heap that cannot shrink past what lies
  // above them.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  const kolva::ParseResult parsed = kolva::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    return parsed.exitCode;
  }
  return kolva::Program(*parsed.options, argv[0]).Run();
}
