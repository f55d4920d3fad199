/*
 * Gives the scene loader broken input and checks both what it reports and what it leaves behind. A
 * table of cases pairs each broken text with the JSON path and part of the message expected, and
 * one loop loads each into a fresh scene that must stay empty. Small builders produce the texts,
 * so a case shows little more than its mistake. The other tests look at whole error lists: the
 * limit on their length, their order, repeated mistakes, the clean-up in a scene that already had
 * content, and a file that cannot be opened.
 */
#include <gtest/gtest.h>

#include "content_test_types.h"
#include "platform/content/scene_loader.h"
#include "platform/scene/scene.h"

using namespace eng;

namespace {

// One broken text and the error it must produce. The path is compared in full and the message by a
// fragment, so the wording around the fragment may change without touching the table.
struct BadCase {
  const char* what;
  std::string text;
  std::string path;      // expected JSON path of one of the errors ("*": any, for very long ones)
  std::string fragment;  // expected in that error's message
};

// Wraps a piece of JSON as the fields of a single component. The object has the id "a" and the
// name "A", so {"ref": "a"} points back at the object itself, and errors in a field lie under
// /objects/0/components/0/fields. The text is pasted in as it stands and has to be valid JSON,
// braces included.
std::string one(const std::string& fields, const std::string& type = "Everything") {
  return R"({"objects": [{"id": "a", "name": "A", "components": [{"type": ")" + type + R"(", "fields": )" + fields +
         "}]}]}";
}

// Each level opens an object and an array, so the JSON nests twice as deep as the objects do. With
// 110 levels there are 222 open brackets, under the JSON limit of 256 but over the limit of 100
// for objects. With 300 levels the JSON limit is passed first. That is how one builder reaches
// both errors.
std::string deepChildren(int levels) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) s += R"({"name": "n", "children": [)";
  // Closes every array and object opened above, so the text is well formed and its depth is the
  // single mistake.
  for (int i = 0; i < levels; ++i) s += "]}";
  return s + "]}";
}

// Each template places the previous one ten times: 10^6 objects from a few lines.
std::string manyObjects() {
  // T0 is left without its closing place in the list: the loop adds the other templates after a
  // comma, and the return line closes the group.
  std::string s = R"({"templates": {"T0": {"name": "leaf"})";
  // Template Ti holds 10^i leaves. T3 comes to 1 + 10 + 100 + 1000 = 1111 objects and fits the
  // test's limit of 5000, while T4 has 10,000 leaves and cannot. The case therefore expects its
  // error inside T4, not at the object that places T6.
  for (int i = 1; i <= 6; ++i) {
    s += ", \"T" + std::to_string(i) + "\": {\"children\": [";
    // The comma goes before each entry but the first, since JSON allows none at the end.
    for (int k = 0; k < 10; ++k) s += std::string(k ? ", " : "") + "{\"template\": \"T" + std::to_string(i - 1) + "\"}";
    s += "]}";
  }
  return s + R"(}, "objects": [{"template": "T6"}]})";
}

// A target for button bindings. It is placed first in the list, which makes the button /objects/1
// in the expected path.
const std::string kButtonTarget = R"({"id": "hub", "name": "Hub", "components": [{"type": "Probe"}]})";
// A controller "Hit" with one event, and an object whose Animator names `controller`.
std::string animated(const std::string& method, const std::string& argument, const std::string& controller = "Hit",
                     const std::string& time = "0.5") {
  // The method and controller names get their quotes here, but the argument and time are pasted
  // raw. A string argument must bring its own quotes, as "\"x\"" does, while "0" stays a number.
  // The Animator is the second component, so its errors lie under components/1. The clip is 1 s
  // long, which makes a time of 2.5 fall past its end.
  return R"({"animations": {"Hit": {"flags": {"Go": false}, "states": [{"name": "Hit", "when": {"Go": true},
               "clip": {"length": 1, "events": [{"time": )" +
         time + R"(, "method": ")" + method + R"(", "argument": )" + argument + R"(}]}}]}},
             "objects": [{"name": "Tree", "components": [{"type": "Probe"},
               {"type": "Animator", "fields": {"controller": ")" +
         controller + R"("}}]}]})";
}

