#include "app/GameAssembly.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "flow/GameplayState.hpp"
#include "flow/LeaderboardsState.hpp"
#include "flow/SplashScreenState.hpp"
#include "flow/TitleScreenState.hpp"
#include "platform/io/LogCapture.hpp"
#include "support/TempDir.hpp"

namespace kolva::testing {
namespace {

namespace fs = std::filesystem;

/// A copy of the shipped data folder that a test may break.
class DataCopy final {
 public:
  DataCopy() { fs::copy(KOLVA_TEST_DATA_DIR, m_Dir.Path(), fs::copy_options::recursive); }
  std::string Path() const { return m_Dir.Path(); }
  void Write(const std::string& relative, const std::string& text) const {
    std::ofstream(m_Dir.Path() + "/" + relative, std::ios::binary | std::ios::trunc) << text;
  }

 private:
  TempDir m_Dir;
};

template <class T>
bool Is(const AState* state) {
  return dynamic_cast<const T*>(state) != nullptr;
}

TEST(GameAssemblyTest, EachTopLevelStateClassIsMadeUnderItsOwnId) {
  const struct {
    EState id;
    bool (*isExpectedClass)(const AState*);
  } cases[] = {
      {EState::SplashScreen, Is<SplashScreenState>},
      {EState::TitleScreen, Is<TitleScreenState>},
      {EState::Gameplay, Is<GameplayState>},
      {EState::Leaderboards, Is<LeaderboardsState>},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.id));
    const std::unique_ptr<AState> state = MakeTopLevelState(c.id);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(c.isExpectedClass(state.get()));
    EXPECT_EQ(state->StateId(), static_cast<int>(c.id));
  }
  EXPECT_EQ(MakeTopLevelState(static_cast<EState>(4)), nullptr);
}

TEST(GameAssemblyTest, ShippedDataPassesTheCheck) {
  LogCapture log;
  EXPECT_TRUE(CheckGameData(KOLVA_TEST_DATA_DIR));
  EXPECT_TRUE(log.At(LogLevel::Error).empty());
}

TEST(GameAssemblyTest, ABrokenFileFailsTheCheckWithAMessageNamingIt) {
  const struct {
    const char* file;
    const char* text;
  } cases[] = {
      {"physics.json", "{\"gravity\": \"down\"}"},
      {"templates/Broken.json", "{\"name\": \"Broken\", \"components\": [{\"type\": \"NoSuchComponent\"}]}"},
      {"settings/defaults.json", "{ not json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const DataCopy data;
    data.Write(c.file, c.text);
    LogCapture log;
    EXPECT_FALSE(CheckGameData(data.Path()));
    const std::string name = fs::path(c.file).filename().string();
    EXPECT_TRUE(log.Contains(LogLevel::Error, name)) << "no error names " << name;
  }
}

}  // namespace
}  // namespace kolva::testing
