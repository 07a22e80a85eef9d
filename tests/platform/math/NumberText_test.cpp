#include "platform/math/NumberText.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/BitCast.hpp"

// Built twice: against the standard library's floating-point from_chars /
// to_chars where it has them, and with KOLVA_FLOAT_CHARCONV=0, the C
// library's path the web build takes. Both must read and write the same.

namespace kolva {
namespace {

struct ReadCase {
  std::string_view text;
  bool ok;
  std::size_t length;  // characters read
  double value;
};

TEST(NumberTextTest, ReadsWhatFromCharsReads) {
  const ReadCase cases[] = {
      {"0.62", true, 4, 0.62},   {"12.5px", true, 4, 12.5}, {"-3", true, 2, -3.0},      {".5", true, 2, 0.5},
      {"5.", true, 2, 5.0},      {"1e3", true, 3, 1000.0},  {"2.5E-1,", true, 6, 0.25}, {"1e", true, 1, 1.0},
      {"7e+", true, 1, 7.0},     {"+1", false, 0, 0.0},     {" 1", false, 0, 0.0},      {"", false, 0, 0.0},
      {".", false, 0, 0.0},      {"-", false, 0, 0.0},      {"px", false, 0, 0.0},      {"1e999", false, 0, 0.0},
      {"0.1 0.2", true, 3, 0.1},
  };
  for (const ReadCase& c : cases) {
    double value = -99.0;
    const NumberText::ReadResult result = NumberText::Read(c.text.data(), c.text.data() + c.text.size(), value);
    EXPECT_EQ(result.ok, c.ok) << c.text;
    EXPECT_EQ(static_cast<std::size_t>(result.end - c.text.data()), c.length) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : -99.0) << c.text;
  }
}

TEST(NumberTextTest, FloatsAreRoundedOnceNotThroughDouble) {
  // 1.00000005960464477539 lies exactly between two floats; read as a
  // double first and then narrowed it would round differently than read as
  // a float directly (ties to even).
  const std::string text = "1.000000059604644775390625";
  float value = 0.0f;
  ASSERT_TRUE(NumberText::ReadWhole(text, value));
  EXPECT_EQ(BitCast<std::uint32_t>(value), 0x3f800000u);
  float third = 0.0f;
  ASSERT_TRUE(NumberText::ReadWhole("0.333333343267", third));
  EXPECT_EQ(third, 1.0f / 3.0f);
}

TEST(NumberTextTest, ReadWholeRefusesTrailingCharacters) {
  double value = 1.0;
  EXPECT_FALSE(NumberText::ReadWhole("0.5x", value));
  EXPECT_FALSE(NumberText::ReadWhole("", value));
  EXPECT_EQ(value, 1.0);
  EXPECT_TRUE(NumberText::ReadWhole("0.25", value));
  EXPECT_EQ(value, 0.25);
}

TEST(NumberTextTest, ShortestTextReadsBackAsTheSameFloat) {
  const struct {
    float value;
    std::string_view text;
  } cases[] = {{12.5f, "12.5"}, {0.1f, "0.1"}, {1.0f / 3.0f, "0.33333334"}, {-2.0f, "-2"}, {0.0f, "0"}};
  for (const auto& c : cases) {
    char text[32];
    const char* end = NumberText::WriteShortest(text, text + sizeof text, c.value);
    EXPECT_EQ(std::string_view(text, static_cast<std::size_t>(end - text)), c.text);
  }
  const struct {
    double value;
    std::string_view text;
  } doubles[] = {{0.62, "0.62"}, {0.1, "0.1"}, {1.0 / 3.0, "0.3333333333333333"}, {1e-7, "1e-07"}};
  for (const auto& c : doubles) {
    char text[32];
    const char* end = NumberText::WriteShortest(text, text + sizeof text, c.value);
    double back = 0.0;
    ASSERT_TRUE(NumberText::ReadWhole(std::string_view(text, static_cast<std::size_t>(end - text)), back));
    EXPECT_EQ(back, c.value);
    EXPECT_EQ(std::string_view(text, static_cast<std::size_t>(end - text)), c.text);
  }
  // Every float of a spread reads back exactly from its shortest text.
  for (float f = 1e-6f; f < 1e7f; f *= 1.37f) {
    char text[32];
    const char* end = NumberText::WriteShortest(text, text + sizeof text, f);
    float back = 0.0f;
    ASSERT_TRUE(NumberText::ReadWhole(std::string_view(text, static_cast<std::size_t>(end - text)), back));
    EXPECT_EQ(back, f) << std::string(text, static_cast<std::size_t>(end - text));
  }
}

TEST(NumberTextTest, FixedTextIsCorrectlyRounded) {
  char text[32];
  const auto write = [&text](double value, int digits) {
    return std::string(text, NumberText::WriteFixed(text, text + sizeof text, value, digits));
  };
  EXPECT_EQ(write(0.619999991522895, 2), "0.62");
  EXPECT_EQ(write(0.125, 2), "0.12");  // exactly halfway: to even
  EXPECT_EQ(write(1.0, 3), "1.000");
  EXPECT_EQ(write(-0.5, 0), "-0");
  char tiny[3];
  EXPECT_EQ(NumberText::WriteFixed(tiny, tiny + sizeof tiny, 123.0, 1), tiny);  // does not fit
}

}  // namespace
}  // namespace kolva
