/*
 * Turns analytics events into JSON lines appended to a local file. SendEvent stamps an event with
 * the time and either queues it, before Start, or passes it to Append; Start writes the queue out
 * in order. Append opens the file anew for each event, so nothing stays open between calls.
 */
#include "platform/analytics/LocalAnalytics.hpp"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/io/Log.hpp"

namespace kolva {

namespace {

// The current time in UTC, ISO 8601 with milliseconds.
std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // The remainder is the part below a second: 1700000000042 ms leaves 42, which is printed as 042.
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &utc);
  return fmt::format("{0}.{1:03}Z", text, millis);
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::string directory)
    : m_Directory(std::move(directory)), m_EventsPath((std::filesystem::path(m_Directory) / EVENTS_FILE).string()) {}

void LocalAnalytics::WaitForTrackingAuthorization(int timeoutSeconds) {
  // The desktop has no tracking prompt.
  (void)timeoutSeconds;
}

void LocalAnalytics::Init(const std::string& devKey, const std::string& appId) {
  m_HasKey = !devKey.empty();
  (void)appId;
  if (!m_HasKey) {
    WriteLog("Init", "no developer key configured; events are still written locally");
  }
}

void LocalAnalytics::Start() {
  m_Started = true;
  WriteLog("Start", "writing events to " + m_EventsPath);
  for (const PendingEvent& event : m_Pending) {
    Append(event);
  }
  // Emptied so that a second Start does not write the same events again.
  m_Pending.clear();
}

void LocalAnalytics::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  // The time is taken here and not in Append, so a queued event keeps the moment it was sent.
  PendingEvent event{name, values, UtcNow()};
  if (!m_Started) {
    m_Pending.push_back(std::move(event));
    return;
  }
  Append(event);
}

void LocalAnalytics::Append(const PendingEvent& event) {
  nlohmann::json line;
  line["event"] = event.name;
  // Set first so that an event without values still carries an empty object.
  line["values"] = nlohmann::json::object();
  for (const auto& [key, value] : event.values) {
    line["values"][key] = value;
  }
  line["time"] = event.time;
  std::error_code ec;
  // The error code is not checked: if the folder is missing, opening the file fails and is
  // reported below.
  std::filesystem::create_directories(m_Directory, ec);
  std::ofstream out(m_EventsPath, std::ios::app | std::ios::binary);
  if (out) {
    // Indent -1 keeps the event on one line, and invalid UTF-8 is replaced where dump would
    // otherwise throw.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
  }
  if (!out) {
    Log::Error("[Analytics] Cannot append event {0} to {1}", event.name, m_EventsPath);
    return;
  }
  if (m_Debug) {
    Log::Info("[Analytics] Event {0} written to {1}", event.name, m_EventsPath);
  } else {
    Log::Debug("[Analytics] Event {0} written to {1}", event.name, m_EventsPath);
  }
}

void LocalAnalytics::WriteLog(const std::string& tag, const std::string& message) {
  if (m_Debug) {
    Log::Info("[Analytics] {0}: {1}", tag, message);
  } else {
    Log::Debug("[Analytics] {0}: {1}", tag, message);
  }
}

std::map<std::string, std::string> LocalAnalytics::ParseCallbackData(const std::string& data) {
  std::map<std::string, std::string> out;
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so ends in the empty map.
  const nlohmann::json parsed = nlohmann::json::parse(data, nullptr, false);
  if (!parsed.is_object()) {
    return out;
  }
  for (const auto& [key, value] : parsed.items()) {
    // Strings lose their quotes and other values become JSON text: {"a":"x","b":5} gives x and 5.
    out[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  return out;
}

}  // namespace kolva
