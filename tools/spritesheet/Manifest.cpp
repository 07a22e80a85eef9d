/*
 * Holds the expected pictures as constant tables and expands them into SpriteSpec lists on
 * request. One world table serves all worlds, because FromRow puts the folder in front of the
 * short name only when a list is built. Creatures and the pictures around the run are expanded by
 * frame number instead. Nothing is cached or shared, so each call returns a fresh list the caller
 * may change.
 */
#include "Manifest.hpp"

namespace spritesheet {

namespace {

struct Row {
  const char* name;
  int minWidth;
  int maxWidth;
  int height;
  bool strip;
  Anchor anchor;
  // With a Bottom anchor this is the lower edge: "far" is 620 units high, or 6.2 world units, so
  // it spans from -3.2 up to 3.0.
  float y;
  float speed;
};

// The world table of data/sprites/README.md.
constexpr Row WORLD_ROWS[] = {
    {"sky", 2400, 2400, 1400, false, Anchor::Centre, 0.5f, 0.0f},
    {"high", 2400, 2400, 360, true, Anchor::Centre, 3.6f, 0.05f},
    {"far", 2400, 2400, 620, true, Anchor::Bottom, -3.2f, 0.15f},
    {"mid", 2400, 2400, 460, true, Anchor::Bottom, -3.2f, 0.4f},
    {"ground", 2400, 2400, 420, false, Anchor::Top, -2.9f, 0.0f},
    {"near", 2400, 2400, 100, true, Anchor::Centre, -3.3f, 1.0f},
    {"prop_0", 60, 300, 200, false, Anchor::Bottom, -3.0f, 1.0f},
    {"prop_1", 60, 300, 200, false, Anchor::Bottom, -3.0f, 1.0f},
    {"prop_2", 60, 300, 200, false, Anchor::Bottom, -3.0f, 1.0f},
    {"fence", 100, 100, 90, false, Anchor::Bottom, -3.0f, 1.0f},
    {"fence_double", 200, 200, 90, false, Anchor::Bottom, -3.0f, 1.0f},
    {"fence_tall", 110, 110, 140, false, Anchor::Bottom, -3.0f, 1.0f},
    {"fence_tall_double", 220, 220, 140, false, Anchor::Bottom, -3.0f, 1.0f},
    {"pit", 180, 180, 70, false, Anchor::Top, -3.0f, 1.0f},
};

SpriteSpec FromRow(const std::string& folder, const Row& row) {
  // The values are matched to SpriteSpec's fields by position, so the order here must follow its
  // declaration; swapping two of the same type would still compile.
  return SpriteSpec{
      folder + "/" + row.name, row.minWidth, row.maxWidth, row.height, row.strip, row.anchor, row.y, row.speed};
}

}  // namespace

// The number is not range checked: 7 simply gives names under "world7".
std::vector<SpriteSpec> Manifest::WorldSprites(int world) {
  const std::string folder = "world" + std::to_string(world);
  std::vector<SpriteSpec> specs;
  for (const Row& row : WORLD_ROWS) {
    specs.push_back(FromRow(folder, row));
  }
  return specs;
}

std::vector<SpriteSpec> Manifest::CreatureSprites() {
  std::vector<SpriteSpec> specs;
  for (int frame = 0; frame < 4; ++frame) {
    specs.push_back(FromRow("creatures", {"manticore", 240, 240, 170, false, Anchor::Centre, 0.0f, 1.0f}));
    // The row carries the bare name, and the frame number is added to the spec just pushed, giving
    // "creatures/manticore_0" to "creatures/manticore_3".
    specs.back().name += "_" + std::to_string(frame);
  }
  for (int frame = 0; frame < 4; ++frame) {
    specs.push_back(FromRow("creatures", {"raven", 120, 120, 90, false, Anchor::Centre, 0.0f, 1.0f}));
    specs.back().name += "_" + std::to_string(frame);
  }
  return specs;
}

std::vector<SpriteSpec> Manifest::AroundTheRunSprites() {
  struct Frames {
    const char* name;
    int count;  // 0: a single picture without a frame number
    int width;
    int height;
  };
  // The "Around the run" table of data/sprites/README.md.
  constexpr Frames AROUND[] = {
      {"varrek/idle", 4, 140, 220},         // the rider standing
      {"varrek/run", 6, 140, 220},          // and running
      {"title/logo", 0, 1200, 420},         // the title card's logo
      {"title/backdrop", 0, 2400, 1400},    // the title scene
      {"title/kolva_idle", 4, 200, 150},    // the title's steed
      {"title/kolva_glitch", 3, 200, 150},  // and its glitch
      {"results/card", 0, 1400, 900},       // the results panel's card
      {"results/backdrop", 0, 2400, 1400},  // the results scene
  };
  std::vector<SpriteSpec> specs;
  for (const Frames& frames : AROUND) {
    // A count of 0 still makes one pass, and the suffix is skipped below: "title/logo" keeps its
    // name, while "varrek/idle" with 4 becomes "varrek/idle_0" to "varrek/idle_3".
    for (int frame = 0; frame < (frames.count == 0 ? 1 : frames.count); ++frame) {
      // These pictures have one allowed width, so it fills both the minimum and the maximum.
      SpriteSpec spec{frames.name, frames.width, frames.width, frames.height, false, Anchor::Bottom, 0.0f, 0.0f};
      if (frames.count > 0) {
        spec.name += "_" + std::to_string(frame);
      }
      specs.push_back(spec);
    }
  }
  return specs;
}

SpriteSpec Manifest::WorldSprite(int world, const std::string& shortName) {
  const std::string folder = "world" + std::to_string(world);
  for (const Row& row : WORLD_ROWS) {
    if (shortName == row.name) {
      return FromRow(folder, row);
    }
  }
  // An unknown name raises no error: the caller gets the "sky" spec, so a misspelling shows only
  // as the wrong picture.
  return FromRow(folder, WORLD_ROWS[0]);
}

}  // namespace spritesheet
