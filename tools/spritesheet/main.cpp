// spritesheet: looks at the game's pictures the way the game draws them.
//   spritesheet sheet   [--data DIR] [--scale S] [--width W] [--twice] --out F NAME...
//   spritesheet preview [--data DIR] --world N [--size WxH] [--scroll X] [--bare]
//                       [--put NAME@X,Y[,bottom|top]]... [--ui NAME@TOP,HEIGHT]... --out F
//   spritesheet seams   [--data DIR] [--margin M] [--zoom Z] --out F NAME...
//   spritesheet check   [--data DIR] [--worlds N] [--times W]
//   spritesheet contrast [--data DIR] [--size WxH] [--min R]
//   spritesheet icon    --size WxH --out F FILE.svg
// NAME is a sprite ("world1/far") or a folder of them ("world1").
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ContactSheet.hpp"
#include "HazardContrast.hpp"
#include "Manifest.hpp"
#include "ManifestCheck.hpp"
#include "StripSeam.hpp"
#include "SvgImage.hpp"
#include "WorldPreview.hpp"

#ifndef SPRITESHEET_DATA_DIR
// Used when the build defines no folder of its own. The path is relative, so it is resolved
// against the current directory; --data replaces it at run time.
#define SPRITESHEET_DATA_DIR "data/sprites"
#endif

