#pragma once

#include <string>
#include <string_view>

namespace kolva {

/// Writes whole files so that a reader never sees half of one: the text goes
/// to a temporary file beside the target, is flushed to the disk, and is
/// renamed over the target (then the folder is flushed too). A failed write
/// leaves whatever was at the target as it was and removes the temporary file.
class AtomicFile final {
 public:
  /// Writes `text` to `path`. False, with the reason in `error`, on failure.
  static bool Write(const std::string& path, std::string_view text, std::string& error);
};

}  // namespace kolva
