/*
 * Collects sprite names, then lays them out and draws them in two passes. The first pass loads and
 * rasterises each sprite and gives it a place in a row; only then is the sheet's size known, so
 * the second pass creates the sheet and blends the kept rasters. One unreadable sprite ends the
 * render before anything is written.
 */
#include "ContactSheet.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "SvgImage.hpp"

namespace spritesheet {

namespace {

constexpr int PAD = 8;

struct Cell {
  SurfacePtr raster;
  int x = 0;
  int y = 0;
  int width = 0;  // the cell, one or two copies wide
  int height = 0;
};

void Checkerboard(SDL_Surface& sheet, const SDL_Rect& area) {
  constexpr int SQUARE = 12;
  for (int y = area.y; y < area.y + area.h; y += SQUARE) {
    for (int x = area.x; x < area.x + area.w; x += SQUARE) {
      // Counting squares from the area's own corner starts the pattern alike in each cell; the min
      // calls below trim the last ones, so a 30 pixel width gives 12, 12 and 6.
      const bool dark = ((x - area.x) / SQUARE + (y - area.y) / SQUARE) % 2 == 0;
      SDL_Rect square{x, y, std::min(SQUARE, area.x + area.w - x), std::min(SQUARE, area.y + area.h - y)};
      SDL_FillRect(&sheet, &square, dark ? 0xff9a9a9au : 0xffc8c8c8u);
    }
  }
}

}  // namespace

ContactSheet::ContactSheet(std::string dataDir) : m_DataDir(std::move(dataDir)) {}

// A name that is no folder is accepted unchecked; a missing file shows up only in Render.
bool ContactSheet::Add(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(m_DataDir) / name;
  std::error_code error;
  if (fs::is_directory(folder, error)) {
    std::vector<std::string> found;
    // Subfolders are not entered. A folder that cannot be opened gives an empty loop, and so
    // false.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      if (entry.path().extension() == ".svg") {
        found.push_back(name + "/" + entry.path().stem().string());
      }
    }
    // Directory iteration has no guaranteed order.
    std::sort(found.begin(), found.end());
    m_Names.insert(m_Names.end(), found.begin(), found.end());
    return !found.empty();
  }
  m_Names.push_back(name);
  return true;
}

bool ContactSheet::Render(float scale, int maxWidth, const std::string& out) const {
  std::vector<Cell> cells;
  int x = PAD;
  int y = PAD;
  int rowHeight = 0;
  int sheetWidth = 0;
  for (const std::string& name : m_Names) {
    SvgImage image;
    if (!image.Load(m_DataDir + "/" + name + ".svg")) {
      std::fprintf(stderr, "spritesheet: %s\n", image.Error().c_str());
      return false;
    }
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(image.GetWidth()) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(image.GetHeight()) * scale)));
    Cell cell;
    cell.raster = image.Rasterise(width, height);
    if (cell.raster == nullptr) {
      std::fprintf(stderr, "spritesheet: %s\n", image.Error().c_str());
      return false;
    }
    cell.width = m_Twice ? width * 2 : width;
    cell.height = height;
    // With maxWidth 240 and cells 100 wide, x goes 8, 116, 224; the third cell would need 224 +
    // 100 + 8 = 332, so it wraps. The x > PAD test lets a cell wider than maxWidth take a row of
    // its own without leaving an empty one before it.
    if (x > PAD && x + cell.width + PAD > maxWidth) {
      x = PAD;
      y += rowHeight + PAD;
      rowHeight = 0;
    }
    cell.x = x;
    cell.y = y;
    x += cell.width + PAD;
    rowHeight = std::max(rowHeight, cell.height);
    // x already includes the gap after the cell, which becomes the right margin.
    sheetWidth = std::max(sheetWidth, x);
    cells.push_back(std::move(cell));
  }
  // With no sprites the width would be 0; this gives a 1x16 sheet instead.
  SurfacePtr sheet = MakeSurface(std::max(sheetWidth, 1), y + rowHeight + PAD);
  if (sheet == nullptr) {
    std::fprintf(stderr, "spritesheet: cannot make the sheet: %s\n", SDL_GetError());
    return false;
  }
  SDL_FillRect(sheet.get(), nullptr, 0xff303030u);
  for (const Cell& cell : cells) {
    SDL_Rect area{cell.x, cell.y, cell.width, cell.height};
    Checkerboard(*sheet, area);
    for (int copy = 0; copy < (m_Twice ? 2 : 1); ++copy) {
      SDL_Rect where{cell.x + copy * cell.raster->w, cell.y, cell.raster->w, cell.raster->h};
      SDL_BlitSurface(cell.raster.get(), nullptr, sheet.get(), &where);
    }
  }
  if (IMG_SavePNG(sheet.get(), out.c_str()) != 0) {
    std::fprintf(stderr, "spritesheet: cannot write %s: %s\n", out.c_str(), SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace spritesheet
