/*
 * Picks the folders for the user's files from the environment, falling back to the home folder; it
 * only builds strings and creates nothing on disk.
 */
#include "platform/io/UserPaths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace kolva {

namespace {

std::string Home() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    return home;
  }
  // Reached when HOME is unset or empty: the account's entry in the user database names the
  // folder, and /tmp stands in when there is none.
  const passwd* pw = getpwuid(getuid());
  return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "/tmp";
}

std::string FromXdg(const char* variable, const char* fallbackBelowHome) {
  const char* value = std::getenv(variable);
  // The XDG rules ignore relative paths.
  if (value != nullptr && value[0] == '/') {
    return std::string(value) + "/kolva";
  }
  return Home() + "/" + fallbackBelowHome + "/kolva";
}

}  // namespace

std::string UserPaths::DataDir() {
  return FromXdg("XDG_DATA_HOME", ".local/share");
}

std::string UserPaths::StateDir() {
  return FromXdg("XDG_STATE_HOME", ".local/state");
}

}  // namespace kolva
