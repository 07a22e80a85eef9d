#pragma once

#include <string>

#include "platform/render/Font.hpp"

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace kolva {

/// One face opened with SDL2_ttf; made and owned by the SdlFontLibrary.
class SdlFont final : public Font {
 public:
  /// Adopts `font` (closed with the object).
  explicit SdlFont(TTF_Font* font);
  ~SdlFont() override;

  int MeasureWidth(std::string_view utf8) const override;
  int GetLineSkip() const override;
  int GetHeight() const override;
  bool HasGlyph(std::uint32_t codePoint) const override;
  bool Render(std::string_view utf8, std::vector<std::uint32_t>& argb, int& width, int& height) const override;

 private:
  /// `utf8` with a terminating zero, in a buffer kept between calls (the
  /// library wants C strings; a label measured again allocates nothing).
  const char* Terminated(std::string_view utf8) const;

  TTF_Font* m_Font;
  mutable std::string m_Scratch;
};

}  // namespace kolva
