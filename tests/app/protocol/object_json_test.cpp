/*
 * Checks the JSON text made for components, objects and single fields of a small scene built in
 * each test. References inside that JSON are written as protocol paths, so the second test feeds
 * them back to findByProtocolPath and expects the very objects the fields hold.
 */
#include "app/protocol/object_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/protocol/object_path.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_registry.h"

namespace protocol {
namespace {

// Holds references, as a tree holds the pieces it released.
class Holder : public eng::Behaviour {
 public:
  std::vector<eng::ObjectRef> Pieces;
  eng::Ref<eng::MeshRenderer> Mesh;
  // fieldJson looks fields up by these registered names, so the tests depend on their exact
  // spelling.
  static void describe(eng::TypeBuilder<Holder>& t) { t.field("Pieces", &Holder::Pieces).field("Mesh", &Holder::Mesh); }
};

class ObjectJsonTest : public ::testing::Test {
 protected:
  // The scene is built on the registry, so types must stay declared before scene: members are
  // constructed in declaration order. The types are registered in the body, before a test adds
  // components.
  ObjectJsonTest() : scene(types) {
    eng::registerSceneTypes(types);
    types.add<Holder>("Holder");
  }
  eng::TypeRegistry types;
  eng::Scene scene;
};

TEST_F(ObjectJsonTest, AnObjectReadsWithItsProtocolPathFirst) {
  eng::GameObject* o = scene.createObject("Crate");
  o->setTag("Box");
  o->setLocalPosition({1, 2, 3});
  auto* mesh = o->addComponent<eng::MeshRenderer>();
  mesh->color = eng::Color{1, 0, 0, 1};
  mesh->setEnabled(false);
  // Only the colour and the enabled flag were changed, so castShadow and mesh show the values a
  // new renderer starts with.
  EXPECT_EQ(componentJson(*mesh),
            R"({"enabled":false,"fields":{"castShadow":true,"color":[1.0,0.0,0.0,1.0],"mesh":"box"},"type":"MeshRenderer"})");
  // Crate has no parent, so its world and local positions agree. The component part is taken from
  // componentJson, checked just above, so this comparison covers the object's own keys, their
  // order and how the component is embedded.
  EXPECT_EQ(objectJson(*o), R"({"path":"Crate","name":"Crate","tag":"Box","activeSelf":true,"activeInHierarchy":true,)"
                            R"("position":[1.0,2.0,3.0],"localPosition":[1.0,2.0,3.0],)"
                            R"("localRotation":{"quaternion":[0.0,0.0,0.0,1.0]},"localScale":[1.0,1.0,1.0],)"
                            R"("childCount":0,"components":[)" +
                                componentJson(*mesh) + "]}");
}

// Pieces released from their parent share one name at the scene root: each reference
// must still name its own piece, with the path `find` and `get` use.
TEST_F(ObjectJsonTest, ReferencesNameTheirObjectEvenAmongSiblingsOfOneName) {
  // Creation order decides the expected paths. Tree is root 0 and the three pieces are roots 1 to
  // 3, which gives #1, #2 and #3. Gem is the only child of that name under Tree, so it is written
  // as Tree/Gem.
  eng::GameObject* tree = scene.createObject("Tree");
  auto* holder = tree->addComponent<Holder>();
  for (int i = 0; i < 3; ++i) {
    eng::GameObject* piece = scene.createObject("Dollar");
    holder->Pieces.push_back(piece->ref());
  }
  eng::GameObject* unique = scene.createObject("Gem", tree);
  holder->Pieces.push_back(unique->ref());
  holder->Mesh = unique->addComponent<eng::MeshRenderer>();

  // fieldJson returns an optional text, which is parsed here so the paths can be compared without
  // the rest of each entry.
  const auto pieces = nlohmann::json::parse(*fieldJson(*holder, "Pieces"));
  ASSERT_EQ(pieces.size(), 4u);
  std::vector<std::string> paths;
  for (const auto& piece : pieces) paths.push_back(piece["object"]);
  EXPECT_EQ(paths, (std::vector<std::string>{"#1", "#2", "#3", "Tree/Gem"}));
  for (size_t i = 0; i < paths.size(); ++i) {
    // Comparing pointers proves that a path leads to the same piece and not merely to another one
    // named Dollar.
    PathLookup found = findByProtocolPath(scene, paths[i]);
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(*found, holder->Pieces[i].get()) << paths[i];
  }
  EXPECT_EQ(*fieldJson(*holder, "Mesh"), R"({"object":"Tree/Gem","type":"MeshRenderer"})");
  // An unregistered name gives no value at all, which differs from a field whose JSON is null.
  EXPECT_EQ(fieldJson(*holder, "Nope"), std::nullopt);
}

}  // namespace
}  // namespace protocol
