/*
 * A button holds a target reference, a component type name, a method name and two arguments, and
 * the tests check how these become a call on ClickTarget. bindingError describes what is wrong
 * without clicking, and click either makes the call or logs the problem. The later tests look at
 * the registered UI types themselves: their field lists, the checks made when a field is set from
 * a value, and what a clone carries over.
 */
#include <gtest/gtest.h>

#include "platform/services/log.h"
#include "platform/ui/text_label_3d.h"
#include "ui_fixture.h"

using namespace eng;
using namespace uitest;

namespace {

// The log comes first because both the capture and the scene's services point to it; it is built
// before them and destroyed after them.
struct Bound {
  Log log;
  LogCapture capture{log};
  // The lambda is called on the spot to fill in a Services value, as the scene needs it while it
  // is being constructed.
  Scene scene{registry(), [this] {
                Services s;
                s.log = &log;
                return s;
              }()};
  GameObject* canvas = makeCanvas(scene);
  GameObject* targetObject = scene.createObject("Controller");
  ClickTarget* target = targetObject->addComponent<ClickTarget>();
  GameObject* buttonObject = image(scene, canvas, "Button", {});
  UiButton* button = buttonObject->addComponent<UiButton>();
};

}  // namespace

TEST(ButtonBinding, ArgumentsFollowTheMethodsKind) {
  struct Case {
    const char* method;
    const char* expected;
  };
  // Both arguments stay set for all three methods, and the kind of the method decides which is
  // passed: Hit ignores both, HitInt takes the 3 and HitString the text.
  Bound s;
  s.button->target = s.targetObject->ref();
  s.button->component = "ClickTarget";
  s.button->intArgument = 3;
  s.button->stringArgument = "Upgrade_3";
  for (const Case& c : {Case{"Hit", "Hit"}, Case{"HitInt", "HitInt 3"}, Case{"HitString", "HitString Upgrade_3"}}) {
    // Only the name changes between clicks, so the button has to look the method up again and not
    // keep an earlier result.
    s.button->method = c.method;
    EXPECT_EQ(s.button->bindingError(), "");
    s.button->click();
    // Calling back() on an empty vector is undefined, so the test must stop here if the click
    // reached nothing.
    ASSERT_FALSE(s.target->calls.empty());
    EXPECT_EQ(s.target->calls.back(), c.expected);
  }
  EXPECT_EQ(s.button->clickCount(), 3);
}

TEST(ButtonBinding, BrokenBindingsAreNamedAndClickSafely) {
  struct Case {
    const char* name;
    const char* component;
    const char* method;
    bool withTarget;
    const char* error;  // a fragment; empty: no error
  };
  // A button with nothing filled in is valid and silent, while a half-filled one is an error. In
  // the last row the target holds no TouchLog, yet the message is about the method, so the type's
  // methods are checked before the target's components.
  const std::vector<Case> cases = {
      {"no binding at all", "", "", false, ""},
      {"bound", "ClickTarget", "Hit", true, ""},
      {"method without type", "", "Hit", true, "without a component type"},
      {"type without method", "ClickTarget", "", true, "without a method"},
      {"unknown type", "ClickTargett", "Hit", true, "unknown component type \"ClickTargett\""},
      {"unknown method", "ClickTarget", "Miss", true, "ClickTarget has no method \"Miss\""},
      {"float argument", "ClickTarget", "HitFloat", true, "argument a button cannot pass"},
      {"no target", "ClickTarget", "Hit", false, "no target object"},
      {"target lacks the type", "TouchLog", "Hit", true, "TouchLog has no method"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene and log for each case, so a message from an earlier broken binding cannot
    // satisfy the check below.
    Bound s;
    s.button->component = c.component;
    s.button->method = c.method;
    if (c.withTarget) s.button->target = s.targetObject->ref();
    const std::string err = s.button->bindingError();
    if (*c.error)
      EXPECT_NE(err.find(c.error), std::string::npos) << err;
    else
      EXPECT_EQ(err, "");
    s.button->click();  // never crashes; a broken one logs and calls nothing
    // An empty fragment means no error, so the log must mention the button exactly when the case
    // expects one. The second "Button" in the prefix is the object's name.
    EXPECT_EQ(s.capture.contains("button Button:"), *c.error != 0);
  }
}

TEST(ButtonBinding, TargetMissingItsComponentOrGone) {
  Bound s;
  GameObject* bare = s.scene.createObject("Bare");
  s.button->target = bare->ref();
  s.button->component = "ClickTarget";
  s.button->method = "Hit";
  // The type and the method both exist here; what fails is that this particular object lacks the
  // component.
  EXPECT_NE(s.button->bindingError().find("target Bare has no ClickTarget"), std::string::npos);

  s.button->target = s.targetObject->ref();
  EXPECT_EQ(s.button->bindingError(), "");
  s.scene.destroy(s.targetObject);
  // Destruction is carried out by the flush. Afterwards the button's reference must resolve to
  // nothing, and s.targetObject and s.target must not be used again.
  s.scene.flushDestroys();
  EXPECT_NE(s.button->bindingError().find("no target object"), std::string::npos);
  s.button->click();
  EXPECT_TRUE(s.capture.contains("no target object"));
}

TEST(UiTypes, RegisteredUnderTheirNamesWithTheirFields) {
  const std::vector<std::pair<const char*, std::vector<const char*>>> expected = {
      {"Canvas", {"referenceResolution"}},
      {"UiRect", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "size"}},
      {"UiImage", {"color", "icon", "raycastTarget"}},
      {"UiText", {"text", "fontSize", "color", "alignment", "raycastTarget"}},
      {"UiButton", {"interactable", "target", "component", "method", "intArgument", "stringArgument"}},
      {"TextLabel3D", {"text", "size", "color"}},
  };
  for (auto& [type, fields] : expected) {
    SCOPED_TRACE(type);
    const TypeInfo* info = typeNamed(type);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->create);
    // Equal counts and a successful lookup of each name together mean there are no other fields,
    // so adding a field to one of these types requires a change to this table.
    EXPECT_EQ(info->allFields().size(), fields.size());
    for (const char* f : fields) EXPECT_NE(info->field(f), nullptr) << f;
  }
}

