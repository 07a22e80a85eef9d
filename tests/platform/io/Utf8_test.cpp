/*
 * Runs a table of byte strings through the search for the first malformed UTF-8 byte and through
 * the repair, which puts U+FFFD in place of each byte that starts no valid sequence.
 */
#include "platform/io/Utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kolva::testing {
namespace {

TEST(Utf8Test, FindsTheFirstByteThatStartsNoWellFormedSequenceAndMendsEachAsTheReplacementCharacter) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t firstInvalid;
    std::string repaired;
  };
  const std::size_t none = std::string_view::npos;
  const std::string fffd = "\xEF\xBF\xBD";
  // In "ok\xE2\x82" indexes 0 and 1 are good, so the first invalid one is 2; E2 and 82 are then
  // replaced one by one, giving two replacement characters rather than one for the cut sequence.
  const Case cases[] = {
      {"plain ASCII", "Paused", none, "Paused"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\xB4", none,
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\xB4"},
      {"a stray continuation byte", "Pa\x80used", 2, "Pa" + fffd + "used"},
      {"a byte that is never UTF-8", "\xFF", 0, fffd},
      {"a sequence cut short at the end", "ok\xE2\x82", 2, "ok" + fffd + fffd},
      {"an overlong form of '/'", "\xC0\xAF", 0, fffd + fffd},
      {"an overlong three-byte form", "\xE0\x80\xAF", 0, fffd + fffd + fffd},
      {"a surrogate", "\xED\xA0\x80", 0, fffd + fffd + fffd},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0, fffd + fffd + fffd + fffd},
      {"the empty text", "", none, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8::FirstInvalid(c.text), c.firstInvalid);
    EXPECT_EQ(Utf8::Repair(c.text), c.repaired);
    // Repaired text must itself be well formed.
    EXPECT_EQ(Utf8::FirstInvalid(Utf8::Repair(c.text)), none);
  }
}

}  // namespace
}  // namespace kolva::testing
