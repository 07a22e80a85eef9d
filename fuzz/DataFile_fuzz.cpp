// Feeds arbitrary bytes to the JSON data reader and reads the result the way
// loaders do: it must never crash, hang or leak, whatever the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data/DataFile.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/data/DataReport.hpp"

namespace {

void Walk(const kolva::DataNode& node, int depth) {
  float f = 0.0f;
  int i = 0;
  bool b = false;
  std::string s;
  kolva::Vec2 v;
  kolva::Color c;
  node.ReadFloat(f);
  node.ReadInt(i);
  node.ReadBool(b);
  node.ReadString(s);
  node.ReadVec2(v);
  node.ReadColor(c);
  node.GetFloat("speed", f, kolva::Presence::Optional);
  node.GetIntInRange("count", 0, 10, i);
  node.GetChoice("mode", {"a", "b"}, i, kolva::Presence::Optional);
  if (depth < 8) {
    for (std::size_t k = 0; k < node.Size() && k < 64; ++k) {
      Walk(node.At(k), depth + 1);
    }
  }
  node.ReportUnusedFields("fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kolva::DataFile file;
  kolva::DataReport report;
  if (file.Parse(text, "fuzz.json", report)) {
    Walk(file.GetRoot(report), 0);
  }
  (void)report.ToString();
  return 0;
}
