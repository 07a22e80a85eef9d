/*
 * Reads JSON templates into memory, checks them as a group and hands the valid ones to a
 * TemplateBuilder for instantiation. LoadFolder parses every file before CheckAll runs, because a
 * template may nest one that sorts after it. CheckAll settles each template's valid flag in two
 * stages: its own problems first, then PropagateInvalid carries invalidity over to the templates
 * that include a bad one. Instantiate goes by that flag alone, so CheckAll has to run after the
 * last AddFromText for the flag to account for nested templates.
 */
#include "platform/scene/templates/TemplateLibrary.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "platform/data/DataFile.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/templates/TemplateBuilder.hpp"

namespace kolva {

namespace {

/// Whether `node` or a descendant is an instance of a template that is invalid.
bool IncludesInvalid(const Template::Node& node, const TemplateLibrary& library) {
  // A name the library does not know counts as invalid, just like a nested template that failed
  // its checks. Only the nested template's own flag is read, not its tree; deeper nesting is
  // covered by the repeated passes of PropagateInvalid.
  if (!node.templateName.empty()) {
    const Template* nested = library.Find(node.templateName);
    if (nested == nullptr || !nested->IsValid()) {
      return true;
    }
  }
  return std::any_of(node.children.begin(), node.children.end(),
                     [&library](const Template::Node& child) { return IncludesInvalid(child, library); });
}

}  // namespace

TemplateLibrary::TemplateLibrary(const ComponentRegistry& registry) : m_Registry(&registry) {}

TemplateLibrary::~TemplateLibrary() = default;

bool TemplateLibrary::LoadFolder(const std::string& folder, DataReport& report) {
  namespace fs = std::filesystem;
  // Destroys the templates loaded before, so pointers from Find and any TemplateRef taken earlier
  // must not be used after a reload.
  m_Templates.clear();
  m_AssetRefs.clear();
  m_Folder = folder;
  // The caller's report may already hold errors, so success is judged by whether the count grew,
  // not by whether it is zero.
  const std::size_t before = report.GetErrorCount();
  std::error_code ec;
  std::vector<fs::path> files;
  // If the folder cannot be opened, ec is set and the loop body never runs; the failure is then
  // reported below instead of thrown.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".json" && it->is_regular_file(ec)) {
      files.push_back(it->path());
    }
  }
  if (ec) {
    report.AddMessage(fmt::format("{}: the template folder cannot be read ({})", folder, ec.message()));
    return false;
  }
  // Directory iteration has no guaranteed order; sorting keeps the load order, and with it the
  // order of messages and GetNames, the same from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    auto file = std::make_unique<DataFile>();
    const std::string fileName = (fs::path(folder) / path.filename()).string();
    auto tmpl = std::make_unique<Template>();
    if (file->Load(path.string(), report, fileName)) {
      tmpl->Parse(std::move(file), path.stem().string(), report);
    } else {
      // A file that failed to load still gets an entry, so its name can be found and CheckAll
      // marks it invalid.
      tmpl->SetUnreadable(std::move(file), path.stem().string());
    }
    m_Templates.push_back(std::move(tmpl));
  }
  CheckAll(report);
  return report.GetErrorCount() == before;
}

bool TemplateLibrary::AddFromText(std::string name, std::string_view text, std::string fileName, DataReport& report) {
  // Find returns the first match, so a second template of the same name could never be reached.
  if (Find(name) != nullptr) {
    report.AddMessage(fmt::format("{}: a template named \"{}\" is already loaded", fileName, name));
    return false;
  }
  auto file = std::make_unique<DataFile>();
  auto tmpl = std::make_unique<Template>();
  bool ok = false;
  if (file->Parse(text, std::move(fileName), report)) {
    ok = tmpl->Parse(std::move(file), std::move(name), report);
  } else {
    tmpl->SetUnreadable(std::move(file), std::move(name));
  }
  m_Templates.push_back(std::move(tmpl));
  return ok;
}

bool TemplateLibrary::CheckAll(DataReport& report) {
  const std::size_t before = report.GetErrorCount();
  TemplateBuilder builder(*this, *m_Registry);
  // Check appends to this list, so without the clear a second CheckAll would list every asset
  // twice.
  m_AssetRefs.clear();
  for (const auto& tmpl : m_Templates) {
    if (!tmpl->GetFile().IsLoaded()) {
      tmpl->SetValid(false);  // its file was reported when it was read
      continue;
    }
    // Shape problems were reported by Parse; a template that had any stays
    // invalid, but its components are still checked to report all at once.
    const bool checked = builder.Check(*tmpl, report, &m_AssetRefs);
    tmpl->SetValid(tmpl->IsWellFormed() && checked);
  }
  PropagateInvalid();
  return report.GetErrorCount() == before;
}

// Repeats whole passes until one changes nothing, since a template can be visited before the one
// it includes is marked. With A including B, B including a broken C, and load order A, B, C, the
// first pass marks only B, the second marks A and the third ends the loop. Flags only go from
// valid to invalid here, so the loop must end.
void TemplateLibrary::PropagateInvalid() {
  // A template is only as good as the templates it includes.
  for (bool changed = true; changed;) {
    changed = false;
    for (const auto& tmpl : m_Templates) {
      if (tmpl->IsValid() && IncludesInvalid(tmpl->GetRoot(), *this)) {
        tmpl->SetValid(false);
        changed = true;
      }
    }
  }
}

const Template* TemplateLibrary::Find(std::string_view name) const {
  for (const auto& tmpl : m_Templates) {
    if (tmpl->GetName() == name) {
      return tmpl.get();
    }
  }
  return nullptr;
}

TemplateRef TemplateLibrary::GetRef(std::string_view name) const {
  const Template* tmpl = Find(name);
  return tmpl != nullptr ? TemplateRef(*this, *tmpl) : TemplateRef();
}

std::vector<std::string> TemplateLibrary::GetNames() const {
  std::vector<std::string> names;
  for (const auto& tmpl : m_Templates) {
    names.push_back(tmpl->GetName());
  }
  return names;
}

GameObject* TemplateLibrary::Instantiate(std::string_view name, Scene& scene, GameObject* parent) const {
  const Template* tmpl = Find(name);
  if (tmpl == nullptr) {
    Log::Error("There is no template named '{0}'; nothing is built", name);
    return nullptr;
  }
  return Instantiate(*tmpl, scene, parent);
}

GameObject* TemplateLibrary::Instantiate(const Template& tmpl, Scene& scene, GameObject* parent) const {
  if (!tmpl.IsValid()) {
    Log::Error("Template '{0}' did not pass its checks at load; nothing is built", tmpl.GetName());
    return nullptr;
  }
  // The builder holds the state of the walk, so a local one keeps that state out of the library
  // and lets this method stay const.
  TemplateBuilder builder(*this, *m_Registry);
  return builder.Build(tmpl, scene, parent);
}

bool TemplateLibrary::CheckFolder(const std::string& folder, const ComponentRegistry& registry) {
  TemplateLibrary library(registry);
  DataReport report;
  const bool ok = library.LoadFolder(folder, report);
  report.LogErrors();
  return ok;
}

}  // namespace kolva
