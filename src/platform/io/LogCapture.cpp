/*
 * Registers itself as the log's listener for its lifetime and keeps a copy of each line, which the
 * queries then scan in order.
 */
#include "platform/io/LogCapture.hpp"

namespace kolva {

LogCapture::LogCapture() {
  // The text is copied because the view may not outlive the call. Capturing this is why the class
  // cannot be copied.
  Log::SetListener([this](LogLevel level, std::string_view text) { m_Lines.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() {
  // Takes the log's mutex, so it waits for a line being delivered, and none arrives after m_Lines
  // is gone.
  Log::SetListener(nullptr);
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
  int n = 0;
  for (const Line& line : m_Lines) {
    n += line.level == level && line.text == text ? 1 : 0;
  }
  return n;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const Line& line : m_Lines) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> LogCapture::At(LogLevel level) const {
  std::vector<std::string> out;
  for (const Line& line : m_Lines) {
    if (line.level == level) {
      out.push_back(line.text);
    }
  }
  return out;
}

}  // namespace kolva
