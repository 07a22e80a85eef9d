#pragma once

// Private to the FFmpeg backend.

#include <string>

namespace kolva {

/// FFmpeg writes its own diagnostics ("moov atom not found") to stderr by
/// default. The backend keeps them instead: the last error line of this
/// thread is added to the message of the call that failed, and nothing goes
/// to stderr. Process-wide; installed once by the first decoder or encoder.
class FfmpegLog final {
 public:
  /// Routes FFmpeg's log to this class. Any thread, any number of times.
  static void Install();
  /// Forgets this thread's last line; call before an FFmpeg call whose
  /// failure you want to explain.
  static void Clear();
  /// "<what> (<FFmpeg's last error line on this thread>)", or `what` alone
  /// when FFmpeg said nothing. `code` is FFmpeg's error code, described too.
  static std::string Explain(int code);
};

}  // namespace kolva
