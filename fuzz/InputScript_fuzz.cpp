// Fuzzes the input-script reader (--input, and --record's output read
// back): any text is refused with a reason naming its line, or reads to
// actions that, written out again the way --record writes them, read back
// to the same actions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/InputScript.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kolva::InputScript script;
  std::string error;
  if (!kolva::InputScript::Parse(text, "fuzz.txt", script, error)) {
    if (error.rfind("fuzz.txt:", 0) != 0) {
      std::abort();  // every refusal names the file and the line
    }
    return 0;
  }
  std::string written;
  if (script.seed) {
    written += "seed " + std::to_string(*script.seed) + "\n";
  }
  if (script.size) {
    written += "size " + std::to_string(script.size->first) + " " + std::to_string(script.size->second) + "\n";
  }
  char line[kolva::InputScript::LINE_CAPACITY];
  for (const kolva::ScriptAction& action : script.actions) {
    const std::size_t length = kolva::InputScript::FormatAction(action, line);
    if (length >= sizeof line) {
      std::abort();
    }
    written.append(line, length).push_back('\n');
  }
  kolva::InputScript again;
  if (!kolva::InputScript::Parse(written, "again.txt", again, error) || again.actions != script.actions ||
      again.seed != script.seed || again.size != script.size) {
    std::abort();
  }
  return 0;
}
