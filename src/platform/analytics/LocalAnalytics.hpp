#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsSdk.hpp"

namespace kolva {

/// The analytics facility of the desktop build: it sends nothing over a
/// network. Every event sent after Start is appended as one JSON line
/// {"event": name, "values": {...}, "time": "<UTC ISO 8601>"} to the file
/// EVENTS_FILE in the given folder (the user's state folder). The developer
/// key is kept only to tell whether Init ran; it never reaches the file or
/// the log. In debug mode each event and SDK log line is logged at info
/// level, otherwise they are logged at debug level.
class LocalAnalytics final : public AnalyticsSdk {
 public:
  static constexpr const char* EVENTS_FILE = "analytics-events.jsonl";

  /// Events go to `<directory>/EVENTS_FILE` (the folder is created on the
  /// first write).
  explicit LocalAnalytics(std::string directory);

  std::string GetName() const override { return "LocalAnalytics (events file, no network)"; }
  void WaitForTrackingAuthorization(int timeoutSeconds) override;
  void SetDebug(bool debug) override { m_Debug = debug; }
  void Init(const std::string& devKey, const std::string& appId) override;
  void Start() override;
  void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
  void WriteLog(const std::string& tag, const std::string& message) override;
  std::map<std::string, std::string> ParseCallbackData(const std::string& data) override;

  bool IsDebug() const { return m_Debug; }
  bool IsStarted() const { return m_Started; }
  /// Full path of the events file.
  const std::string& GetEventsPath() const { return m_EventsPath; }

 private:
  struct PendingEvent {
    std::string name;
    std::map<std::string, std::string> values;
    std::string time;
  };
  void Append(const PendingEvent& event);

  std::string m_Directory;
  std::string m_EventsPath;
  std::vector<PendingEvent> m_Pending;
  bool m_HasKey = false;
  bool m_Debug = false;
  bool m_Started = false;
};

}  // namespace kolva
