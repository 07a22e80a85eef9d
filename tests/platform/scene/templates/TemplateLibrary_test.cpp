/*
 * Checks that JSON templates become working object trees in a scene. The fixture registers the
 * test components and loads the good fixtures; Instantiate then builds a tree, binds its
 * references and only afterwards lets Awake run. Tests look at the tree itself and at HookLog,
 * where the components write their hook calls. The last test needs no scene: it checks which
 * sprite names a library collects while it checks its templates.
 */
#include "platform/scene/templates/TemplateLibrary.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestComponents.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {
namespace {

using ::testing::ElementsAre;

class TemplateLibraryTest : public EngineFixture {
 protected:
  void SetUp() override {
    // The log is shared by the whole process, so entries of an earlier test must go first.
    HookLog().clear();
    RegisterTestComponents(m_Registry);
    // Types have to be registered before the load, which looks them up. If this assertion fails,
    // GoogleTest skips the test body, so tests can rely on the templates.
    ASSERT_TRUE(m_Library.LoadFolder(KOLVA_TEST_FIXTURE_DIR "/templates/good", m_Report)) << m_Report.ToString();
  }

  // Declared before the library that is constructed from it, so it is created first and destroyed
  // last.
  ComponentRegistry m_Registry;
  TemplateLibrary m_Library{m_Registry};
  DataReport m_Report;
};

TEST_F(TemplateLibraryTest, BuildsTheTreeWithFieldsTransformsAndTags) {
  EXPECT_THAT(m_Library.GetNames(), ElementsAre("Coin", "GoldCoin", "Player"));
  GameObject* player = m_Library.Instantiate("Player", GetScene());
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetName(), "Player");
  EXPECT_TRUE(player->CompareTag("Player"));
  EXPECT_EQ(player->GetTransform().GetLocalPosition(), Vec2(-5, -3));
  ASSERT_EQ(player->GetChildCount(), 3u);
  GameObject* visual = player->FindChild("Visual");
  ASSERT_NE(visual, nullptr);
  EXPECT_EQ(visual->GetTransform().GetLocalScale(), Vec2(2, 2));
  // Colour channels are stored as fractions: 128 of 255 is about 0.502.
  EXPECT_NEAR(visual->GetComponent<Sprite>()->m_Color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(visual->GetComponent<Animator>()->m_Rate, 2.0f);
  // A template can switch off a single component while its object stays active.
  EXPECT_FALSE(visual->GetComponent<Probe>()->IsEnabled());
  EXPECT_FLOAT_EQ(player->GetComponent<Mover>()->m_Speed, 3.5f);
}

TEST_F(TemplateLibraryTest, ReferencesPointIntoTheirOwnInstanceBeforeAwake) {
  GameObject* a = m_Library.Instantiate("Player", GetScene());
  GameObject* b = m_Library.Instantiate("Player", GetScene());
  ASSERT_TRUE(a != nullptr && b != nullptr);
  ASSERT_NE(a, b);
  for (GameObject* player : {a, b}) {
    Mover* mover = player->GetComponent<Mover>();
    // Recorded by Mover during its Awake, since looking at the handle now could not tell whether
    // it was bound in time.
    EXPECT_TRUE(mover->animatorBoundAtAwake);
    EXPECT_EQ(mover->m_Animator.Get(), player->FindChild("Visual")->GetComponent<Animator>());
    EXPECT_EQ(mover->m_Visual.Get(), player->FindChild("Visual"));
    // The nested Coin's reference is resolved inside that Coin, not in Player.
    GameObject* live = player->FindChild("LiveCoin");
    EXPECT_EQ(live->GetComponent<Mover>()->m_Animator.Get(), live->FindChild("Glow")->GetComponent<Animator>());
    // References written as array elements bind in order.
    ASSERT_EQ(mover->m_Trail.size(), 2u);
    // The first element reaches into the included LiveCoin, the second stays among Player's own
    // children. A reference may thus cross into a nested template.
    EXPECT_EQ(mover->m_Trail[0].Get(), live->FindChild("Glow")->GetComponent<Animator>());
    EXPECT_EQ(mover->m_Trail[1].Get(), player->FindChild("Visual")->GetComponent<Animator>());
  }
  // Fresh trees: changing one instance leaves the other as built.
  a->FindChild("Visual")->GetComponent<Animator>()->m_Rate = 9.0f;
  // If the instances shared their objects, b would no longer find a child called "Visual".
  a->FindChild("Visual")->SetName("Renamed");
  EXPECT_FLOAT_EQ(b->FindChild("Visual")->GetComponent<Animator>()->m_Rate, 2.0f);
  EXPECT_NE(b->FindChild("Visual"), nullptr);
}

TEST_F(TemplateLibraryTest, AwakeRunsInBuildOrderAndSkipsInactiveObjects) {
  // Parents come before children, and each component finishes Awake and OnEnable before the next
  // one begins. Lower-case entries come from a Probe's label, the others from Mover, which logs
  // its object's name and only Awake.
  GameObject* player = m_Library.Instantiate("Player", GetScene());
  ASSERT_NE(player, nullptr);
  // "Bonus" keeps Coin's inactive state; "LiveCoin" overrides it. The disabled
  // "visual" probe is awoken but not enabled.
  EXPECT_THAT(HookLog(),
              ElementsAre("player.Awake", "player.OnEnable", "Player.Mover.Awake", "visual.Awake", "coin.Awake",
                          "coin.OnEnable", "LiveCoin.Mover.Awake", "extra.Awake", "extra.OnEnable"));
  GameObject* bonus = player->FindChild("Bonus");
  EXPECT_FALSE(bonus->IsActiveSelf());
  EXPECT_EQ(bonus->GetTransform().GetLocalPosition(), Vec2(1, 2));
  HookLog().clear();
  // Bonus was built in full, position included, and only its hooks were held back. They run now,
  // on its first activation.
  bonus->SetActive(true);
  EXPECT_THAT(HookLog(), ElementsAre("coin.Awake", "coin.OnEnable", "Bonus.Mover.Awake"));
}

TEST_F(TemplateLibraryTest, InactiveTemplateStartsInactiveUnderItsParent) {
  GameObject& parent = GetScene().CreateObject("Pool");
  // The parent is active, so it is the coin's own state from the template that keeps it from being
  // awoken.
  GameObject* coin = m_Library.GetRef("Coin").Instantiate(GetScene(), &parent);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->GetParent(), &parent);
  EXPECT_FALSE(coin->IsActiveSelf());
  EXPECT_TRUE(HookLog().empty());
  coin->SetActive(true);
  EXPECT_THAT(HookLog(), ElementsAre("coin.Awake", "coin.OnEnable", "Coin.Mover.Awake"));
  // The late Awake finds its reference bound too, because binding belongs to building and not to
  // activation.
  EXPECT_TRUE(coin->GetComponent<Mover>()->animatorBoundAtAwake);
}