// Builds the table afresh on each call, as some texts come from the builders above. To add a case,
// keep it to one mistake where possible, because an extra error does not fail the test and could
// hide what the case is about.
std::vector<BadCase> cases() {
  // Paths name the place where the mistake is written. An override for the template's own root has
  // an empty key, which shows as two slashes in a row. A circle of templates is reported at the
  // placement that closes it, so A -> B -> A is found in B. A controller that does not fit its
  // object is reported at the Animator's field, with the place in the clip given in the message,
  // because the fit depends on the object as well as on the clip.
  return {
      {"malformed JSON", R"({"objects": [)", "", "malformed JSON"},
      {"key given twice", R"({"objects": [{"name": "A", "name": "B"}]})", "/objects/0", "\"name\" is given twice"},
      {"root not an object", "[]", "", "expected an object"},
      {"no objects", "{}", "", "needs \"objects\""},
      {"unknown root key", R"({"objectz": [], "objects": []})", "/objectz", "unknown key \"objectz\""},
      {"unknown object key", R"({"objects": [{"name": "A", "postion": [1, 2, 3]}]})", "/objects/0/postion",
       "unknown key"},
      {"unknown type", R"({"objects": [{"components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type",
       "unknown component type \"Nope\""},
      {"unknown field", one(R"({"Speedd": 1})"), "/objects/0/components/0/fields/Speedd",
       "Everything has no field \"Speedd\" (did you mean \"Speed\"?)"},
      {"unknown base field, suggested", one(R"({"health": 1})"), "/objects/0/components/0/fields/health",
       "has no field \"health\" (did you mean \"Health\"?)"},
      {"misspelt type, suggested", R"({"objects": [{"components": [{"type": "MeshRender"}]}]})",
       "/objects/0/components/0/type", "unknown component type \"MeshRender\" (did you mean \"MeshRenderer\"?)"},
      {"float given a string", one(R"({"Speed": "fast"})"), "/objects/0/components/0/fields/Speed",
       "expected a number, got a string"},
      {"int given a fraction", one(R"({"Count": 1.5})"), "/objects/0/components/0/fields/Count",
       "expected an integer"},
      {"int out of range", one(R"({"Count": 3000000000})"), "/objects/0/components/0/fields/Count", "out of range"},
      {"bool given a number", one(R"({"Flag": 1})"), "/objects/0/components/0/fields/Flag", "expected true or false"},
      {"vector of the wrong size", one(R"({"Offset": [1, 2]})"), "/objects/0/components/0/fields/Offset",
       "expected an array of 3 numbers, got 2 elements"},
      {"vector element not a number", one(R"({"Offset": [1, "2", 3]})"),
       "/objects/0/components/0/fields/Offset/1", "expected a number"},
      {"bad hex colour", one(R"({"Tint": "#12345"})"), "/objects/0/components/0/fields/Tint", "expected a colour"},
      {"zero quaternion", one(R"({"Exact": {"quaternion": [0, 0, 0, 0]}})"),
       "/objects/0/components/0/fields/Exact/quaternion", "must not be zero"},
      {"rotation of four numbers", R"({"objects": [{"rotation": [0, 0, 0, 1]}]})", "/objects/0/rotation",
       "expected a rotation"},
      {"array element of the wrong kind", one(R"({"Names": ["a", 2]})"), "/objects/0/components/0/fields/Names/1",
       "expected a string"},
      {"reference to nothing", one(R"({"Target": {"ref": "ghost"}})"), "/objects/0/components/0/fields/Target",
       "no object with id \"ghost\""},
      {"reference not an object", one(R"({"Target": "a"})"), "/objects/0/components/0/fields/Target",
       "expected a reference"},
      {"component missing on the target", one(R"({"Buddy": {"ref": "a"}})"), "/objects/0/components/0/fields/Buddy",
       "\"A\" has no Probe"},
      {"component of the wrong type", one(R"({"Buddy": {"ref": "a", "type": "MeshRenderer"}})"),
       "/objects/0/components/0/fields/Buddy/type", "a MeshRenderer is not a Probe"},
      {"subtype of the wrong base", one(R"({"Wall": {"ref": "a", "type": "RigidBody"}})"),
       "/objects/0/components/0/fields/Wall/type", "a RigidBody is not a Collider"},
      {"abstract type", R"({"objects": [{"components": [{"type": "Collider"}]}]})", "/objects/0/components/0/type",
       "cannot be created"},
      {"child path past the end", one(R"({"Target": {"ref": "a", "path": "9"}})"),
       "/objects/0/components/0/fields/Target", "no child 9 under \"A\""},
      {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "/objects/1/id",
       "duplicate id \"a\" (first given at /objects/0/id)"},
      {"unknown template", R"({"objects": [{"template": "Nope"}]})", "/objects/0/template", "unknown template \"Nope\""},
      {"template placing itself",
       R"({"templates": {"A": {"children": [{"template": "B"}]}, "B": {"children": [{"template": "A"}]}},
           "objects": [{"template": "A"}]})",
       "/templates/B/children/0/template", "template \"A\" places itself (A -> B -> A)"},
      {"override path past the end", R"({"templates": {"T": {"children": [{}]}}, "objects": [{"template": "T",
           "overrides": {"5": {"name": "x"}}}]})",
       "/objects/0/overrides/5", "no child 5 under"},
      {"override key not a path", R"({"templates": {"T": {}}, "objects": [{"template": "T", "overrides": {"x1": {}}}]})",
       "/objects/0/overrides/x1", "is not a child path"},
      {"override of a missing component", R"({"templates": {"T": {"name": "T"}}, "objects": [{"template": "T",
           "overrides": {"": {"components": {"Probe": {"fields": {"label": "x"}}}}}}]})",
       "/objects/0/overrides//components/Probe", "\"T\" has no \"Probe\""},
      {"override of an unknown field", R"({"templates": {"T": {"components": [{"type": "Probe"}]}},
           "objects": [{"template": "T", "overrides": {"": {"components": {"Probe": {"fields": {"lable": "x"}}}}}}]})",
       "/objects/0/overrides//components/Probe/fields/lable", "Probe has no field \"lable\""},
      {"active template holder", R"({"objects": [{"templateHolder": true, "active": true}]})", "/objects/0/active",
       "always inactive"},
      {"negative seed", R"({"settings": {"seed": -1}, "objects": []})", "/settings/seed", "whole number"},
      {"nesting too deep", deepChildren(300), "*", "nested deeper than 256 levels"},
      {"objects too deep", deepChildren(110), "*", "objects nested deeper than 100 levels"},
      {"too many objects", manyObjects(), "/templates/T4/children/3", "expands to more than 5000 objects"},
      {"button method missing",
       R"({"objects": [)" + kButtonTarget + R"(, {"name": "Button", "components": [{"type": "UiButton",
           "fields": {"target": {"ref": "hub"}, "component": "Probe", "method": "Pong"}}]}]})",
       "/objects/1/components/0/fields/method", "Probe has no method \"Pong\""},
      {"button target without the component",
       R"({"objects": [{"id": "hub", "name": "Hub"}, {"name": "Button", "components": [{"type": "UiButton",
           "fields": {"target": {"ref": "hub"}, "component": "Probe", "method": "Ping"}}]}]})",
       "/objects/1/components/0/fields/method", "has no Probe"},
      {"value a UI field refuses", one(R"({"icon": "hart"})", "UiImage"), "/objects/0/components/0/fields/icon",
       "unknown value \"hart\""},
      {"event method missing", animated("EndAnim", "0"), "/objects/0/components/1/fields/controller",
       "the event /animations/Hit/states/0/clip/events/0 calls \"EndAnim\", which no component on \"Tree\" has"},
      {"event argument of the wrong kind", animated("Hit", "\"x\""), "/objects/0/components/1/fields/controller",
       "the event /animations/Hit/states/0/clip/events/0 calls Probe.Hit, which takes an int"},
      {"track path leading nowhere",
       R"({"animations": {"Sway": {"states": [{"clip": {"length": 1, "tracks": [{"path": "Top/0",
           "position": [{"time": 0, "value": [0, 0, 0]}]}]}}]}},
           "objects": [{"name": "Tree", "components": [{"type": "Animator", "fields": {"controller": "Sway"}}],
                        "children": [{"name": "Top"}]}]})",
       "/objects/0/components/0/fields/controller",
       "the track path \"Top/0\" of /animations/Sway/states/0/clip/tracks/0 leads to nothing under \"Tree\""},
      {"unknown controller", animated("Ping", "0", "Hitt"), "/objects/0/components/1/fields/controller",
       "no animation controller \"Hitt\""},
      {"clip shorter than a millisecond",
       R"({"animations": {"Buzz": {"states": [{"name": "Buzz", "clip": {"length": 1e-30, "loop": true,
           "events": [{"time": 0, "method": "Ping"}]}}]}}, "objects": []})",
       "/animations/Buzz/states/0/clip/length", "the clip \"Buzz\" is 1e-30 s long"},
      {"event past the clip's end", animated("Ping", "0", "Hit", "2.5"),
       "/animations/Hit/states/0/clip/events/0/time", "past the clip length"},
  };
}

