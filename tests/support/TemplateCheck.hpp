#pragma once

#include <string>
#include <string_view>

#include "platform/data/DataReport.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"

namespace kolva::testing {

/// Checks a one-component template "Bad.json" holding `componentJson` with a
/// fresh registry filled by `registerComponents`. Returns the report's text
/// (empty when the template is fine); `ok` says whether the check passed.
template <class RegisterFunction>
std::string CheckOneComponent(RegisterFunction registerComponents, std::string_view componentJson, bool& ok) {
  ComponentRegistry registry;
  registerComponents(registry);
  TemplateLibrary library(registry);
  DataReport report;
  const std::string text = std::string(R"({"components": [)") + std::string(componentJson) + "]}";
  library.AddFromText("Bad", text, "Bad.json", report);
  ok = library.CheckAll(report);
  return report.ToString();
}

}  // namespace kolva::testing
