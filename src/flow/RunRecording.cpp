/*
 * Turns a recording into lines of text and back, and moves that text to and from disk. ToText
 * writes the run's own lines first and then one line per press; FromText takes those lines one at
 * a time, tells them apart by their first word, and checks at the end that the required ones were
 * there. Save and Load wrap the two with file access, so a damaged file is refused by the same
 * checks as bad text.
 */
#include "flow/RunRecording.hpp"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/io/AtomicFile.hpp"
#include "platform/math/NumberText.hpp"

namespace kolva {

namespace {

/// Files larger than this are no recording of ours (a day of play is less
/// than a megabyte).
constexpr std::size_t MAX_FILE_BYTES = 8u << 20;

// The whole word must be the number: "14x" fails because parsing stops before the end, and a value
// too large for T fails through `ec`. `out` may already be changed when the end check fails.
template <typename T>
bool ReadNumber(std::string_view word, T& out, int base = 10) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out, base);
  return ec == std::errc() && end == word.data() + word.size() && !word.empty();
}

/// The words of `line` before a '#'.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  // Without a '#', find gives npos and substr keeps the whole line.
  line = line.substr(0, line.find('#'));
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t\r", at);
    if (start == std::string_view::npos) {
      break;
    }
    const std::size_t end = line.find_first_of(" \t\r", start);
    words.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    at = end == std::string_view::npos ? line.size() : end;
  }
  return words;
}

}  // namespace

std::string RunRecording::ToText() const {
  std::ostringstream out;
  out << "# Kolva: a run to watch again (kolva --input FILE). Steps count from the run's start.\n";
  out << "version " << version << "\n";
  if (daily) {
    out << "run daily " << daily->ToString() << "\n";
    out << "seed " << seed << "\n";
  } else {
    out << "run\n";
  }
  out << "random " << randomState << "\n";
  char number[40];
  const char* numberEnd = NumberText::WriteShortest(number, number + sizeof number, clock);
  out << "clock " << std::string_view(number, static_cast<std::size_t>(numberEnd - number)) << "\n";
  out << "points " << points << "\n";
  out << "end " << endStep << "\n";
  // Sixteen digits and the terminating null. The zero padding matters, as FromText accepts only 16
  // characters: 0xff becomes 00000000000000ff.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  out << "hash " << hex << "\n";
  out << "play";
  for (const std::uint32_t step : inPlay) {
    out << " " << step;
  }
  out << "\n";
  for (const std::uint32_t step : presses) {
    out << step << " key Space\n";
  }
  return out.str();
}

bool RunRecording::FromText(std::string_view text, RunRecording& out, std::string& error) {
  // Filled apart from `out`, which stays untouched unless every check passes.
  RunRecording run;
  bool haveRun = false;
  bool haveEnd = false;
  bool haveHash = false;
  bool haveRandom = false;
  int number = 0;
  std::istringstream in{std::string(text)};
  std::string line;
  const auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(number) + ": expected " + what;
    return false;
  };
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number in an error matches the file.
    ++number;
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) {
      continue;
    }
    std::uint32_t step = 0;
    if (ReadNumber(w[0], step)) {
      // Strictly increasing: after a press at step 14, another at 14 is refused.
      if (w.size() != 3 || w[1] != "key" || w[2] != "Space" || (!run.presses.empty() && step <= run.presses.back())) {
        return fail("a step after the last one and 'key Space'");
      }
      run.presses.push_back(step);
    } else if (w[0] == "version" && w.size() == 2) {
      run.version = std::string(w[1]);
    } else if (w[0] == "run" && w.size() == 3 && w[1] == "daily") {
      CalendarDate date;
      if (!CalendarDate::Parse(w[2], date)) {
        return fail("a date YYYY-MM-DD after 'run daily'");
      }
      run.daily = date;
      haveRun = true;
    } else if (w[0] == "run" && w.size() == 1) {
      haveRun = true;
    } else if (w[0] == "seed" && w.size() == 2 && ReadNumber(w[1], run.seed)) {
    } else if (w[0] == "random" && w.size() == 2 && ReadNumber(w[1], run.randomState)) {
      haveRandom = true;
    } else if (w[0] == "play") {
      for (std::size_t i = 1; i < w.size(); ++i) {
        std::uint32_t at = 0;
        if (!ReadNumber(w[i], at) || (!run.inPlay.empty() && at <= run.inPlay.back())) {
          return fail("the steps the steed came into play and left it, increasing, after 'play'");
        }
        run.inPlay.push_back(at);
      }
    } else if (w[0] == "clock" && w.size() == 2 && NumberText::ReadWhole(w[1], run.clock) && run.clock >= 0.0) {
    } else if (w[0] == "points" && w.size() == 2 && ReadNumber(w[1], run.points)) {
    } else if (w[0] == "end" && w.size() == 2 && ReadNumber(w[1], run.endStep)) {
      haveEnd = true;
    } else if (w[0] == "hash" && w.size() == 2 && w[1].size() == 16 && ReadNumber(w[1], run.hash, 16)) {
      haveHash = true;
    } else {
      // A known word with a bad value also ends here, because the values are read inside the
      // conditions above.
      return fail(
          "a press ('14 key Space') or one of version, run, seed, random, clock, points, end, hash, play with its "
          "value");
    }
  }
  // Seed, clock, points and play may be absent and then keep their defaults.
  if (!haveRun || !haveRandom || !haveEnd || !haveHash || run.version.empty()) {
    return fail("the lines version, run, random, end and hash");
  }
  // A press in the end step itself is allowed: with end 5400, 5400 passes and 5401 fails. Checking
  // the last press is enough, since they increase.
  if (!run.presses.empty() && run.presses.back() > run.endStep) {
    return fail("no press after the run's end");
  }
  out = std::move(run);
  return true;
}

bool RunRecording::Save(const std::string& path, std::string& error) const {
  return AtomicFile::Write(path, ToText(), error);
}

bool RunRecording::Load(const std::string& path, RunRecording& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "there is no such file";
    return false;
  }
  std::string text;
  char chunk[4096];
  // The last read usually comes up short and fails, yet its bytes count: a file of 5000 bytes
  // gives 4096, then 904, then none, which ends the loop.
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(file.gcount()));
    if (text.size() > MAX_FILE_BYTES) {
      error = "it is larger than any recording";
      return false;
    }
  }
  return FromText(text, out, error);
}

}  // namespace kolva
