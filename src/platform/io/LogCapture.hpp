#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/io/Log.hpp"

namespace kolva {

/// Collects every log line written while it lives (tests). Not nestable.
class LogCapture final {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& GetLines() const { return m_Lines; }
  /// Number of lines at `level` whose text equals `text`.
  int Count(LogLevel level, std::string_view text) const;
  /// True when some line at `level` contains `fragment`.
  bool Contains(LogLevel level, std::string_view fragment) const;
  /// Lines at `level`, in order.
  std::vector<std::string> At(LogLevel level) const;
  void Clear() { m_Lines.clear(); }

 private:
  std::vector<Line> m_Lines;
};

}  // namespace kolva
