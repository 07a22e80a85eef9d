/*
 * Turns the input each engine step latched into script lines in a text file. OnStep reads the
 * edges of one step and writes them as actions, while a pointer press is held back one step until
 * it is known whether it was a tap. Pointer positions are stored as fractions of the output size.
 * A failed write does not stop the recording: the first error number is kept and Close reports it,
 * so Close has to be called by whoever wants to know.
 */
#include "app/InputRecorder.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/io/Log.hpp"
#include "platform/math/NumberText.hpp"

namespace kolva {

namespace {

/// `pixels` as a fraction of `size`, with the fewest decimal digits that
/// still read back as the very same pixel position (0.62, not
/// 0.619999991522895, when 0.62 was what a script said).
double Fraction(float pixels, int size) {
  // A position outside the output is clamped to its edge. It then matches no rounding below, and
  // the clamped value itself is returned.
  const double exact = std::clamp(static_cast<double>(pixels) / static_cast<double>(size), 0.0, 1.0);
  // Tries one digit, then two, and so on. For 793.6 pixels of 1280, 0.6 gives 768 and is rejected,
  // while 0.62 gives 793.6 and is returned.
  for (int digits = 1; digits < 17; ++digits) {
    char text[32];
    const char* end = NumberText::WriteFixed(text, text + sizeof text, exact, digits);
    double rounded = 0.0;
    NumberText::Read(text, end, rounded);
    if (static_cast<float>(rounded * static_cast<double>(size)) == pixels) {
      return rounded;
    }
  }
  return exact;
}

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::string& path, std::uint64_t seed,
                                                   const CalendarDate& today, int width, int height,
                                                   std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    error = std::strerror(errno);
    return nullptr;
  }
  std::fprintf(file, "# What the player did, step by step; replay it with --input.\nseed %llu\nsize %d %d\ndate %s\n",
               static_cast<unsigned long long>(seed), width, height, today.ToString().c_str());
  // The header is small enough to sit in the stream's buffer, so flushing here makes a full disk
  // show up now and not in the middle of a game. The error text is taken before fclose can change
  // errno.
  if (std::fflush(file) != 0) {
    error = std::strerror(errno);
    std::fclose(file);
    return nullptr;
  }
  return std::make_unique<InputRecorder>(OpenKey(), file, path, width, height);
}

// Takes ownership of the open file. Sizes are raised to at least 1 because Fraction divides by
// them.
InputRecorder::InputRecorder(OpenKey /*key*/, std::FILE* file, std::string path, int width, int height)
    : m_File(file), m_Path(std::move(path)), m_Width(std::max(width, 1)), m_Height(std::max(height, 1)) {}

// A destructor has nowhere to report to, so an error that first shows here is lost.
InputRecorder::~InputRecorder() {
  std::string ignored;
  Close(ignored);
}

// Later positions become fractions of the new size. Sizes of zero or less are ignored, which keeps
// the divisor positive, and only the first real change is logged.
void InputRecorder::SetOutputSize(int width, int height) {
  if (width <= 0 || height <= 0 || (width == m_Width && height == m_Height)) {
    return;
  }
  if (!m_ToldOfResize) {
    m_ToldOfResize = true;
    Log::Info(
        "[Record] The output went from {0}x{1} to {2}x{3} after step {4}: a replay keeps the first size, so "
        "what it shows may part from here",
        m_Width, m_Height, width, height, m_LastStep);
  }
  m_Width = width;
  m_Height = height;
}

void InputRecorder::WriteHeaderLine(const std::string& line) {
  if (m_File == nullptr) {
    return;
  }
  if ((std::fprintf(m_File, "%s\n", line.c_str()) < 0 || std::fflush(m_File) != 0) && !m_Failed) {
    m_Failed = true;
    m_WriteErrno = errno;
  }
}

// Safe to repeat: once the file is closed, further calls do nothing and return true, even if the
// first one returned false.
bool InputRecorder::Close(std::string& error) {
  if (m_File == nullptr) {
    return true;
  }
  if (m_Pending) {
    // Its release was never latched: as a tap it is the same press.
    WritePointer(ScriptAction::Kind::Tap, m_Pending->step, m_Pending->position);
    m_Pending.reset();
  }
  if (std::fprintf(m_File, "# recorded until step %llu: replay with --frames %llu\n",
                   static_cast<unsigned long long>(m_LastStep), static_cast<unsigned long long>(m_LastStep)) < 0 &&
      !m_Failed) {
    m_Failed = true;
    m_WriteErrno = errno;
  }
  // fclose writes out what is still buffered, so it can be the first call to fail. The stream is
  // gone either way, hence the pointer is cleared before the result is looked at.
  if (std::fclose(m_File) != 0 && !m_Failed) {
    m_Failed = true;
    m_WriteErrno = errno;
  }
  m_File = nullptr;
  if (m_Failed) {
    error = std::strerror(m_WriteErrno);
    return false;
  }
  return true;
}

