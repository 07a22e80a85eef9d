#include "platform/backend/ffmpeg/FfmpegLog.hpp"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstring>
#include <mutex>

namespace kolva {

namespace {

// The last error line of each thread; a fixed buffer, so logging from
// FFmpeg's decoding never allocates.
thread_local char t_LastLine[256] = {};

void Callback(void* object, int level, const char* format, va_list args) {
  if (level > AV_LOG_ERROR) {
    return;
  }
  char line[sizeof(t_LastLine)];
  int prefix = 1;
  av_log_format_line2(object, level, format, args, line, sizeof(line), &prefix);
  // Drop the "[mov,mp4 @ 0x...] " prefix and the trailing newline.
  const char* text = line;
  if (text[0] == '[') {
    if (const char* end = std::strstr(text, "] ")) {
      text = end + 2;
    }
  }
  std::size_t length = std::strlen(text);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == ' ')) {
    --length;
  }
  if (length == 0) {
    return;
  }
  std::memcpy(t_LastLine, text, length);
  t_LastLine[length] = '\0';
}

}  // namespace

void FfmpegLog::Install() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(&Callback); });
}

void FfmpegLog::Clear() {
  t_LastLine[0] = '\0';
}

std::string FfmpegLog::Explain(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  std::string result = text;
  if (t_LastLine[0] != '\0' && result.find(t_LastLine) == std::string::npos) {
    result += " (";
    result += t_LastLine;
    result += ")";
  }
  return result;
}

}  // namespace kolva
