#include <gtest/gtest.h>

#include "content_test_types.h"
#include "platform/content/field_json.h"
#include "platform/content/scene_loader.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"

using namespace eng;
using test::Everything;

TEST(FieldJson, FieldsReadBackInTheFileForms) {
  Scene scene(test::registry());
  SceneLoadResult r = loadSceneFile(scene, test::fixture("every_field.json"));
  ASSERT_TRUE(r) << formatErrors(r.error());
  const auto* e = scene.find("Hub")->getComponent<Everything>();
  struct Case {
    const char* field;
    const char* json;
  };
  for (const Case& c : {
           Case{"Health", "40.0"},  // inherited
           Case{"Flag", "true"},
           Case{"Count", "-7"},
           Case{"Speed", "2.5"},
           Case{"Title", "\"Привет\""},
           Case{"Size", "[1.0,2.0]"},
           Case{"Offset", "[0.5,-1.0,4.0]"},
           Case{"Rect", "[1.0,2.0,3.0,4.0]"},
           Case{"Exact", "{\"quaternion\":[0.0,0.0,1.0,0.0]}"},
           Case{"Tint", "[1.0,0.5,0.0,1.0]"},
           Case{"Target", "{\"object\":\"Hub/Leaf\"}"},
           Case{"Nothing", "null"},
           Case{"Buddy", "{\"object\":\"Hub/Leaf\",\"type\":\"Probe\"}"},
           Case{"Counts", "[1,2,3]"},
           Case{"Weights", "[0.25,1.0]"},
           Case{"Objects", "[{\"object\":\"Hub\"},null,{\"object\":\"Hub/Leaf\"}]"},
           Case{"Scaled", "6.0"},
       }) {
    SCOPED_TRACE(c.field);
    auto text = fieldToJson(*e, c.field);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.json);
  }
  EXPECT_FALSE(fieldToJson(*e, "NoSuchField").has_value());
  // A tool with its own path syntax names the objects references point at.
  const ObjectNamer shout = [](const GameObject& o) { return o.name() + "!"; };
  EXPECT_EQ(fieldToJson(*e, "Objects", shout), R"([{"object":"Hub!"},null,{"object":"Leaf!"}])");
  EXPECT_EQ(fieldToJson(*e, "Buddy", shout), R"({"object":"Leaf!","type":"Probe"})");
  EXPECT_EQ(fieldValueToJson(FieldValue(0.1f)), "0.1");  // the float's shortest form, not 0.10000000149
}

TEST(FieldJson, ComponentsForTools) {
  Scene scene(test::registry());
  GameObject* o = scene.createObject("Crate");
  o->setTag("Box");
  o->setLocalPosition({1, 2, 3});
  auto* mesh = o->addComponent<MeshRenderer>();
  mesh->color = Color{1, 0, 0, 1};
  mesh->setEnabled(false);
  EXPECT_EQ(componentToJson(*mesh),
            R"({"enabled":false,"fields":{"castShadow":true,"color":[1.0,0.0,0.0,1.0],"mesh":"box"},"type":"MeshRenderer"})");
  // A component reference to something destroyed reads as null.
  scene.destroy(o);
  scene.flushDestroys();
  EXPECT_EQ(fieldValueToJson(FieldValue(ComponentRef())), "null");
}

namespace {

// A ledger that owns its rows, each a record on its own object (as menu rows sit on
// their UI), linked onward to another row.
class LedgerRow : public eng::Behaviour {
 public:
  int32_t Level = 0;
  eng::Ref<LedgerRow> Next;
  static void describe(eng::TypeBuilder<LedgerRow>& t) {
    t.field("Level", &LedgerRow::Level).records("Next", &LedgerRow::Next);
  }
};

class Ledger : public eng::Behaviour {
 public:
  std::vector<eng::Ref<LedgerRow>> Rows;
  std::vector<eng::Ref<LedgerRow>> Seen;  // plain references to the same rows
  static void describe(eng::TypeBuilder<Ledger>& t) {
    t.records("Rows", &Ledger::Rows).field("Seen", &Ledger::Seen);
  }
};

}  // namespace

// Records read inline with their fields, in the plain reference's keys plus "fields";
// the scene file still names them as references. A row pointing back at one being
// written stays a plain reference, so a cycle ends.
TEST(FieldJson, RecordsReadInlineWithTheirFields) {
  TypeRegistry types;
  registerEngineTypes(types);
  types.add<LedgerRow>("LedgerRow");
  types.add<Ledger>("Ledger");
  ASSERT_TRUE(types.of<Ledger>()->field("Rows")->inlineRecords);
  EXPECT_FALSE(types.of<Ledger>()->field("Seen")->inlineRecords);

  Scene scene(types);
  SceneLoadResult r = loadSceneText(scene, R"({"objects": [
    {"id": "hub", "name": "Hub", "components": [{"type": "Ledger", "fields": {
      "Rows": [{"ref": "a"}, null, {"ref": "b"}], "Seen": [{"ref": "a"}]}}]},
    {"id": "a", "name": "A", "components": [{"type": "LedgerRow", "fields": {"Level": 2, "Next": {"ref": "b"}}}]},
    {"id": "b", "name": "B", "components": [{"type": "LedgerRow", "fields": {"Level": 5, "Next": {"ref": "a"}}}]}
  ]})",
                                    "ledger.json");
  ASSERT_TRUE(r) << formatErrors(r.error());
  const auto* ledger = scene.find("Hub")->getComponent<Ledger>();
  ASSERT_EQ(ledger->Rows.size(), 3u);

  const std::string a = R"({"fields":{"Level":2,"Next":{"fields":{"Level":5,"Next":{"object":"A","type":"LedgerRow"}},)"
                        R"("object":"B","type":"LedgerRow"}},"object":"A","type":"LedgerRow"})";
  const std::string b = R"({"fields":{"Level":5,"Next":{"fields":{"Level":2,"Next":{"object":"B","type":"LedgerRow"}},)"
                        R"("object":"A","type":"LedgerRow"}},"object":"B","type":"LedgerRow"})";
  EXPECT_EQ(fieldToJson(*ledger, "Rows"), "[" + a + ",null," + b + "]");
  EXPECT_EQ(fieldToJson(*ledger, "Seen"), R"([{"object":"A","type":"LedgerRow"}])");
  EXPECT_EQ(componentToJson(*ledger),
            R"({"enabled":true,"fields":{"Rows":[)" + a + ",null," + b +
                R"(],"Seen":[{"object":"A","type":"LedgerRow"}]},"type":"Ledger"})");
  // Read from the row's side, the row is the one being written: its onward chain ends at itself.
  EXPECT_EQ(fieldToJson(*scene.find("A")->getComponent<LedgerRow>(), "Next"),
            R"({"fields":{"Level":5,"Next":{"object":"A","type":"LedgerRow"}},"object":"B","type":"LedgerRow"})");

  // A destroyed row reads as null, as any reference does.
  scene.destroy(scene.find("B"));
  scene.flushDestroys();
  EXPECT_EQ(fieldToJson(*ledger, "Rows"),
            R"([{"fields":{"Level":2,"Next":null},"object":"A","type":"LedgerRow"},null,null])");
}