// Looks for one error that has both the path and the fragment. The right path with other words, or
// the right words elsewhere, does not count, while further errors are allowed. The load must have
// failed, since the error list is read without a check.
bool hasError(const SceneLoadResult& r, const BadCase& c) {
  for (auto& e : r.error())
    if ((c.path == "*" || e.path == c.path) && e.message.find(c.fragment) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(BadFiles, EachKindOfMistakeNamesItsPathAndLeavesTheSceneEmpty) {
  // Journal, scene and options are made anew for every case, so nothing left by one can help or
  // spoil the next.
  for (const BadCase& c : cases()) {
    SCOPED_TRACE(c.what);
    test::Journal j;
    test::journal() = &j;
    Scene scene(test::registry());
    SceneLoadOptions options;
    // The case with too many objects relies on this number: it appears in the expected message and
    // decides where the count runs over.
    options.maxObjects = 5000;
    SceneLoadResult r = loadSceneText(scene, c.text, "bad.json", options);
    // This check is fatal because the lines below read the error list, which a successful load
    // does not have. The next one is not, so a wrong message in one case still lets the rest of
    // the table run.
    ASSERT_FALSE(r) << "loaded: " << c.path << ": " << c.fragment;
    EXPECT_TRUE(hasError(r, c)) << "want " << c.path << ": " << c.fragment << "\ngot:\n" << formatErrors(r.error());
    // Every error carries the name passed in with the text, not just the one the case looks for.
    for (auto& e : r.error()) EXPECT_EQ(e.file, "bad.json");
    EXPECT_EQ(scene.objectCount(), 0u);  // and a failed load has no roots to hand out
    // The journal stays empty too: no component logged a call on the way to the failure.
    EXPECT_TRUE(j.empty());
    test::journal() = nullptr;
  }
}

TEST(BadFiles, AFileOfThousandsOfMistakesListsTheFirstThousandAndSaysMoreFollow) {
  // The first entry is written here so that each later one can begin with a comma. A number is not
  // an object entry, so this makes 3000 mistakes, each at its own index.
  std::string text = R"({"objects": [0)";
  for (int i = 1; i < 3000; ++i) text += ", " + std::to_string(i);
  text += "]}";
  // Checking needs the registry but no scene.
  SceneLoadResult r = checkSceneText(test::registry(), text, "many.json");
  ASSERT_FALSE(r);
  // A thousand errors plus one closing line that says there are more.
  ASSERT_EQ(r.error().size(), 1001u);
  // Index 999 is the thousandth error, the last one listed in full.
  EXPECT_EQ(r.error()[999].toString(), "many.json: /objects/999: expected an object entry, got an integer");
  // The closing line belongs to no place in the file, so its text goes straight from the file name
  // to the message.
  EXPECT_EQ(r.error()[1000].toString(), "many.json: more errors follow; the first 1000 are listed");
}

TEST(BadFiles, EveryErrorIsReportedOnceInFileOrder) {
  // Three mistakes, one of them in a template placed three times.
  const char* text = R"({
    "templates": {"Rock": {"name": "Rock", "components": [{"type": "Probe", "fields": {"hits": "many"}}]}},
    "objects": [
      {"name": "A", "components": [{"type": "Wizard"}]},
      {"template": "Rock"}, {"template": "Rock"}, {"template": "Rock"},
      {"name": "B", "components": [{"type": "Everything", "fields": {"Target": {"ref": "ghost"}, "Speed": true}}]}
    ]})";
  Scene scene(test::registry());
  SceneLoadResult r = loadSceneText(scene, text, "many.json");
  ASSERT_FALSE(r);
  std::vector<std::string> got;
  for (auto& e : r.error()) got.push_back(e.toString());
  // The whole list is compared, so an extra, missing or moved error fails. The mistake in Rock
  // appears once, under the template, although three objects place it. In the last object the
  // unresolved reference follows the bad Speed even though Target is written first: errors about
  // references come after those about plain values there.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "many.json: /templates/Rock/components/0/fields/hits: expected an integer, got a string",
                     "many.json: /objects/0/components/0/type: unknown component type \"Wizard\"",
                     "many.json: /objects/4/components/0/fields/Speed: expected a number, got a boolean",
                     "many.json: /objects/4/components/0/fields/Target: no object with id \"ghost\"",
                 }));
  // The sound objects, such as the parts of "A" and "B" without mistakes, are not kept either; a
  // load succeeds as a whole or adds nothing.
  EXPECT_EQ(scene.objectCount(), 0u);

  // A key given twice does not hide the mistakes after it.
  r = loadSceneText(scene, R"({"objects": [{"name": "A", "name": "B", "components": [{"type": "Wizard"}]}]})", "twice.json");
  ASSERT_FALSE(r);
  // The list still holds the errors of the first text and is emptied before it is filled again.
  got.clear();
  for (auto& e : r.error()) got.push_back(e.toString());
  // The repeated key is reported at the object that contains it, because the path of the key
  // itself would fit both places. Reading then goes on to the component.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "twice.json: /objects/0: the key \"name\" is given twice",
                     "twice.json: /objects/0/components/0/type: unknown component type \"Wizard\"",
                 }));
}

