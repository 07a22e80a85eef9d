// Feeds arbitrary bytes to template loading as one template beside a fixed,
// valid one, and checks both: it must never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data/DataReport.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"

namespace {

class FuzzTarget final : public kolva::Component {
  KOLVA_COMPONENT(FuzzTarget, Component)
 public:
  float m_Value = 0.0f;
};

// Holds one field for each kind of reference the reader lambda in Registry() asks for: a
// component, an object and a template.
class FuzzLink final : public kolva::Component {
  KOLVA_COMPONENT(FuzzLink, Component)
 public:
  kolva::Handle<FuzzTarget> m_Target;
  kolva::Handle<kolva::GameObject> m_Object;
  kolva::TemplateRef m_Prefab;
};

const kolva::ComponentRegistry& Registry() {
  static kolva::ComponentRegistry registry;
  // The fuzzer calls the entry point many times in one process, so the static registry is filled
  // on the first call only; later calls find a nonzero count and skip registration.
  if (registry.GetCount() == 0) {
    registry.Register<FuzzTarget>("Target", [](FuzzTarget& c, kolva::ComponentData& data) {
      data.GetNode().GetFloat("m_Value", c.m_Value, kolva::Presence::Optional);
    });
    // Input selects a type by the registered string, "Link" or "Target", not by the class name.
    // Each field is Optional, so an input may set just one.
    registry.Register<FuzzLink>("Link", [](FuzzLink& c, kolva::ComponentData& data) {
      data.GetComponentRef("m_Target", c.m_Target, kolva::Presence::Optional);
      data.GetObjectRef("m_Object", c.m_Object, kolva::Presence::Optional);
      data.GetTemplateRef("m_Prefab", c.m_Prefab, kolva::Presence::Optional);
    });
  }
  return registry;
}

// Leaves out m_Value, which is Optional, and puts a Target on both the root and its child.
constexpr std::string_view BASE =
    R"({"components": [{"type": "Target"}], "children": [{"name": "Child", "components": [{"type": "Target"}]}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Built anew per input, so no template carries over to the next; only the registry is shared.
  kolva::TemplateLibrary library(Registry());
  kolva::DataReport report;
  library.AddFromText("Base", BASE, "Base.json", report);
  library.AddFromText("Fuzz", text, "Fuzz.json", report);
  // The same bytes under a second name, so one input yields two templates with equal content.
  library.AddFromText("Again", text, "Again.json", report);
  // Runs after all three additions, so the check sees templates added later than the one referring
  // to them.
  library.CheckAll(report);
  return 0;
}
