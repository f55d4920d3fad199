/*
 * Puts together a small world in code, from the ground to the on-screen joystick, without reading
 * a scene file. Small helpers do the repeated work: one makes a coloured mesh object, one stacks a
 * tree out of such meshes, one pins a rectangle to a point of its parent, and one builds a counter
 * panel from three such rectangles. buildDemoScene calls them between beginLoading and
 * finishLoading, and makes parents before children, since a child is created under a pointer to
 * its parent. Nothing is kept here between calls; all of it goes into the scene passed in.
 */
#include "app/session/demo_scene.h"

#include "platform/anim/particle_effect.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_label_3d.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace app {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Scene;
using eng::Vec2;
using eng::Vec3;

// Position, rotation and scale are relative to the parent, or to the world when the parent is
// null. The object is returned so that a caller can hang children on it, as the crate does with
// its sparks.
GameObject* mesh(Scene& scene, GameObject* parent, const char* name, const char* kind, Vec3 position, Vec3 scale,
                 Color color, Vec3 eulerDegrees = Vec3(0), bool castShadow = true) {
  GameObject* o = scene.createObject(name, parent);
  o->setLocalPlacement(position, eng::quatFromEulerDegrees(eulerDegrees), scale);
  auto* r = o->addComponent<eng::MeshRenderer>();
  r->mesh = kind;
  r->color = color;
  r->castShadow = castShadow;
  return o;
}

// The tree's root keeps scale 1 and the height goes into the size and place of each part, so trunk
// and leaves keep their own proportions. The turn, in degrees about the vertical axis, lets trees
// of one shape look different.
void tree(Scene& scene, GameObject* parent, Vec3 at, float height, float turn) {
  GameObject* t = scene.createObject("Tree", parent);
  t->setTag("Tree");
  t->setLocalPlacement(at, eng::quatFromEulerDegrees(Vec3(0, turn, 0)), Vec3(1));
  const Color trunk{0.55f, 0.36f, 0.22f, 1};
  const Color leaves[] = {{0.22f, 0.62f, 0.26f, 1}, {0.30f, 0.70f, 0.28f, 1}, {0.40f, 0.78f, 0.32f, 1}};
  mesh(scene, t, "Trunk", "box", Vec3(0, height * 0.2f, 0), Vec3(0.35f, height * 0.4f, 0.35f), trunk);
  for (int i = 0; i < 3; ++i) {
    // Each cone is narrower and higher than the one before. For height 3 the widths are 1.9, 1.45
    // and 1.0 at y = 1.5, 2.16 and 2.82; the step of 0.66 is smaller than the cones' height scale
    // of 1.08, so the layers overlap and leave no gap.
    const float w = (1.9f - 0.45f * float(i)) * height / 3.0f;
    mesh(scene, t, "Leaves", "cone", Vec3(0, height * (0.5f + 0.22f * float(i)), 0), Vec3(w, height * 0.36f, w),
         leaves[i]);
  }
}

// Both anchors are the same point, so the rectangle hangs from one spot of its parent and takes
// its size from the size argument alone.
GameObject* uiRect(Scene& scene, GameObject* parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position,
                   Vec2 size) {
  GameObject* o = scene.createObject(name, parent);
  auto* r = o->addComponent<eng::UiRect>();
  r->setAnchors(anchor, anchor);
  r->setPivot(pivot);
  r->setSize(size);
  r->setAnchoredPosition(position);
  return o;
}

// Anchor and pivot are both the top left corner, so y is negative to go down from the canvas's top
// edge. Inside the 300 wide panel the icon takes x from 10 to 94 and the text from 108 to 288; a
// longer amount or a larger font has to fit those 180 units.
void counter(Scene& scene, GameObject* canvas, const char* name, const char* icon, const char* amount, float y) {
  GameObject* panel = uiRect(scene, canvas, name, Vec2(0, 1), Vec2(0, 1), Vec2(28, y), Vec2(300, 92));
  panel->addComponent<eng::UiImage>()->color = Color{0.10f, 0.16f, 0.24f, 0.55f};
  GameObject* i = uiRect(scene, panel, "Icon", Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(10, 0), Vec2(84, 72));
  i->addComponent<eng::UiImage>()->icon = icon;
  GameObject* t = uiRect(scene, panel, "Text", Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(108, 0), Vec2(180, 80));
  auto* text = t->addComponent<eng::UiText>();
  text->text = amount;
  text->fontSize = 52;
  text->alignment = {eng::HorizontalAlign::Left, eng::VerticalAlign::Middle};
}

}  // namespace