void InputRecorder::OnStep(Engine& engine) {
  if (m_File == nullptr) {
    return;
  }
  const Input& input = engine.GetInput();
  const std::uint64_t step = engine.GetStepCount();
  m_LastStep = step;
  m_Wrote = false;
  // The pointer goes first because it may write the press held back from an earlier step, and that
  // line has to precede the lines of this step to keep the file in step order.
  RecordPointer(input, step);
  ScriptAction action;
  action.step = step;
  action.kind = ScriptAction::Kind::Key;
  for (std::size_t i = 1; i < static_cast<std::size_t>(Key::Count); ++i) {
    action.key = static_cast<Key>(i);
    if (input.WasKeyPressed(action.key)) {
      Write(action);
    }
  }
  action.kind = ScriptAction::Kind::Pad;
  for (std::size_t i = 0; i < static_cast<std::size_t>(GamepadButton::Count); ++i) {
    action.button = static_cast<GamepadButton>(i);
    if (input.WasGamepadButtonPressed(action.button)) {
      Write(action);
    }
  }
  action.kind = ScriptAction::Kind::Focus;
  for (int i = 0; i < input.GetFocusChangeCount(); ++i) {
    action.focus = input.GetFocusChange(i);  // a loss and a regain between two steps are both written
    Write(action);
  }
  // Flushing after each step that wrote something leaves the lines so far in the file if the
  // process dies. Quiet steps cost no flush.
  if (m_Wrote && std::fflush(m_File) != 0 && !m_Failed) {
    m_Failed = true;
    m_WriteErrno = errno;
  }
}

// Rebuilds the order of pointer events from the latched flags, settles the press held back by the
// previous step, then writes the rest.
void InputRecorder::RecordPointer(const Input& input, std::uint64_t step) {
  // The shortest run of downs and ups that latches what this step latched.
  // An up followed by a down in one step leaves no trace of where the up
  // was: any place will do.
  struct Event {
    bool down;
    Vec2 position;
    bool placeSeen;
  };
  std::array<Event, 3> events{};
  std::size_t count = 0;
  const bool pressed = input.WasPointerPressed();
  const bool released = input.WasPointerReleased();
  const Vec2 press = input.GetPressPosition();
  const Vec2 last = input.GetPointerPosition();
  // Both edges in one step are ambiguous, so the state before and after decides. Down now means
  // up, down; down before but not now means up, down, up; otherwise it was a plain down, up.
  if (pressed && released) {
    if (input.IsPointerDown()) {
      events[count++] = {false, press, false};
      events[count++] = {true, press, true};
    } else if (m_WasDown) {
      events[count++] = {false, press, false};
      events[count++] = {true, press, true};
      events[count++] = {false, last, true};
    } else {
      events[count++] = {true, press, true};
      events[count++] = {false, last, true};
    }
  } else if (released) {
    events[count++] = {false, last, true};
  } else if (pressed) {
    events[count++] = {true, press, true};
  }

  std::size_t next = 0;
  // For example, a press at step 10 is held back. A release at the same place in step 11 makes it
  // one tap at step 10; a release elsewhere gives a down at step 10 and an up at step 11; no event
  // at all gives just the down.
  if (m_Pending) {
    // The press of the step before is a tap when its release, at the same
    // place, opens this step (a script's tap queues its release first).
    const bool tap =
        count > 0 && !events[0].down && (!events[0].placeSeen || events[0].position == m_Pending->position);
    WritePointer(tap ? ScriptAction::Kind::Tap : ScriptAction::Kind::PointerDown, m_Pending->step, m_Pending->position);
    m_Pending.reset();
    // The release that completed the tap is part of the tap line, so it is skipped here.
    next = tap ? 1 : 0;
  }
  for (; next < count; ++next) {
    // Only a press that ends the step is held back. One followed by its release in the same step
    // is written at once as a down and an up.
    if (events[next].down && next + 1 == count) {
      m_Pending = PendingPress{step, events[next].position};  // a tap or a hold: the next step tells
    } else {
      WritePointer(events[next].down ? ScriptAction::Kind::PointerDown : ScriptAction::Kind::PointerUp, step,
                   events[next].position);
    }
  }
  // Kept for the next step, where it tells a press and release that began with the button held
  // from one that did not.
  m_WasDown = input.IsPointerDown();
}

void InputRecorder::WritePointer(ScriptAction::Kind kind, std::uint64_t step, Vec2 position) {
  ScriptAction action;
  action.kind = kind;
  action.step = step;
  action.x = Fraction(position.x, m_Width);
  action.y = Fraction(position.y, m_Height);
  Write(action);
}

void InputRecorder::Write(const ScriptAction& action) {
  // The extra byte is for the newline. The line is written by its length, so it needs no
  // terminator.
  std::array<char, InputScript::LINE_CAPACITY + 1> line;
  std::size_t length = InputScript::FormatAction(action, line.data());
  line[length++] = '\n';
  if (std::fwrite(line.data(), 1, length, m_File) != length && !m_Failed) {
    m_Failed = true;
    m_WriteErrno = errno;
  }
  m_Wrote = true;
}

}  // namespace kolva
