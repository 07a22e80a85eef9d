/*
 * Checks that the data and state folders follow the XDG variables when these are absolute, and
 * fall back to folders under HOME when they are relative or unset.
 */
#include "platform/io/UserPaths.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kolva {
namespace {

/// Sets an environment variable for the scope of a test, then restores it.
class ScopedEnv final {
 public:
  ScopedEnv(const char* name, const char* value) : m_Name(name) {
    const char* old = std::getenv(name);
    m_Had = old != nullptr;
    // Copied into a string because the pointer from getenv may stop being valid once setenv or
    // unsetenv runs.
    m_Old = m_Had ? old : "";
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (m_Had) {
      setenv(m_Name, m_Old.c_str(), 1);
    } else {
      unsetenv(m_Name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the guard; the tests pass string literals.
  const char* m_Name;
  std::string m_Old;
  bool m_Had = false;
};

TEST(UserPathsTest, FollowsXdgAndIgnoresRelativeValues) {
  const ScopedEnv home("HOME", "/home/rider");
  {
    const ScopedEnv data("XDG_DATA_HOME", "/x/data");
    const ScopedEnv state("XDG_STATE_HOME", "/x/state");
    EXPECT_EQ(UserPaths::DataDir(), "/x/data/kolva");
    EXPECT_EQ(UserPaths::StateDir(), "/x/state/kolva");
  }
  const ScopedEnv data("XDG_DATA_HOME", "relative");
  const ScopedEnv state("XDG_STATE_HOME", nullptr);
  EXPECT_EQ(UserPaths::DataDir(), "/home/rider/.local/share/kolva");
  EXPECT_EQ(UserPaths::StateDir(), "/home/rider/.local/state/kolva");
}

}  // namespace
}  // namespace kolva
