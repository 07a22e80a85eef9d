/*
 * Fills in locale, date and model from the environment, clock and uname, and cuts the stored
 * locale down to its language.
 */
#include "platform/device/Device.hpp"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>

namespace kolva {

void Device::DetectFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    // An empty variable counts as unset; if none qualifies, m_Locale keeps its earlier value.
    if (value != nullptr && value[0] != '\0') {
      m_Locale = value;
      break;
    }
  }
  m_Today = CalendarDate::TodayUtc();
  utsname info{};
  if (uname(&info) == 0) {
    m_Model = std::string(info.sysname) + " " + info.machine;
  }
}

std::string Device::GetLanguageCode() const {
  std::string code;
  for (const char ch : m_Locale) {
    if (ch == '_' || ch == '.' || ch == '@' || ch == '-') {
      break;
    }
    // The unsigned char cast matters: tolower is undefined for negative values.
    code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  }
  // "C.UTF-8" arrives here as "c".
  if (code == "c" || code == "posix") {
    return {};
  }
  return code;
}

}  // namespace kolva
