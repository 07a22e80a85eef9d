#pragma once

#include <string>

#include "platform/time/CalendarDate.hpp"

namespace kolva {

/// Facts about the device the game runs on. Owned by the Engine; the backend
/// (or a test, or the command line) fills it in.
class Device final {
 public:
  /// Reads the POSIX locale (LC_ALL, LC_MESSAGES, LANG, in that order), the
  /// machine's name and today's date. Called once by the program at start-up.
  void DetectFromEnvironment();

  /// The system locale as given ("pl_PL.UTF-8"); "C" when none is set.
  const std::string& GetLocale() const { return m_Locale; }
  /// Overrides the detected locale (command line, tests).
  void SetLocale(std::string locale) { m_Locale = std::move(locale); }
  /// The ISO 639-1 language code of the locale in lower case ("pl"); empty for
  /// the "C" and "POSIX" locales.
  std::string GetLanguageCode() const;

  /// A human-readable model name: the system and machine ("Linux x86_64";
  /// never the host name, which could name the player), or what a test or the
  /// command line set ("Headless").
  const std::string& GetModel() const { return m_Model; }
  void SetModel(std::string model) { m_Model = std::move(model); }

  /// Width over height of the game's view.
  float GetAspectRatio() const { return m_AspectRatio; }
  void SetAspectRatio(float aspect) { m_AspectRatio = aspect > 0.0f ? aspect : m_AspectRatio; }

  /// Today (UTC), the day the program started on by the system clock
  /// (DetectFromEnvironment), or the one the command line, a replayed
  /// recording or a test set: it holds for the whole run of the program, so
  /// a recording of it plays the same days again.
  const CalendarDate& GetToday() const { return m_Today; }
  void SetToday(const CalendarDate& today) { m_Today = today; }

  /// Whether the application has focus.
  bool HasFocus() const { return m_HasFocus; }
  void SetFocus(bool hasFocus) { m_HasFocus = hasFocus; }

 private:
  std::string m_Locale = "C";
  std::string m_Model = "Unknown";
  float m_AspectRatio = 16.0f / 9.0f;
  bool m_HasFocus = true;
  CalendarDate m_Today;
};

}  // namespace kolva
