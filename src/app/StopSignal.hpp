#pragma once

namespace kolva {

/// SIGINT and SIGTERM turned into a request to stop at the next frame, so
/// that the program still writes its report, recording and screenshots as
/// at any other exit. A second signal ends the process the usual way.
class StopSignal final {
 public:
  /// Installs the handlers (again after a library installed its own, as
  /// SDL does when it opens the window).
  static void Install();
  /// A stop was asked for since Install.
  static bool IsRaised();
};

}  // namespace kolva