TEST_F(TemplateLibraryTest, VariantTemplateExtendsItsBase) {
  GameObject* gold = m_Library.Instantiate("GoldCoin", GetScene());
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->GetName(), "GoldCoin");
  EXPECT_FALSE(gold->IsActiveSelf());
  ASSERT_NE(gold->GetComponent<Sprite>(), nullptr);
  // Asserted non-null first, since a missing component would crash the test here instead of
  // failing it.
  EXPECT_FLOAT_EQ(gold->GetComponent<Sprite>()->m_Color.g, 0.84f);
  ASSERT_NE(gold->GetComponent<Mover>(), nullptr);
  gold->SetActive(true);
  // The reference must lead to the Glow of this very instance.
  EXPECT_EQ(gold->GetComponent<Mover>()->m_Animator.Get(), gold->FindChild("Glow")->GetComponent<Animator>());
}

TEST_F(TemplateLibraryTest, TemplateFieldClonesTheNamedTemplate) {
  GameObject* player = m_Library.Instantiate("Player", GetScene());
  // Refers to a field inside Mover, so it can be used only while player exists.
  const TemplateRef& prefab = player->GetComponent<Mover>()->m_Prefab;
  ASSERT_TRUE(prefab);
  EXPECT_EQ(prefab.GetName(), "Coin");
  GameObject* clone = prefab.Instantiate(GetScene(), player);
  ASSERT_NE(clone, nullptr);
  // A clone takes the template's name, unlike the nested coins, which Player names itself.
  EXPECT_EQ(clone->GetName(), "Coin");
  EXPECT_EQ(clone->GetParent(), player);
}

