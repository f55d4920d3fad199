/*
 * Loads scenes from JSON text and then runs them, to show that loaded data really drives the
 * objects. Animation controllers go from the file into the scene's AnimationLibrary, an Animator
 * picks one up by name, and its clip moves a child and calls methods on a Probe beside it. The
 * button test follows the same idea for a binding that names an object, a component and a method.
 * Calls are observed through a global journal pointer, which each test using it sets before
 * loading and clears at the end.
 */
#include <gtest/gtest.h>

#include "content_test_types.h"
#include "platform/anim/animation_library.h"
#include "platform/anim/animator.h"
#include "platform/content/scene_loader.h"
#include "platform/scene/scene.h"
#include "platform/scene/frame_loop.h"
#include "platform/ui/ui_button.h"

using namespace eng;
using test::Probe;

namespace {
// The track path "0" means the first child of the object with the Animator, here "Top". The state
// applies while SpawnBool is true, and the flag starts out false.
const char* kAnimatedScene = R"({
  "animations": {
    "Swing": {
      "flags": {"SpawnBool": false},
      "states": [
        {"name": "Hit", "when": {"SpawnBool": true}, "clip": {
          "length": 0.5,
          "tracks": [{"path": "0", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 2, 0]}],
                      "rotation": [{"time": 0, "value": [0, 0, 0]}], "scale": [{"time": 0.5, "value": 2}]}],
          "events": [{"time": 0.25, "method": "Hit", "argument": 3}, {"time": 0.5, "method": "Ping"}]
        }}
      ]
    }
  },
  "objects": [
    {"name": "Tree", "components": [{"type": "Probe", "fields": {"label": "tree"}},
                                    {"type": "Animator", "fields": {"controller": "Swing", "speed": 1}}],
     "children": [{"name": "Top"}]}
  ]
})";
}  // namespace

TEST(LoadAnimation, ControllersGoToTheLibraryAndTheirEventsCallTheBehaviours) {
  test::Journal j;
  // The global pointer refers to a local journal, so it is cleared before the test returns.
  test::journal() = &j;
  Scene scene(test::registry());
  SceneLoadResult r = loadSceneText(scene, kAnimatedScene, "anim.json");
  ASSERT_TRUE(r) << formatErrors(r.error());
  auto* library = scene.findSystem<AnimationLibrary>();
  ASSERT_NE(library, nullptr);
  auto controller = library->find("Swing");
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->states.size(), 1u);
  EXPECT_EQ(controller->states[0].clip.events.size(), 2u);

  GameObject* tree = scene.find("Tree");
  auto* animator = tree->getComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  // The animator holds the very controller stored in the library, not an equal copy.
  EXPECT_EQ(animator->controller(), controller);
  auto* probe = tree->getComponent<Probe>();

  FrameLoop loop(scene);
  loop.runForSeconds(0.1);
  EXPECT_EQ(probe->hits, 0);  // no state holds while the flag is down
  animator->setBool("SpawnBool", true);
  // One second outlasts the clip of 0.5 s, so both events have fired and the child rests at the
  // last keys.
  loop.runForSeconds(1.0);
  EXPECT_EQ(probe->hits, 3);
  // Ping sits at the clip's very end and must still come, after Hit.
  EXPECT_EQ(j.back(), "tree:Ping");
  EXPECT_NEAR(tree->child(0)->localPosition().y, 2.0f, 1e-4f);
  // The key's single number 2 scales the child; with one key there is nothing to blend from.
  EXPECT_NEAR(tree->child(0)->localScale().x, 2.0f, 1e-4f);
  test::journal() = nullptr;
}

TEST(LoadAnimation, ControllersOfAnEarlierFileCountAsKnown) {
  Scene scene(test::registry());
  // This load is here for its side effect of putting "Swing" into the scene's library.
  ASSERT_TRUE(loadSceneText(scene, kAnimatedScene, "anim.json"));
  const char* later = R"({"objects": [{"name": "Other", "components": [
      {"type": "Probe"}, {"type": "Animator", "fields": {"controller": "Swing"}}]}]})";
  // The second text has no animations of its own, so the name can resolve only through what the
  // first load left in this same scene.
  SceneLoadResult r = loadSceneText(scene, later, "later.json");
  EXPECT_TRUE(r) << formatErrors(r.error());
  // Checking a file alone has no earlier files to lean on.
  EXPECT_FALSE(checkSceneText(test::registry(), later, "later.json"));
}

TEST(LoadUi, ButtonBindingLoadsAndClicksTheMethod) {
  test::Journal j;
  test::journal() = &j;
  Scene scene(test::registry());
  const char* text = R"({"objects": [
    {"id": "gc", "name": "GameController", "components": [{"type": "Probe", "fields": {"label": "gc"}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Accept", "components": [
        {"type": "UiRect", "fields": {"size": [200, 80], "anchoredPosition": [0, -315]}},
        {"type": "UiImage", "fields": {"color": "#ffffff"}},
        {"type": "UiButton", "fields": {"target": {"ref": "gc"}, "component": "Probe", "method": "Ping"}}]}]}]})";
  SceneLoadResult r = loadSceneText(scene, text, "ui.json");
  ASSERT_TRUE(r) << formatErrors(r.error());
  // The button is found by object names, while its target is given by the id "gc", which differs
  // from that object's name.
  auto* button = scene.findByPath("Canvas/Accept")->getComponent<UiButton>();
  ASSERT_NE(button, nullptr);
  // An empty text means that target, component and method were all resolved.
  EXPECT_EQ(button->bindingError(), "");
  // The click calls the method directly; no frame has to run before the journal shows it.
  button->click();
  EXPECT_EQ(j.back(), "gc:Ping");
  test::journal() = nullptr;
}
