/*
 * Supplies the UI tests with one shared type registry, two recording components and short builders
 * for canvases, rects, images and buttons. A test makes a Scene from the registry, puts a canvas
 * in it and hangs elements below. Pointer events that reach an element are kept as entries on that
 * element, while button clicks arrive through methods bound by name and are kept as strings.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/services/audio.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_icon.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_types.h"

namespace uitest {

using namespace eng;

// Records the pointer events that reach its object.
class TouchLog : public Component {
 public:
  struct Entry {
    char kind;  // 'd'own, 'g' drag, 'u'p
    // Held by value, so a test can still read it after dispatch has finished. Positions are in
    // canvas reference pixels, not window pixels.
    PointerEvent e;
  };
  std::vector<Entry> entries;
  bool wantsUpdates() const override { return false; }
  void onPointerDown(const PointerEvent& e) override { entries.push_back({'d', e}); }
  void onDrag(const PointerEvent& e) override { entries.push_back({'g', e}); }
  void onPointerUp(const PointerEvent& e) override { entries.push_back({'u', e}); }
  // Joins the kinds in order of arrival: a press, three drags and a release read "dgggu".
  std::string kinds() const {
    std::string s;
    for (auto& x : entries) s += x.kind;
    return s;
  }
};

// What buttons call in these tests.
class ClickTarget : public Component {
 public:
  std::vector<std::string> calls;
  bool wantsUpdates() const override { return false; }
  void Hit() { calls.push_back("Hit"); }
  void HitInt(int32_t n) { calls.push_back("HitInt " + std::to_string(n)); }
  void HitString(std::string s) { calls.push_back("HitString " + s); }
  void HitFloat(float) { calls.push_back("HitFloat"); }
  // An action with a sound of its own.
  void Chime() {
    calls.push_back("Chime");
    // Needs a scene whose services include audio, because the pointer is used directly.
    scene().services().audio->play("chime");
  }
  static void describe(TypeBuilder<ClickTarget>& t) {
    t.method("Hit", &ClickTarget::Hit);
    t.method("HitInt", &ClickTarget::HitInt);
    t.method("HitString", &ClickTarget::HitString);
    t.method("HitFloat", &ClickTarget::HitFloat);
    t.method("Chime", &ClickTarget::Chime);
  }
};

inline const TypeRegistry& registry() {
  // Filled on the first call and shared by every later caller. Code inside the lambda must work on
  // t: calling registry() there would re-enter the static's own initialisation.
  static TypeRegistry r = [] {
    TypeRegistry t;
    registerSceneTypes(t);
    registerUiTypes(t);
    t.add<TouchLog>("TouchLog");
    t.add<ClickTarget>("ClickTarget");
    // The icons images may name here, as a game registers its own.
    UiIconShape disc;
    disc.kind = UiIconShape::Kind::Disc;
    disc.points = {{0.5f, 0.5f}};
    disc.radius = 0.5f;
    UiIconShape bar;
    bar.points = {{0, 0}, {1, 1}};
    uiIcons(t).add("dot", UiIcon{1.0f, {disc}});
    uiIcons(t).add("bar", UiIcon{3.0f, {bar}});
    return t;
  }();
  return r;
}

// By name: a bare string literal would pick TypeRegistry::find(TypeKey).
inline const TypeInfo* typeNamed(std::string_view name) { return registry().find(name); }

struct RectSpec {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  // Added to the span between the anchors: with anchors {0, 0} and {1, 1} on a 1080x1920 canvas,
  // {-40, -40} gives 1040x1880. With equal anchors it is the plain size.
  Vec2 size{100, 100};
};

inline UiRect* addRect(GameObject* o, const RectSpec& s) {
  auto* r = o->addComponent<UiRect>();
  r->setAnchors(s.anchorMin, s.anchorMax);
  r->setPivot(s.pivot);
  r->setSize(s.size);
  r->setAnchoredPosition(s.anchoredPosition);
  return r;
}

// A centred element of `size` whose centre is at `centre`, reference pixels of a
// 1080×1920 canvas.
inline RectSpec at(Vec2 centre, Vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre - Vec2(540, 960), size}; }

inline GameObject* makeCanvas(Scene& scene, std::string name = "Canvas") {
  GameObject* root = scene.createObject(std::move(name));
  root->addComponent<Canvas>();
  return root;
}

inline GameObject* image(Scene& scene, GameObject* parent, std::string name, const RectSpec& layout,
                         Color color = {1, 1, 1, 1}) {
  GameObject* o = scene.createObject(std::move(name), parent);
  addRect(o, layout);
  o->addComponent<UiImage>()->color = color;
  return o;
}

// The method is stored as text, so it has to match a name registered in describe(). A null target
// leaves an empty reference. The button is returned so that the caller can set its argument or
// switch off interactable.
inline UiButton* bind(GameObject* o, GameObject* target, std::string component, std::string method) {
  auto* b = o->addComponent<UiButton>();
  b->target = target ? target->ref() : ObjectRef();
  b->component = std::move(component);
  b->method = std::move(method);
  return b;
}

}  // namespace uitest
