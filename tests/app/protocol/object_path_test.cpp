/*
 * Tests both directions of protocol paths on one fixed scene: protocolPathOf turns an object into
 * a path, and findByProtocolPath turns a path into an object or an error text. The first test
 * joins the two over the whole scene, and the others give the lookup handwritten paths, good and
 * bad. Expected numbers depend on the order in which the fixture creates its objects.
 */
#include "app/protocol/object_path.h"

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_registry.h"

namespace protocol {
namespace {

// Names a path must cope with: siblings of one name, names holding the path's own
// characters, an empty name, a root that looks like a tag.
class ObjectPathTest : public ::testing::Test {
 protected:
  // Creation order is part of the expected results, because # numbers count roots or children from
  // 0. World, World, @odd and Canvas are roots 0 to 3, and under the first World the two Trees are
  // 0 and 1, a/b is 2 and Branch is 5. Inserting an object in between shifts the paths below.
  ObjectPathTest() : scene(types) {
    world = scene.createObject("World");
    world2 = scene.createObject("World");
    odd = scene.createObject("@odd");
    canvas = scene.createObject("Canvas");
    tree1 = scene.createObject("Tree", world);
    tree2 = scene.createObject("Tree", world);
    tree1->setTag("Tree");
    tree2->setTag("Tree");
    slashed = scene.createObject("a/b", world);
    unnamed = scene.createObject("", world);
    hashed = scene.createObject("Rock#1", world);
    branch = scene.createObject("Branch", world);
    leaf = scene.createObject("Leaf", branch);
    leaf->setTag("Leaf");
    // Leaf keeps its own active flag but becomes inactive through its parent, which the lookups by
    // path and by tag below rely on.
    branch->setActive(false);
    panel = scene.createObject("Panel", canvas);
    button = scene.createObject("Button", panel);
    spaced = scene.createObject("Shop Panel", canvas);
  }

  // The scene is constructed from the registry, so types has to be declared first.
  eng::TypeRegistry types;
  eng::Scene scene;
  eng::GameObject *world, *world2, *odd, *canvas, *tree1, *tree2, *slashed, *unnamed, *hashed, *branch, *leaf, *panel,
      *button, *spaced;
};

TEST_F(ObjectPathTest, EveryObjectGetsAPathThatFindsItAgain) {
  // A step uses the name where it is unique among siblings and cannot be misread, and a child
  // number otherwise. Branch is child 5 of the first World but has a plain, unique name, so its
  // path is #0/Branch, while the second Tree becomes #0#1. A number follows its parent directly,
  // without a slash.
  const std::pair<eng::GameObject*, const char*> expected[] = {
      {world, "#0"},
      {world2, "#1"},
      {odd, "#2"},
      {canvas, "Canvas"},
      {tree1, "#0#0"},
      {tree2, "#0#1"},
      {slashed, "#0#2"},
      {unnamed, "#0#3"},
      {hashed, "#0#4"},
      {branch, "#0/Branch"},
      {leaf, "#0/Branch/Leaf"},
      {panel, "Canvas/Panel"},
      {button, "Canvas/Panel/Button"},
      {spaced, "Canvas/Shop Panel"},
  };
  for (const auto& [object, path] : expected) EXPECT_EQ(protocolPathOf(*object), path);
  size_t visited = 0;
  // Walks the scene itself and not the table, and the count afterwards shows that the table leaves
  // no object out.
  scene.forEachObject([&](eng::GameObject& o) {
    ++visited;
    PathLookup found = findByProtocolPath(scene, protocolPathOf(o));
    // A failed lookup is turned into a null pointer, so it fails as a mismatch and prints its
    // error.
    EXPECT_EQ(found ? *found : nullptr, &o) << protocolPathOf(o) << ": " << (found ? "" : found.error());
  });
  EXPECT_EQ(visited, std::size(expected));
}

TEST_F(ObjectPathTest, NamesTagsAndChildNumbersMix) {
  // Canvas#0#0 takes child 0 of Canvas, which is Panel, and then child 0 of Panel, which is
  // Button. Numbers and names may alternate, and where two objects share a name or a tag the first
  // one is expected.
  const std::pair<const char*, eng::GameObject*> cases[] = {
      {"Canvas/Panel/Button", button},
      {"Canvas#0#0", button},
      {"Canvas#0/Button", button},
      {"World/Tree", tree1},  // the first of that name
      {"#1", world2},
      {"@Tree", tree1},
      {"#0/Branch#0", leaf},  // inactive objects are reached by name
      {"Canvas/Shop Panel", spaced},
  };
  for (const auto& [path, object] : cases) {
    PathLookup found = findByProtocolPath(scene, path);
    EXPECT_EQ(found ? *found : nullptr, object) << path << ": " << (found ? "" : found.error());
  }
}

TEST_F(ObjectPathTest, ExplainsWhatItCannotFind) {
  // A message about a missing child quotes the path up to the step that failed, so Canvas/Panel#3
  // blames Canvas/Panel. Leaf is reached by path in the test above but not by tag, because its
  // parent is inactive. A number may follow a tag, and it then counts the children of the tagged
  // object.
  const std::pair<const char*, const char*> cases[] = {
      {"", "empty path"},
      {"Nope", "no scene root named 'Nope'"},
      {"Canvas/Nope", "'Canvas' has no child named 'Nope'"},
      {"Canvas/Panel#3", "'Canvas/Panel' has 1 child, no #3"},
      {"Canvas#7", "'Canvas' has 2 children, no #7"},
      {"#9", "the scene has 4 roots, no #9"},
      {"Canvas#x", "path 'Canvas#x': '#' must be followed by a child number, not 'x'"},
      {"Canvas#", "path 'Canvas#': '#' must be followed by a child number, not ''"},
      {"Canvas//Panel", "path 'Canvas//Panel': empty name after '/'"},
      {"Canvas/", "path 'Canvas/': empty name after '/'"},
      {"@", "path '@': empty tag after '@'"},
      {"@Leaf", "no active object tagged 'Leaf'"},
      {"@Tree#0", "'@Tree' has 0 children, no #0"},
  };
  for (const auto& [path, error] : cases) {
    PathLookup found = findByProtocolPath(scene, path);
    ASSERT_FALSE(found) << path;
    EXPECT_EQ(found.error(), error) << path;
  }
}

}  // namespace
}  // namespace protocol
