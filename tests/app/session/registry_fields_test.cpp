// Every field the game's behaviours name is registered under that name, so that the
// headless `get` can read it; state a behaviour keeps to itself is read-only, and what
// the scene configures stays settable. One table per type; a change that drops or
// renames a field, or opens private state to writers, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/content/scene_loader.h"
#include "tests/support/game_registry.h"

namespace {

// The kinds differ in what is tested beyond reading. Any says nothing about writing, Settable
// needs the field to accept a value, and Private needs it to refuse one, both through set and in a
// scene file.
enum class Access {
  Any,       // registered; whether it may be set is the type's own choice
  Settable,  // set in the scene (or public): must stay writable
  Private,   // kept by the type to itself: registered read-only
};

// A row that gives only a name gets Access::Any, so leaving out the second value makes the check
// weaker without any error. Names are looked up as text and must match the registration letter for
// letter, odd spellings included.
struct FieldRow {
  const char* name;
  Access access = Access::Any;
};

// An empty field list is allowed, as for IEDeaciver: the type must then still be registered and
// creatable by name. The type name also ends up in the name of a test.
struct TypeRow {
  const char* type;
  std::vector<FieldRow> fields;
};

// Names the case in failure reports.
void PrintTo(const TypeRow& row, std::ostream* os) { *os << row.type; }

constexpr Access S = Access::Settable;
constexpr Access P = Access::Private;

// Both statics are built on the first call and live until the program ends, so the returned
// reference stays valid and nothing depends on the order in which globals are initialised.
// exchangerFields has to come before the table, which copies it into two rows.
const std::vector<TypeRow>& typeTable() {
  // The two exchanger kinds are identical.
  static const std::vector<FieldRow> exchangerFields = {{"Koef", S}, {"Anim", S}, {"GC"},
                                                        {"EkranOn", S}, {"EkranOff", S}, {"Coin", S}};
  // Each row becomes a test of its own, and the two plain tests below loop over the same rows. A
  // type without a row is not checked by any of them, so a new behaviour needs a row here, and a
  // new field needs an entry in its type's list.
  static const std::vector<TypeRow> table = {
      {"GameController",
       {
           // start-up and loading
           {"LoadingMenu", S},
           {"Loading", P},
           {"PlitkaController_Box"},
           {"BuilderSC_Box"},
           {"ADS_SC"},
           {"VisualBuild", S},
           {"VisSC"},
           {"LockUnlockButton", S},
           {"Upgrades", S},
           {"BlockPitki", S},
           {"ObmenBuildBool", P},
           {"CarutiniStop"},
           // payment steps
           {"CostZaRaz_D", S},
           {"CostZaRaz_B", S},
           {"CostZaRaz_O", S},
           {"CostZaRaz_E", S},
           {"PlitkaCount", P},
           // wallets
           {"MoneyInt"},
           {"BitcoinInt"},
           {"OreInt"},
           {"EfirInt"},
           {"MoneyPanel", S},
           {"BitcoinPanel", S},
           {"OrePanel", S},
           {"EfirPanel", S},
           {"MoneyText"},
           {"BitcoinText"},
           {"OreText"},
           {"EfirText"},
           {"MoneyAnimator", S},
           {"BitCoinAnimator", S},
           {"OreAnimator", S},
           {"EfirAnimator", S},
           // settings and menus
           {"Sound"},
           {"Vibration"},
           {"JoyStick"},
           {"SettingsMenu", S},
           {"Sound_Off_Button", S},
           {"Vibration_Off_Button", S},
           {"Joystick_Off_Button", S},
           {"JoyStick_BG", S},
           {"JoyStick_L", S},
           {"JoyStick_BG_Color"},
           {"JoyStick_L_Color"},
           {"OpenMenu"},
           {"PC"},
           // guided sequences and construction effects
           {"UI_Blocker", S},
           {"House_1", S},
           {"House_2", S},
           {"Most2", S},
           {"Most3", S},
           {"StrelkaTree_1", S},
           {"StrelkaTree_2", S},
           {"StrelkaTree_House", S},
           {"StiralkaBuild", P},
           {"OreBuild", P},
           {"BitcoinFarmBuild", P},
           {"EfirFarmBuild", P},
           {"Most_2", P},
           {"Most_3", P},
           // tool state
           {"Kirka", S},
           {"AxeBox", S},
           {"AxeForse"},
           {"PickForse"},
           // exchange
           {"ObmenKoef"},
           {"EkranOn"},
           {"EkranOff"},
           {"Coin"},
           // producers and upgrades
           {"StiralkaSC"},
           {"FermaSC"},
           {"OrePassiveSC"},
           {"EfirSC"},
           {"StiralkaSpeed"},
           {"BitcoinSpeed"},
           {"OrePassiveSpeed"},
           {"EfirSpeed"},
           // adverts and offers
           {"MessagePanel", S},
           {"MessageText", S},
           {"RewordTime"},
           {"RewardType"},
           {"MoneyAdsCount"},
           {"AlmazAdsCount"},
           {"AdsPredlPanel", S},
           {"MoneyPredl", S},
           {"AlmazPredl", S},
           {"MoneyBoxDescriptionTextBox", S},
           {"AlmazBoxDescriptionTextBox", S},
       }},
      {"PlayerController",
       {
           {"Speed", S},
           {"CamSpeed", S},
           {"CameraTransform"},
           {"PlayerAnimator"},
           {"ch_controller"},
           {"JoystickBG"},
           {"Joystick"},
           {"InputVector"},
           {"moveVector"},
           {"HouseTransform", S},
           {"BridgeTransform", S},
           {"Player", S},
           {"ActiveTransform", S},
           {"JoystickBG_StartPos"},
           {"MoveBool"},
           {"UIBlock", S},
           {"CameraNaMeste", S},
       }},
      {"PlayerTrigger",
       {
           {"PlayerAnimator"},
           {"TreeSc_Box"},
           {"GC"},
           {"Axe_Lvl"},
           {"Pick_Lvl"},
           {"BC"},
           {"RewardSpawnBool", S},
           {"Kirka"},
           {"DamageKoef_Axe"},
           {"DamageKoef_Kirka"},
       }},
      {"PlayerMagnite",
       {
           {"CameraTransform", S},
           {"TextAnimator", S},
           {"TextAnimatorB", S},
           {"TextAnimatorO", S},
           {"TextAnimatorE", S},
           {"ScorePanel", S},
           {"ScorePanelB", S},
           {"ScorePanelO", S},
           {"ScorePanelE", S},
           {"ScoreText_Text", S},
           {"ScoreText_TextB", S},
           {"ScoreText_TextO", S},
           {"ScoreText_TextE", S},
           {"Score"},
           {"Magnet_Lvl"},
           {"PM"},
           {"GC"},
           {"CC"},
       }},
      {"MagniteMover", {{"PlayerTransform"}, {"PM"}, {"speed"}, {"move"}}},
      {"TreeSC",
       {
           {"MainAnimator"},
           {"TreePrefab", S},
           {"ListvaBox"},
           {"Dollars"},
           {"DollarsSC"},
           {"TreeCol"},
           {"RBCount"},
           {"ProgressCount"},
           {"Forse"},
           {"TreeLvl"},
           {"Public_TreeLvl", S},
           {"PSprefab", S},
           {"PSsys"},
           {"Optim_Mesh_1"},
           {"Optim_Mesh_2"},
           {"C_Col"},
           {"Ore", S},
       }},
      {"DollarPhysicSC",
       {{"RB"}, {"RotateForse"}, {"RotateZ"}, {"DollarsCol"}, {"DPSC"}, {"yvisota"}, {"FoseZ"}, {"StopBool"}}},
      {"RewordSpawnSC", {{"RewordObjectBox", S}, {"ForseUp", S}, {"ForseForward", S}}},
      {"RewordPhysics", {{"RB"}, {"BC"}, {"RPSC"}}},
      {"RotateScript", {{"Speed", S}}},
      {"Deativer", {{"MainAnimator"}}},
      {"IEDeaciver", {}},
      {"UI_Deativer", {}},
      {"HouseController", {{"Anim", S}, {"GC"}, {"_OpenMenu", S}}},
      {"BuilderSC",
       {
           {"BC"},
           {"GC"},
           {"BSSC"},
           {"Public_BuildCost_Dollar", S},
           {"Public_BuildCost_Ore", S},
           {"BuildCost_Dollar"},
           {"BuildCost_Ore"},
           {"BuildType"},
           {"BuildCount_Dollar"},
           {"BuildCount_Ore"},
           {"BuildCount_Dollar_Proverka"},
           {"BuildCount_Ore_Proverka"},
           {"BuildPriceText_Dollar"},
           {"BuildPriceText_Ore"},
           {"MeshPloshadka_Object"},
           {"Building_Object"},
           {"_Animator"},
           {"PlitkaUnlock", S},
           {"BuildingUnlock", S},
           {"Unlock", S},
           {"index"},
           {"FinishBool"},
       }},
      {"PlitkaController",
       {
           {"OpoveshenieObject"},
           {"OpenScript"},
           {"GC"},
           {"PlitkaOpenMesh"},
           {"BlockCollider"},
           {"PlitkaOpenCost_Bitcoin", S},
           {"PlitkaOpenCost_Efir", S},
           {"PlitkaOpenCount_Bitcoin"},
           {"PlitkaOpenCount_Efir"},
           {"PlitkaOpenCount_Proverka_Bitcoin"},
           {"PlitkaOpenCount_Proverka_Efir"},
           {"PlitkaPriceText"},
           {"PlitkaPriceText_Bitcoin"},
           {"PlitkaPriceText_Efir"},
           {"Unlock"},
           {"PlitkaUnlock", S},
           {"BuildingUnlock", S},
           {"index", S},
           {"Building", S},
           {"Type"},
           {"EfirImage", S},
           {"BitcoinImage", S},
       }},
      {"OpenSC", {{"PC"}}},
      {"OpoveshenieSC", {{"_animator"}, {"OpenController", S}}},
      {"VisualBuildSC",
       {
           {"Dollar", S},
           {"Almaz", S},
           {"Bitcoin", S},
           {"Efir", S},
           {"BuildTransform", S},
           {"PlitkaTransform", S},
           {"ForseUp", S},
           {"ForseForward", S},
       }},
      {"VisualBuidlPhfysic",
       {
           {"RB"},
           {"DownForse", S},
           {"ScaleSpeed", S},
           {"BuildTransform", S},
           {"PlitkaTransform", S},
           {"Build", S},
           {"ForseUp", S},
           {"ForseForward", S},
           {"Cost"},
           {"Almaz"},
           {"Efir"},
           {"x"},
       }},
      {"ObmenController", exchangerFields},
      {"ObmenController2", exchangerFields},
      {"BitcoinObmenPhysics", {{"PlayerTransform", S}, {"speed"}}},
      {"MoneyPassiveController",
       {
           {"CountText"},
           {"CustomIndex", S},
           {"Value"},
           {"Stock"},
           {"Speed"},
           {"Public_Type_Money", S},
           {"Type"},
           {"MoneyVisualBox", S},
           {"Coin", S},
           {"GC"},
       }},
      {"Upgrade_Box_Class",
       {
           {"Name", S},
           {"NameP"},
           {"LevelText", S},
           {"Level"},
           {"DescriptionText", S},
           {"CostText", S},
           {"UpgradeButton", S},
           {"Public_Cost_Box", S},
           {"Cost"},
           {"Cost_Box"},
           {"Public_Value_Box", S},
           {"Value"},
           {"Value_Box"},
           {"index"},
           {"ZaEfir", S},
           {"GC"},
       }},
      {"AdsManager",
       {
           {"GC"},
           {"eventName"},
           {"parameters"},
           {"reward_ad_placement"},
           {"rewardfinish_Bool"},
       }},
      {"AdsTriggerSC", {{"GC"}}},
  };
  return table;
}

// Holds no state: the row arrives through GetParam. Because each type runs as a separate test, an
// ASSERT that stops one type does not hide failures in the others.
class RegistryFields : public ::testing::TestWithParam<TypeRow> {};

TEST_P(RegistryFields, EveryNamedFieldIsRegisteredAndReadable) {
  const TypeRow& row = GetParam();
  // The tests look types up in a registry shared through gameRegistry, by the same text that a
  // scene file would use, so a renamed type fails on the next line.
  const eng::TypeInfo* info = testsupport::gameRegistry().find(row.type);
  ASSERT_NE(info, nullptr) << row.type << " is not registered";
  // The factory is checked before it is called, so a type that is registered but cannot be created
  // gives a readable failure instead of breaking at the call.
  ASSERT_TRUE(info->create) << row.type << " cannot be made by name";
  // The component comes straight from the factory and has not been added to a game object here.
  // Getters and setters therefore have to work on a freshly made instance with its starting
  // values.
  std::unique_ptr<eng::Component> instance = info->create();

  for (const FieldRow& f : row.fields) {
    // Adds the type and field, such as GameController.Loading, to every failure in this pass of
    // the loop, since the messages below do not name them.
    SCOPED_TRACE(std::string(row.type) + "." + f.name);
    const eng::FieldInfo* field = info->field(f.name);
    // The two ASSERTs leave the whole test, so the fields listed after a missing one are not
    // looked at until it is repaired. The EXPECTs further down let the loop go on.
    ASSERT_NE(field, nullptr) << "not registered";
    ASSERT_TRUE(field->get) << "cannot be read";
    // The value read here is also the one written back below. It already has the field's own kind,
    // so one piece of code serves numbers, lists and references alike, and a failed write cannot
    // be blamed on a value of the wrong type.
    eng::FieldValue value = field->get(*instance);

    std::string error;
    switch (f.access) {
      case Access::Any:
        break;
      // The flag and the setter are tested separately, because a field could be marked writable
      // while its setter still refuses. The setter puts its reason in error, which is printed on
      // failure. Since the field receives its own value, this shows that writing is accepted, not
      // that a different value is stored.
      case Access::Settable:
        EXPECT_FALSE(field->readOnly) << "set in the scene, so it must stay settable";
        EXPECT_TRUE(field->set(*instance, value, error)) << error;
        break;
      // Again both sides must agree: the flag tells callers that the field is read-only, and set
      // must refuse even when it is called regardless. The offered value is the field's current
      // one, so being read-only is the only reason left for refusing it.
      case Access::Private:
        EXPECT_TRUE(field->readOnly) << "kept private, so it must be read-only";
        EXPECT_FALSE(field->set(*instance, value, error)) << "a read-only field took a value";
        break;
    }
  }
}

// Uses the type name as the last part of the test name in place of a running number. GoogleTest
// accepts only letters, digits and underscores there and needs the names to differ, so a type may
// have only one row in the table.
std::string typeName(const ::testing::TestParamInfo<TypeRow>& param) { return param.param.type; }

// ValuesIn copies the rows. The resulting names look like
// GameTypes/RegistryFields.EveryNamedFieldIsRegisteredAndReadable/TreeSC, which lets a filter run
// one type alone.
INSTANTIATE_TEST_SUITE_P(GameTypes, RegistryFields, ::testing::ValuesIn(typeTable()), typeName);

// A name registered twice on one type would make `get` and scene files see only the first.
TEST(RegistryFieldNames, NoTypeRegistersANameTwice) {
  // Takes only the type names from the table. The fields come from the registry, so a doubled name
  // is found even if the table does not list it.
  for (const TypeRow& row : typeTable()) {
    const eng::TypeInfo* info = testsupport::gameRegistry().find(row.type);
    ASSERT_NE(info, nullptr) << row.type;
    std::vector<std::string> seen;
    // Goes through the full list, because a lookup by name returns a single field and could not
    // show a second one.
    for (const eng::FieldInfo* f : info->allFields()) {
      // Counts earlier occurrences before adding the current name. For names A, B, A the third
      // step finds one and fails. EXPECT keeps going, so one run reports every repeated name of
      // the type.
      EXPECT_EQ(std::count(seen.begin(), seen.end(), f->name), 0) << row.type << "." << f->name << " twice";
      seen.push_back(f->name);
    }
  }
}

// A scene file may configure what is settable, but never private state: each private
// field given in a file is refused at its own place.
TEST(RegistryFieldNames, SceneFilesCannotSetPrivateState) {
  for (const TypeRow& row : typeTable()) {
    const eng::TypeInfo* info = testsupport::gameRegistry().find(row.type);
    ASSERT_NE(info, nullptr) << row.type;
    for (const FieldRow& f : row.fields) {
      // In the present table the private rows all belong to GameController, so for other types
      // this test does no more than find the type. A private row added elsewhere is picked up
      // without changes here.
      if (f.access != Access::Private) continue;
      const eng::FieldInfo* field = info->field(f.name);
      ASSERT_NE(field, nullptr) << row.type << "." << f.name;
      // The scene text below needs a literal of the field's kind, and only Bool and Int have one
      // here. A private field of another kind stops the test with a hint, because a literal of the
      // wrong kind could be refused for its type and would prove nothing about access.
      ASSERT_TRUE(field->kind == eng::FieldKind::Bool || field->kind == eng::FieldKind::Int)
          << row.type << "." << f.name << ": give this kind a JSON value here";
      // The literal fits the field, so the loader has no reason other than read-only to refuse it.
      const std::string value = field->kind == eng::FieldKind::Bool ? "true" : "1";
      // Builds a minimal scene with one object, one component and one field. For a Bool field
      // Loading of GameController the inner part reads {"type": "GameController", "fields":
      // {"Loading": true}}. The names are pasted in without escaping, so they must not contain
      // quotes or backslashes.
      const std::string text = std::string(R"({"objects": [{"name": "Holder", "components": [{"type": ")") +
                               row.type + R"(", "fields": {")" + f.name + R"(": )" + value + "}}]}]}";
      // The scene is passed as text, so the check needs no file on disk.
      eng::SceneLoadResult r = eng::checkSceneText(testsupport::gameRegistry(), text, "private.json");
      // Has to stop the test when the scene is accepted, because r.error() below exists only after
      // a refusal.
      ASSERT_FALSE(r) << row.type << "." << f.name << " was set by a scene file";
      // A refusal alone is not enough, since an unknown type or broken JSON would be refused too.
      // The message must contain, for example, /fields/Loading: read-only, which ties it to this
      // field and this reason.
      EXPECT_NE(eng::formatErrors(r.error()).find(std::string("/fields/") + f.name + ": read-only"), std::string::npos)
          << eng::formatErrors(r.error());
    }
  }
  // What the scene configures on the same type still loads.
  const char* configured = R"({"objects": [{"name": "Hub", "tag": "GameController", "components": [
      {"type": "GameController", "fields": {"CostZaRaz_D": 5, "Kirka": false}}]}]})";
  eng::SceneLoadResult r = eng::checkSceneText(testsupport::gameRegistry(), configured, "configured.json");
  // The error text is read only when the check failed, because a successful result has none.
  EXPECT_TRUE(r) << (r ? "" : eng::formatErrors(r.error()));
}

}  // namespace
