/*
 * Loads a sound and then a broken scene text with the same options to pin when the beforeBuild
 * hook fires: once the settings are read, before any object exists, and not at all for a file with
 * errors.
 */
#include <gtest/gtest.h>

#include "content_test_types.h"
#include "platform/content/scene_loader.h"

using namespace eng;

// The shells seed the scene's random numbers from the file before any behaviour wakes.
TEST(BeforeBuild, GetsTheSettingsBeforeAnythingIsBuiltAndOnlyForASoundFile) {
  test::Journal j;
  test::journal() = &j;
  Scene scene(test::registry());
  SceneLoadOptions options;
  int calls = 0;
  options.beforeBuild = [&](const SceneSettings& settings) {
    ++calls;
    EXPECT_EQ(settings.seed, 99u);
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_TRUE(j.empty()) << "nothing woke yet";
  };
  const char* sound = R"({"settings": {"seed": 99}, "objects": [{"name": "A", "components": [{"type": "Probe"}]}]})";
  SceneLoadResult r = loadSceneText(scene, sound, "sound.json", options);
  ASSERT_TRUE(r) << formatErrors(r.error());
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(j.empty());

  const char* broken = R"({"settings": {"seed": 99}, "objects": [{"name": "B", "components": [{"type": "Nope"}]}]})";
  SceneLoadResult bad = loadSceneText(scene, broken, "broken.json", options);
  EXPECT_FALSE(bad);
  // Still 1 from the first load: the unknown type "Nope" is refused before the hook would run.
  EXPECT_EQ(calls, 1);
  test::journal() = nullptr;
}
