#pragma once

#include <map>
#include <string>

namespace kolva {

/// The install-attribution and analytics facility the game's telemetry talks
/// to. Implementations own their transport; the game never waits for them.
/// Main thread only.
class AnalyticsSdk {
 public:
  AnalyticsSdk() = default;
  AnalyticsSdk(const AnalyticsSdk&) = delete;
  AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;
  virtual ~AnalyticsSdk() = default;

  /// A human-readable name of the implementation, for the log.
  virtual std::string GetName() const = 0;
  /// Waits up to `timeoutSeconds` for the user's app-tracking authorisation
  /// before sending anything; no effect where there is no such prompt.
  virtual void WaitForTrackingAuthorization(int timeoutSeconds) = 0;
  /// Debug mode: the SDK reports what it does in the game's log.
  virtual void SetDebug(bool debug) = 0;
  /// Identifies the game. The key is a secret: never logged or stored.
  virtual void Init(const std::string& devKey, const std::string& appId) = 0;
  /// Starts sending; events sent before Start are kept and sent then.
  virtual void Start() = 0;
  /// Sends the in-app event `name` with `values`.
  virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
  /// A line of the SDK's own log (shown in debug mode).
  virtual void WriteLog(const std::string& tag, const std::string& message) = 0;
  /// Turns a callback's data string (a JSON object) into a string map; empty
  /// when it is not one.
  virtual std::map<std::string, std::string> ParseCallbackData(const std::string& data) = 0;
};

}  // namespace kolva