namespace {

// One set of options serves every command, and an option the chosen command has no use for is
// accepted and ignored. The values here stand whenever an option is not given.
struct Options {
  std::string command;
  std::string data = SPRITESHEET_DATA_DIR;
  std::string out;
  std::vector<std::string> names;
  float scale = 0.5f;
  int width = 2400;
  bool twice = false;
  int world = 0;
  int outWidth = 1280;
  int outHeight = 720;
  float scroll = 0.0f;
  int margin = 240;
  // 0 switches the limit off: contrast then prints its figures and does not fail on them.
  float minContrast = 0.0f;
  int zoom = 1;
  int times = 0;
  int worlds = spritesheet::Manifest::WORLD_COUNT;
  bool bare = false;
  std::vector<spritesheet::WorldPlacement> placed;
  std::vector<spritesheet::UiPlacement> onUi;
};

int Usage() {
  std::fprintf(stderr,
               "usage: spritesheet sheet   [--data DIR] [--scale S] [--width W] [--twice] --out F NAME...\n"
               "       spritesheet preview [--data DIR] --world N [--size WxH] [--scroll X] [--bare]\n"
               "                           [--put NAME@X,Y[,bottom|top]]... [--ui NAME@TOP,HEIGHT]... --out F\n"
               "       spritesheet seams   [--data DIR] [--margin M] [--zoom Z] --out F NAME...\n"
               "       spritesheet check   [--data DIR] [--worlds N] [--times W]\n"
               "       spritesheet contrast [--data DIR] [--size WxH] [--min R]\n"
               "       spritesheet icon    --size WxH --out F FILE.svg\n");
  // The same exit code Run gives for a missing --out or an out-of-range world, so callers can
  // simply return Usage().
  return 2;
}

/// "varrek/idle_0@-8,-3,bottom": a picture at world (X, Y), its centre there
/// or the named edge.
bool ParsePut(const std::string& text, spritesheet::WorldPlacement& placed) {
  const auto at = text.find('@');
  // The first @ ends the name, and an empty name is refused here.
  if (at == std::string::npos || at == 0) {
    return false;
  }
  placed.name = text.substr(0, at);
  char anchor[16] = "";
  // The count of fields read decides what follows: "-8,-3" gives 2, "-8,-3,bottom" gives 3, and
  // "-8" gives 1 and is refused. The width 15 leaves room for the terminator in the 16-byte
  // buffer.
  const int read = std::sscanf(text.c_str() + at + 1, "%f,%f,%15s", &placed.x, &placed.y, anchor);
  if (read < 2) {
    return false;
  }
  if (read == 2 || std::strcmp(anchor, "centre") == 0) {
    placed.anchor = spritesheet::Anchor::Centre;
  } else if (std::strcmp(anchor, "bottom") == 0) {
    placed.anchor = spritesheet::Anchor::Bottom;
  } else if (std::strcmp(anchor, "top") == 0) {
    placed.anchor = spritesheet::Anchor::Top;
  } else {
    return false;
  }
  return true;
}

/// "title/logo@40,420": a UI picture whose top is 40 canvas units below the
/// screen's top, 420 units tall.
bool ParseUi(const std::string& text, spritesheet::UiPlacement& placed) {
  const auto at = text.find('@');
  if (at == std::string::npos || at == 0) {
    return false;
  }
  placed.name = text.substr(0, at);
  // "40,420" reads two numbers and passes. "40" reads only one and "40,0" has no height, so both
  // are refused; the top may be negative.
  return std::sscanf(text.c_str() + at + 1, "%f,%f", &placed.top, &placed.height) == 2 && placed.height > 0.0f;
}

// Takes argv[1] as the command without checking it, then options and names in any order. A false
// return makes main print the usage text after the message printed here.
bool Parse(int argc, char** argv, Options& o) {
  if (argc < 2) {
    return false;
  }
  o.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    // Moves i on to the value, so the loop does not see it again as a name. Call it once per
    // option, and only after hasValue has been found true, or it reads past the arguments.
    const auto value = [&]() { return std::string(argv[++i]); };
    // The two switches without a value are tested before the check for a missing value, so they
    // may stand last on the line.
    if (arg == "--twice") {
      o.twice = true;
    } else if (arg == "--bare") {
      o.bare = true;
    } else if (arg.starts_with("--") && !hasValue) {
      std::fprintf(stderr, "spritesheet: %s needs a value\n", arg.c_str());
      return false;
    } else if (arg == "--data") {
      o.data = value();
    } else if (arg == "--out") {
      o.out = value();
    } else if (arg == "--scale") {
      o.scale = std::strtof(value().c_str(), nullptr);
    } else if (arg == "--width") {
      o.width = std::atoi(value().c_str());
    } else if (arg == "--world") {
      o.world = std::atoi(value().c_str());
    } else if (arg == "--scroll") {
      o.scroll = std::strtof(value().c_str(), nullptr);
    } else if (arg == "--min") {
      o.minContrast = static_cast<float>(std::atof(value().c_str()));
    } else if (arg == "--margin") {
      o.margin = std::atoi(value().c_str());
    } else if (arg == "--zoom") {
      o.zoom = std::atoi(value().c_str());
    } else if (arg == "--worlds") {
      o.worlds = std::atoi(value().c_str());
    } else if (arg == "--times") {
      o.times = std::atoi(value().c_str());
    } else if (arg == "--put") {
      spritesheet::WorldPlacement placed;
      if (!ParsePut(value(), placed)) {
        std::fprintf(stderr, "spritesheet: --put wants NAME@X,Y or NAME@X,Y,bottom|top|centre\n");
        return false;
      }
      // Repeated options add up, and the order on the command line is the order the preview
      // receives them in.
      o.placed.push_back(placed);
    } else if (arg == "--ui") {
      spritesheet::UiPlacement placed;
      if (!ParseUi(value(), placed)) {
        std::fprintf(stderr, "spritesheet: --ui wants NAME@TOP,HEIGHT\n");
        return false;
      }
      o.onUi.push_back(placed);
    } else if (arg == "--size") {
      if (std::sscanf(value().c_str(), "%dx%d", &o.outWidth, &o.outHeight) != 2 || o.outWidth <= 0 ||
          o.outHeight <= 0) {
        std::fprintf(stderr, "spritesheet: --size wants WIDTHxHEIGHT\n");
        return false;
      }
    } else if (arg.starts_with("--")) {
      std::fprintf(stderr, "spritesheet: unknown option %s\n", arg.c_str());
      return false;
    } else {
      // What a name means is left to the command: sprites or folders for sheet, a file path for
      // icon.
      o.names.push_back(arg);
    }
  }
  return true;
}

