#include "app/UiShowcase.hpp"

namespace kolva {

void AddUiShowcase(Engine& engine, const std::string& dataDir) {
  // The UI's panel, texts, button and bar go here.
  (void)engine;
  (void)dataDir;
}

}  // namespace kolva
