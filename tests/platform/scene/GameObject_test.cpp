/*
 * Exercises the object tree through a live scene: the order of siblings, moving an object under
 * another parent, and comparing tags. Results are read from the parent's child list, from
 * transforms and, for the hook test, from a log that a Recorder component fills.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/Recorder.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {
namespace {

using ::testing::ElementsAre;

class GameObjectTest : public EngineFixture {
 protected:
  std::vector<std::string> log;
};

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> names;
  names.reserve(objects.size());
  for (const GameObject* o : objects) {
    names.push_back(o->GetName());
  }
  return names;
}

TEST_F(GameObjectTest, SiblingOrderCanBeChanged) {
  GameObject& p = GetScene().CreateObject("p");
  GameObject& a = GetScene().CreateObject("a", &p);
  GetScene().CreateObject("b", &p);
  GameObject& c = GetScene().CreateObject("c", &p);
  c.SetAsFirstSibling();
  EXPECT_THAT(Names(p.GetChildren()), ElementsAre("c", "a", "b"));
  a.SetAsLastSibling();
  EXPECT_THAT(Names(p.GetChildren()), ElementsAre("c", "b", "a"));
  // An index past the end is clamped to the last place, 2 among three children.
  a.SetSiblingIndex(99);
  EXPECT_EQ(a.GetSiblingIndex(), 2);
}

TEST_F(GameObjectTest, ReparentingKeepsWorldPositionWhenAsked) {
  GameObject& p = GetScene().CreateObject("p");
  p.GetTransform().SetLocalPosition({10, 0});
  GameObject& o = GetScene().CreateObject("o");
  o.GetTransform().SetLocalPosition({1, 1});
  // Keeping the world position rewrites the local one: 1 − 10 = −9 under a parent at x 10.
  o.SetParent(&p, true);
  EXPECT_FLOAT_EQ(o.GetTransform().GetPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(o.GetTransform().GetLocalPosition().x, -9.0f);
  GameObject& q = GetScene().CreateObject("q");
  q.GetTransform().SetLocalPosition({1, 1});
  // Without keeping it, the local 1 stands and the world x becomes 10 + 1 = 11.
  q.SetParent(&p, false);
  EXPECT_FLOAT_EQ(q.GetTransform().GetPosition().x, 11.0f);
  EXPECT_THAT(Names(p.GetChildren()), ElementsAre("o", "q"));
  // Both reparented objects have left the root list, which leaves p alone.
  EXPECT_TRUE(GetScene().GetRootObjects().size() == 1);
}

TEST_F(GameObjectTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject& p = GetScene().CreateObject("p");
  p.SetActive(false);
  GameObject& o = GetScene().CreateObject("o");
  o.AddComponent<Recorder>(log, "o");
  // Drops what was logged while the object was still an active root, so only the effect of the
  // move remains.
  log.clear();
  o.SetParent(&p);
  EXPECT_FALSE(o.IsActiveInHierarchy());
  EXPECT_THAT(log, ElementsAre("o.OnDisable"));
}

TEST_F(GameObjectTest, TagsCompare) {
  GameObject& o = GetScene().CreateObject("o");
  EXPECT_TRUE(o.CompareTag("Untagged"));
  o.SetTag("Danger/Enemy");
  EXPECT_TRUE(o.CompareTag("Danger/Enemy"));
  // Tags match as whole strings; a leading part before the slash is not enough.
  EXPECT_FALSE(o.CompareTag("Danger"));
}

}  // namespace
}  // namespace kolva::testing