TEST_F(TemplateLibraryTest, UnknownOrInvalidTemplatesAreNotBuilt) {
  LogCapture capture;
  // An unknown name gives null and a log entry, so callers have to check the result.
  EXPECT_EQ(m_Library.Instantiate("Ghost", GetScene()), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "There is no template named 'Ghost'"));

  DataReport report;
  // Returns true although "Jumper" is not registered: the text itself can be read, and it is
  // CheckAll below that fails.
  ASSERT_TRUE(m_Library.AddFromText("Bad", R"({"components": [{"type": "Jumper"}]})", "Bad.json", report));
  ASSERT_TRUE(m_Library.AddFromText("UsesBad", R"({"children": [{"template": "Bad"}]})", "UsesBad.json", report));
  EXPECT_FALSE(m_Library.CheckAll(report));
  EXPECT_EQ(report.GetErrorCount(), 1u) << report.ToString();  // only Bad itself is reported
  // Compared afterwards to prove that a refused template leaves no half-built objects in the
  // scene.
  const std::size_t before = GetScene().GetObjectCount();
  EXPECT_EQ(m_Library.Instantiate("Bad", GetScene()), nullptr);
  EXPECT_EQ(m_Library.Instantiate("UsesBad", GetScene()), nullptr);
  EXPECT_EQ(GetScene().GetObjectCount(), before);
  // Faulty templates do not block the valid ones in the same library.
  EXPECT_NE(m_Library.Instantiate("Player", GetScene()), nullptr);
}

// Holds nothing but a sprite name, so each reference collected below comes from one known field.
class Picture final : public Component {
  KOLVA_COMPONENT(Picture, Component)
 public:
  std::string m_Sprite;
};

// The names a template gives to sprites are looked up once the sprites are
// loaded (the data check): each is kept once, with the file and field that
// names it, however many templates include it.
TEST(TemplateAssetNamesTest, EachNameIsKeptOnceWithItsFileAndPath) {
  ComponentRegistry registry;
  // GetAssetName reads the string and also tells the library which kind of asset it names; a plain
  // string read would leave nothing to collect.
  registry.Register<Picture>("Picture", [](Picture& c, ComponentData& data) {
    data.GetAssetName("sprite", AssetKind::Sprite, c.m_Sprite, Presence::Optional);
  });
  TemplateLibrary library(registry);
  DataReport report;
  library.AddFromText("Fruit", R"({"components": [{"type": "Picture", "sprite": "apple"}]})", "Fruit.json", report);
  // Includes Fruit twice, which must not repeat "apple", and overrides it once with "pear". Of the
  // two pictures in "Empty", one names no sprite and the other gives a number, which is an error.
  library.AddFromText("Bowl", R"({"children": [{"template": "Fruit"},
      {"template": "Fruit", "components": [{"type": "Picture", "sprite": "pear"}]},
      {"name": "Empty", "components": [{"type": "Picture"}, {"type": "Picture", "sprite": 7}]}]})",
                      "Bowl.json", report);
  EXPECT_FALSE(library.CheckAll(report));
  EXPECT_NE(report.ToString().find("Bowl.json: /children/2/components/1/sprite: expected a string"), std::string::npos)
      << report.ToString();
  std::vector<std::string> refs;
  // The names are available even though the check failed.
  for (const AssetRef& ref : library.GetAssetRefs()) {
    EXPECT_EQ(ref.Kind, AssetKind::Sprite);
    refs.push_back(ref.Name + " " + ref.File + " " + ref.Path);
  }
  // Compared in any order. "apple" is credited to Fruit.json, where it is written, and not to
  // Bowl.json, which includes it.
  EXPECT_THAT(refs, ::testing::UnorderedElementsAre("apple Fruit.json /components/0/sprite",
                                                    "pear Bowl.json /children/1/components/0/sprite"));
  library.CheckAll(report);
  EXPECT_EQ(library.GetAssetRefs().size(), 2u) << "checking again keeps one each";
}

}  // namespace
}  // namespace kolva::testing