TEST(BadFiles, AFieldRefusedWhileBuildingTakesEverythingOutAgain) {
  test::Journal j;
  test::journal() = &j;
  Scene scene(test::registry());
  // With an object already present, the test can tell removing what this load added from emptying
  // the scene.
  GameObject* before = scene.createObject("AlreadyThere");
  const char* text = R"({"objects": [
    {"name": "P", "components": [{"type": "Probe", "fields": {"label": "p"}}]},
    {"name": "Icon", "components": [{"type": "UiImage", "fields": {"icon": "hart"}}]}]})";
  // The JSON is well formed and "hart" is a string, as the icon field wants, so the refusal
  // concerns the value and not its kind. "P" stands before the bad object and has to go as well.
  SceneLoadResult r = loadSceneText(scene, text, "late.json");
  ASSERT_FALSE(r);
  ASSERT_EQ(r.error().size(), 1u);
  // Back to one object, not zero, and the next line checks that it is the same one by its address.
  EXPECT_EQ(scene.objectCount(), 1u);
  EXPECT_EQ(scene.roots().front(), before);
  // The Probe on "P" has logged nothing, so behaviours see no sign of the failed load.
  EXPECT_TRUE(j.empty());
  test::journal() = nullptr;
}

TEST(BadFiles, UnreadableFileIsAnError) {
  Scene scene(test::registry());
  // The fixture name has no file behind it, so the load fails before there is any JSON to read.
  SceneLoadResult r = loadSceneFile(scene, test::fixture("does_not_exist.json"));
  ASSERT_FALSE(r);
  ASSERT_EQ(r.error().size(), 1u);
  // There is no place in a document to point to, hence the empty path.
  EXPECT_EQ(r.error()[0].path, "");
  EXPECT_NE(r.error()[0].message.find("cannot open"), std::string::npos);
}
