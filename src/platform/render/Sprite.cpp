/*
 * Takes over the strings it is given and defines the destructor where Texture is complete, as
 * destroying the cached rasters requires.
 */
#include "platform/render/Sprite.hpp"

#include "platform/render/Texture.hpp"

namespace kolva {

Sprite::Sprite(std::string name, std::string path, std::string svg, int nativeWidth, int nativeHeight)
    : m_Name(std::move(name)),
      m_Path(std::move(path)),
      m_Svg(std::move(svg)),
      m_NativeWidth(nativeWidth),
      m_NativeHeight(nativeHeight) {}

Sprite::~Sprite() = default;

}  // namespace kolva
