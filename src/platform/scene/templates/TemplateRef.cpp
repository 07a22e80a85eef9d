/*
 * Forwards calls to the template and library a reference points at, and gives an unset reference
 * defined results: an empty name and a null instance.
 */
#include "platform/scene/templates/TemplateRef.hpp"

#include "platform/io/Log.hpp"
#include "platform/scene/templates/Template.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"

namespace kolva {

const std::string& TemplateRef::GetName() const {
  // Static, because the returned reference must stay valid after the call.
  static const std::string NONE;
  return m_Template != nullptr ? m_Template->GetName() : NONE;
}

GameObject* TemplateRef::Instantiate(Scene& scene, GameObject* parent) const {
  if (m_Template == nullptr || m_Library == nullptr) {
    Log::Error("A template reference that names no template was instantiated; nothing is built");
    return nullptr;
  }
  return m_Library->Instantiate(*m_Template, scene, parent);
}

}  // namespace kolva
