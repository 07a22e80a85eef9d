/*
 * Builds finished error lines, keeps them in the order added, and gives each report an id by which
 * values remember where they were already reported.
 */
#include "platform/data/DataReport.hpp"

#include <atomic>

#include "platform/io/Log.hpp"

namespace kolva {

namespace {

// Ids start at 1, so the 0 a fresh DataValue holds in m_ReportedTo matches no report. The atomic
// counter keeps ids distinct across threads.
std::uint64_t NextReportId() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

}  // namespace

DataReport::DataReport() : m_Id(NextReportId()) {}

DataReport::DataReport(const DataReport& other) : m_Id(NextReportId()), m_Messages(other.m_Messages) {}

// m_Id stays as it was: only the messages are replaced, so values already marked as reported to
// this report still match it.
DataReport& DataReport::operator=(const DataReport& other) {
  m_Messages = other.m_Messages;
  return *this;
}

void DataReport::AddError(std::string_view file, std::string_view path, std::string_view text) {
  std::string message;
  message.reserve(file.size() + path.size() + text.size() + 4);
  message.append(file).append(": ").append(path.empty() ? std::string_view("/") : path).append(": ").append(text);
  m_Messages.push_back(std::move(message));
}

void DataReport::AddMessage(std::string message) {
  m_Messages.push_back(std::move(message));
}

std::string DataReport::ToString() const {
  std::string all;
  for (const std::string& m : m_Messages) {
    if (!all.empty()) {
      all += '\n';
    }
    all += m;
  }
  return all;
}

void DataReport::Merge(const DataReport& other) {
  m_Messages.insert(m_Messages.end(), other.m_Messages.begin(), other.m_Messages.end());
}

void DataReport::LogErrors() const {
  for (const std::string& m : m_Messages) {
    Log::Error("{0}", m);
  }
}

}  // namespace kolva