void buildDemoScene(Scene& scene) {
  // Keep new objects between this call and finishLoading at the end, so that the scene is complete
  // when loading is declared over.
  scene.beginLoading();
  mesh(scene, nullptr, "Ground", "plane", Vec3(0, 0, 8), Vec3(80, 1, 80), Color{0.47f, 0.76f, 0.33f, 1}, Vec3(0),
       false);
  // Raised by half its 0.02 thickness, so that its top does not lie in the same plane as the
  // ground at y = 0, where the two would flicker.
  mesh(scene, nullptr, "Path", "box", Vec3(0, 0.01f, 6), Vec3(3.2f, 0.02f, 22), Color{0.86f, 0.76f, 0.55f, 1},
       Vec3(0), false);

  GameObject* trees = scene.createObject("Trees");
  // Up to z = 17, where the path ends, trees stand at least 4 from its centre line; the path
  // reaches 1.6 to each side.
  const Vec3 spots[] = {{-5, 0, 4},   {-7.5f, 0, 9}, {-4, 0, 13}, {5.5f, 0, 5},  {7, 0, 11},
                        {4, 0, 16},   {-8, 0, 17},   {-13, 0, 24}, {12, 0, 22}, {-2, 0, 28},
                        {9, 0, 31},   {-10, 0, 34}};
  // Heights repeat in threes, 2.6, 2.95 and 3.3, while the turn grows by 20 degrees a tree, up to
  // 220 for the last of the twelve.
  for (size_t k = 0; k < std::size(spots); ++k)
    tree(scene, trees, spots[k], 2.6f + 0.35f * float(k % 3), 20.0f * float(k));
  const Color stone{0.62f, 0.64f, 0.68f, 1};
  mesh(scene, nullptr, "Stone", "sphere", Vec3(3.2f, 0.35f, 1.5f), Vec3(1.4f, 0.9f, 1.2f), stone, Vec3(0, 30, 0));
  mesh(scene, nullptr, "Stone", "sphere", Vec3(-3.0f, 0.3f, -1.0f), Vec3(1.0f, 0.7f, 0.9f), stone);
  GameObject* crate = mesh(scene, nullptr, "Crate", "box", Vec3(2.2f, 0.45f, 8.5f), Vec3(0.9f),
                           Color{0.93f, 0.66f, 0.30f, 1}, Vec3(0, 25, 0));
  // A burst of gold sparks over the crate when the world starts: shows the particles.
  GameObject* sparks = scene.createObject("Sparks", crate);
  // This offset is in the crate's own space, which is scaled by 0.9 and turned by 25 degrees.
  sparks->setLocalPosition(Vec3(0, 0.8f, 0));
  auto* burst = sparks->addComponent<eng::ParticleEffect>();
  burst->count = 40;
  burst->lifetime = 1.5f;
  burst->speed = 5.0f;
  burst->size = 0.3f;
  burst->color = Color{1.0f, 0.85f, 0.25f, 1};
  burst->spreadDegrees = 45;
  burst->playOnEnable = true;

  GameObject* player = scene.createObject("Player");
  player->setTag("Player");
  player->setLocalPosition(Vec3(0, 0, 2));
  mesh(scene, player, "Body", "capsule", Vec3(0, 0.9f, 0), Vec3(0.7f, 0.45f, 0.7f), Color{0.20f, 0.50f, 0.95f, 1});
  mesh(scene, player, "Head", "sphere", Vec3(0, 1.75f, 0), Vec3(0.55f), Color{0.99f, 0.80f, 0.62f, 1});
  mesh(scene, player, "Cap", "cylinder", Vec3(0, 2.0f, 0.05f), Vec3(0.6f, 0.14f, 0.6f), Color{0.98f, 0.80f, 0.12f, 1});
  GameObject* label = scene.createObject("Score", player);
  label->setLocalPosition(Vec3(0, 2.7f, 0));
  auto* score = label->addComponent<eng::TextLabel3D>();
  score->text = "<color=#7CFF6BFF>+7</color>";
  score->size = 0.6f;

  GameObject* rig = scene.createObject("CameraRig");
  rig->setTag("CameraTransform");
  // The rig copies the player's position once, so the player must be placed before this line; it
  // is not a child of the player and does not follow by itself.
  rig->setLocalPosition(player->position());
  GameObject* cam = scene.createObject("Camera", rig);
  // Low enough to see the horizon: the sky over the field's far edge.
  cam->setLocalPosition(Vec3(0, 9, -12));
  // With the rig at (0, 0, 2) the camera stands at (0, 9, -10) and looks at (0, 0, 7), ahead of
  // the player. It has to be placed first, because the direction depends on where it stands.
  cam->lookAt(rig->position() + Vec3(0, 0, 5.0f));
  cam->addComponent<eng::Camera>();

  GameObject* canvasObject = scene.createObject("Canvas");
  canvasObject->addComponent<eng::Canvas>()->setReferenceResolution(Vec2(1080, 1920));
  // The panels step down by 110 and are 92 high, which leaves a gap of 18 between them. The
  // amounts are fixed text.
  counter(scene, canvasObject, "MoneyPanel", "money", "1.2K", -40);
  counter(scene, canvasObject, "BitcoinPanel", "bitcoin", "37", -150);
  counter(scene, canvasObject, "OrePanel", "diamond", "250", -260);
  counter(scene, canvasObject, "EfirPanel", "ether", "3.4M", -370);
  // Anchored to the middle of the bottom edge but pivoted at its own centre, so it covers y from
  // 150 to 450 above that edge.
  GameObject* stick = uiRect(scene, canvasObject, "JoyStick_BG", Vec2(0.5f, 0), Vec2(0.5f, 0.5f), Vec2(0, 300),
                             Vec2(300, 300));
  stick->addComponent<eng::UiImage>()->icon = "joystick_bg";
  GameObject* knob = uiRect(scene, stick, "JoyStick_L", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(130, 130));
  knob->addComponent<eng::UiImage>()->icon = "joystick_knob";
  scene.finishLoading();
}

}  // namespace app
