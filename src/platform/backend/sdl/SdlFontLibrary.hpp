#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/FontLibrary.hpp"

namespace kolva {

class SdlFont;

/// TrueType faces through SDL2_ttf. Starts the library on the first Open
/// and stops it when it goes, after closing every face it opened. Owned by
/// an SDL renderer; main thread.
class SdlFontLibrary final : public FontLibrary {
 public:
  SdlFontLibrary();
  ~SdlFontLibrary() override;

  Font* Open(const std::string& path, int pixelSize, bool syntheticBold, std::string& error) override;

 private:
  struct Entry {
    std::string path;
    int pixelSize;
    bool bold;
    std::unique_ptr<SdlFont> font;
  };
  std::vector<Entry> m_Fonts;  // a handful: a linear search allocates nothing
  bool m_Started = false;
};

}  // namespace kolva
