/*
 * Pins what the scene check reports: status 0 and a one-line summary on the output stream for a
 * good file, status 1 and the errors on the error stream for a bad one. Checking a text instead of
 * a file hands the errors back as data.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "content_test_types.h"
#include "platform/content/scene_check.h"
#include "platform/content/scene_loader.h"

using namespace eng;

TEST(CheckScene, GoodFilesGiveTheirSummaryAndRunNothing) {
  test::Journal j;
  test::journal() = &j;
  struct Case {
    const char* file;
    const char* summary;
  };
  for (const Case& c : {Case{"every_field.json", "ok: 3 objects, 7 components, 0 templates\n"},
                        Case{"tree_templates.json", "ok: 283 objects, 266 components, 3 templates\n"}}) {
    SCOPED_TRACE(c.file);
    std::ostringstream out, err;
    EXPECT_EQ(checkSceneFile(test::fixture(c.file), test::registry(), out, err), 0);
    EXPECT_EQ(out.str(), c.summary);
    EXPECT_EQ(err.str(), "");
  }
  EXPECT_TRUE(j.empty());  // checking builds, but never wakes anything
  test::journal() = nullptr;
}

TEST(CheckScene, BadFileListsEveryErrorAndFails) {
  std::ostringstream out, err;
  const std::string path = test::fixture("broken.json");
  EXPECT_EQ(checkSceneFile(path, test::registry(), out, err), 1);
  EXPECT_EQ(out.str(), "");
  // Each error gets a line led by the path as it was passed in, and a count closes the list. The
  // three errors sit in different objects, so the check must go on past the first.
  EXPECT_EQ(err.str(), path + ": /objects/0/components/0/fields/Speed: expected a number, got a string\n" + path +
                           ": /objects/1/template: unknown template \"Bush\"\n" + path +
                           ": /objects/2/components/0/fields/method: button binding: Probe has no method \"Pong\"\n" +
                           path + ": 3 errors\n");
}

TEST(CheckScene, CatchesWhatOnlyBuildingFinds) {
  // A UI field that refuses its value only when set: checking builds into a scratch scene.
  SceneLoadResult r = checkSceneText(test::registry(),
                                     R"({"objects": [{"components": [{"type": "UiImage", "fields": {"icon": "hart"}}]}]})",
                                     "icon.json");
  ASSERT_FALSE(r);
  ASSERT_EQ(r.error().size(), 1u);
  // The path reaches down to the field, though the refusal comes from setting it during the build.
  EXPECT_EQ(r.error()[0].path, "/objects/0/components/0/fields/icon");
}
