// Feeds arbitrary bytes to the dictionary reader as the "localization" table,
// then looks texts up and normalises the bytes as a language name: it must
// never crash, hang or leak, whatever the input.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/Log.hpp"
#include "services/Localization.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kolva::Log::SetLevel(kolva::LogLevel::Off);
  const std::string text(reinterpret_cast<const char*>(data), size);
  kolva::Localization l10n([&text](std::string_view) { return std::optional<std::string>(text); }, "English");
  (void)l10n.ReportGaps();
  for (const std::string& language : l10n.AvailableLanguages()) {
    for (const std::string& key : kolva::Localization::CodeKeys()) {
      (void)l10n.GetText(language, key);
    }
  }
  (void)l10n.GetText("");
  (void)kolva::Localization::FormatLanguageKey(text);
  return 0;
}
