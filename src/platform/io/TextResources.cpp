/*
 * Turns a short resource name into a file path and returns the file's bytes as a string. The name
 * check runs before the path is built, and each failure is logged and ends in nullopt, so a caller
 * can tell a missing resource from an empty file.
 */
#include "platform/io/TextResources.hpp"

#include <fstream>
#include <sstream>

#include "platform/io/Log.hpp"

namespace kolva {

TextResources::TextResources(std::string dataDir) : m_DataDir(std::move(dataDir)) {}

bool TextResources::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > 64) {
    return false;
  }
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) {
      return false;
    }
  }
  return true;
}

std::optional<std::string> TextResources::Load(std::string_view name) const {
  if (!IsValidName(name)) {
    Log::Error("Text resource name '{0}' is not allowed (letters, digits, '_' and '-' only)", name);
    return std::nullopt;
  }
  const std::string path = m_DataDir + "/text/" + std::string(name) + ".txt";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Text resource '{0}' not found: cannot read {1}", name, path);
    return std::nullopt;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    Log::Error("Text resource '{0}': reading {1} failed", name, path);
    return std::nullopt;
  }
  std::string text = buffer.str();
  // The size test comes first, so a text shorter than three bytes is not indexed past its end. The
  // casts matter where plain char is signed: 0xEF would then compare as a negative number.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF) {
    text.erase(0, 3);
  }
  return text;
}

}  // namespace kolva