// The commands are tested in order of what they need. contrast and check only print, so they come
// before the demand for --out; preview takes its pictures from --put and --ui, so it comes before
// the demand for names. A new command belongs after the checks it relies on.
int Run(const Options& o) {
  if (o.command == "contrast") {
    // Prints the table of every hazard's contrast with every world by day
    // and by night; with --min, fails when a pair is below it.
    spritesheet::HazardContrast contrast(o.data);
    if (!contrast.Measure(o.outWidth, o.outHeight)) {
      return 1;
    }
    std::printf("%s", contrast.Table().c_str());
    const auto lowest = contrast.Lowest();
    std::printf("lowest: %s in world %d by %s, %.2f:1\n", lowest.hazard.c_str(), lowest.world,
                lowest.night ? "night" : "day", static_cast<double>(lowest.contrast));
    // Testing the lowest pair is enough, as the others are no lower. With --min 3 a lowest of 2.5
    // fails and exactly 3 passes. The table is already on stdout by then.
    if (o.minContrast > 0.0f && lowest.contrast < o.minContrast) {
      std::fprintf(stderr, "spritesheet: %s in world %d by %s stands out only %.2f:1 (at least %.1f:1 wanted)\n",
                   lowest.hazard.c_str(), lowest.world, lowest.night ? "night" : "day",
                   static_cast<double>(lowest.contrast), static_cast<double>(o.minContrast));
      return 1;
    }
    return 0;
  }
  if (o.command == "check") {
    spritesheet::ManifestCheck check(o.data);
    if (o.worlds < 0 || o.worlds > spritesheet::Manifest::WORLD_COUNT) {
      std::fprintf(stderr, "spritesheet: --worlds wants 0 to %d\n", spritesheet::Manifest::WORLD_COUNT);
      return 2;
    }
    check.SetWorldCount(o.worlds);
    check.SetTimingWidth(o.times);
    const int faults = check.Run();
    if (faults > 0) {
      std::fprintf(stderr, "spritesheet: %d fault(s) in %s\n", faults, o.data.c_str());
    }
    // The count is not used as the exit code itself: many systems keep only its low eight bits, so
    // 256 faults would look like success.
    return faults == 0 ? 0 : 1;
  }
  if (o.out.empty()) {
    std::fprintf(stderr, "spritesheet: %s needs --out\n", o.command.c_str());
    return 2;
  }
  if (o.command == "preview") {
    if (o.world < 0 || o.world > spritesheet::Manifest::WORLD_COUNT) {
      std::fprintf(stderr, "spritesheet: --world wants 1 to %d (0: none)\n", spritesheet::Manifest::WORLD_COUNT);
      return 2;
    }
    spritesheet::WorldPreview preview(o.data, o.world);
    preview.SetBare(o.bare);
    for (const auto& placed : o.placed) {
      preview.Put(placed);
    }
    for (const auto& placed : o.onUi) {
      preview.PutOnUi(placed);
    }
    // Render has already said on stderr what went wrong, so only the code is set here.
    return preview.Render(o.outWidth, o.outHeight, o.scroll, o.out) ? 0 : 1;
  }
  if (o.names.empty()) {
    std::fprintf(stderr, "spritesheet: %s needs sprite names\n", o.command.c_str());
    return 2;
  }
  if (o.command == "icon") {
    // One SVG file (not a sprite of the data) at one size: the desktop's icons.
    spritesheet::SvgImage image;
    // The count is tested first, so names[0] is read only when it exists.
    if (o.names.size() != 1 || !image.Load(o.names[0])) {
      std::fprintf(stderr, "spritesheet: icon wants one SVG file%s%s\n", image.Error().empty() ? "" : ": ",
                   image.Error().c_str());
      return 2;
    }
    const spritesheet::SurfacePtr raster = image.Rasterise(o.outWidth, o.outHeight);
    // The null test must come first, and it also picks the message: the rasteriser's own error
    // when there is no picture, SDL_image's when saving failed.
    if (raster == nullptr || IMG_SavePNG(raster.get(), o.out.c_str()) != 0) {
      std::fprintf(stderr, "spritesheet: cannot write %s: %s\n", o.out.c_str(),
                   raster == nullptr ? image.Error().c_str() : IMG_GetError());
      return 1;
    }
    return 0;
  }
  if (o.command == "seams") {
    return spritesheet::StripSeam::RenderJoins(o.data, o.names, o.margin, o.zoom, o.out) ? 0 : 1;
  }
  if (o.command == "sheet") {
    // Text that is not a number ends here too, because strtof and atoi turn it into 0.
    if (o.scale <= 0.0f || o.width <= 0) {
      std::fprintf(stderr, "spritesheet: --scale and --width must be positive\n");
      return 2;
    }
    spritesheet::ContactSheet sheet(o.data);
    sheet.SetTwice(o.twice);
    for (const std::string& name : o.names) {
      // The first name that adds nothing ends the run before a sheet is written.
      if (!sheet.Add(name)) {
        std::fprintf(stderr, "spritesheet: no sprites in %s\n", name.c_str());
        return 1;
      }
    }
    return sheet.Render(o.scale, o.width, o.out) ? 0 : 1;
  }
  // Reached by an unknown command that came with both --out and a name; without them it is stopped
  // by the checks above.
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // Parsing comes before SDL is started, so a bad command line has nothing to shut down.
  if (!Parse(argc, argv, options)) {
    return Usage();
  }
  // Only the surface and image code is used: no window, no video driver.
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "spritesheet: SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  // The code is kept until both libraries are closed, in the reverse order of their start. Run's
  // surfaces are local to it and are freed before SDL_Quit.
  const int code = Run(options);
  IMG_Quit();
  SDL_Quit();
  return code;
}