TEST(UiTypes, IconAndAlignmentAreCheckedOnLoadAndSurviveClones) {
  Scene scene(registry());
  GameObject* canvas = makeCanvas(scene);
  GameObject* el = image(scene, canvas, "Coin", {});
  auto* img = el->getComponent<UiImage>();
  auto* text = el->addComponent<UiText>();
  const FieldInfo* icon = typeNamed("UiImage")->field("icon");
  const FieldInfo* align = typeNamed("UiText")->field("alignment");
  std::string err;

  // The order matters: the loop leaves "dot" in the icon, and the checks after the refused values
  // and on the clone rely on it.
  for (const char* good : {"", "bar", "dot"}) {
    EXPECT_TRUE(icon->set(*img, FieldValue(std::string(good)), err)) << good;
    EXPECT_EQ(img->icon, good);
  }
  EXPECT_FALSE(icon->set(*img, FieldValue(std::string("dott")), err));
  EXPECT_NE(err.find("unknown value \"dott\" (one of: \"\", bar, dot)"), std::string::npos) << err;
  EXPECT_EQ(img->icon, "dot");  // a refused value changes nothing
  // A number is refused for a text field and not turned into "3".
  EXPECT_FALSE(icon->set(*img, FieldValue(3), err));

  ASSERT_TRUE(align->set(*text, FieldValue(std::string("bottomRight")), err)) << err;
  EXPECT_EQ(text->alignment, (TextAlignment{HorizontalAlign::Right, VerticalAlign::Bottom}));
  EXPECT_FALSE(align->set(*text, FieldValue(std::string("middle")), err));
  // All nine combinations of three horizontal and three vertical positions must turn into a value
  // and back into the same name. A centred axis is left out of the name, as in "top", unless both
  // are centred.
  for (const char* name : {"topLeft", "top", "topRight", "left", "center", "right", "bottomLeft", "bottom", "bottomRight"}) {
    auto a = parseTextAlignment(name);
    ASSERT_TRUE(a) << name;
    EXPECT_EQ(textAlignmentName(*a), name);
  }

  text->text = "+ 7";
  text->fontSize = 51;
  // The alignment is still bottomRight, since the refused "middle" changed nothing. Size and text
  // were assigned directly, so the clone must copy current values however they were set.
  GameObject* copy = scene.clone(*el, canvas);
  EXPECT_EQ(copy->getComponent<UiImage>()->icon, "dot");
  EXPECT_EQ(copy->getComponent<UiText>()->alignment, text->alignment);
  EXPECT_EQ(copy->getComponent<UiText>()->fontSize, 51.0f);
  EXPECT_EQ(copy->getComponent<UiText>()->text, "+ 7");
}
