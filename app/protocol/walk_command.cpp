// walk-to PATH [SECONDS [RADIUS]]: steer the worker with the joystick toward an object.
#include "app/protocol/command_table.h"
#include "app/protocol/json_writer.h"
#include "app/protocol/object_path.h"
#include "app/protocol/protocol.h"
#include "platform/physics/collider.h"
#include "platform/physics/world_shape.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace protocol {

namespace {

constexpr double kDefaultSeconds = 30;
constexpr double kDefaultRadius = 3;  // metres, on the ground plane
constexpr double kMaxSeconds = 1'000'000;
constexpr double kMaxRadius = 1'000'000;
constexpr int kReaimFrames = 6;  // the thumb corrects its aim 10 times a second
// No progress: the distance left has not shrunk by kMinProgress metres for kStallSeconds.
constexpr float kMinProgress = 0.05f;
constexpr double kStallSeconds = 1.0;
// A worker stalled this close to one of the target's colliders stands against it, metres.
constexpr float kContactSlack = 0.1f;

// The ground plane: the game walks along (stick x, 0, stick y).
eng::Vec2 ground(eng::Vec3 p) { return {p.x, p.z}; }

eng::WorldShape grown(eng::WorldShape s, float by) {
  if (s.kind == eng::WorldShape::Kind::Box)
    s.halfExtents += eng::Vec3(by);
  else
    s.radius += by;
  return s;
}

std::vector<eng::WorldShape> liveShapesOf(eng::GameObject& o) {
  std::vector<eng::WorldShape> out;
  if (!o.activeInHierarchy()) return out;
  for (eng::Collider* c : o.getComponents<eng::Collider>())
    if (c->isActiveAndEnabled()) out.push_back(c->currentWorldShape());
  return out;
}

// Whether the worker's collider (grown by the slack) touches any live collider of the
// target or of the objects under it.
bool standsAgainst(eng::GameObject& worker, eng::GameObject& target) {
  std::vector<eng::WorldShape> mine = liveShapesOf(worker);
  if (mine.empty()) return false;
  for (auto& s : mine) s = grown(s, kContactSlack);
  bool touching = false;
  eng::Scene::forEachInSubtree(&target, [&](eng::GameObject& o) {
    if (touching || &o == &worker) return;
    for (const auto& theirs : liveShapesOf(o))
      for (const auto& s : mine)
        if (eng::shapesOverlap(s, theirs)) touching = true;
  });
  return touching;
}

std::string walkTo(Protocol& p, const CommandArgs& args) {
  eng::Scene& scene = p.scene();
  PathLookup found = findByProtocolPath(scene, args.text(0));
  if (!found) args.fail(found.error());
  const double seconds = args.has(1) ? args.number(1, "SECONDS", 0, kMaxSeconds) : kDefaultSeconds;
  const float radius = float(args.has(2) ? args.number(2, "RADIUS", 0, kMaxRadius) : kDefaultRadius);
  eng::GameObject* worker = scene.findWithTag("Player");
  if (!worker) args.fail("no worker: no active object tagged 'Player'");

  // Frames may destroy either object: keep handles, not pointers.
  const eng::ObjectRef workerRef = worker->ref();
  const eng::ObjectRef targetRef = (*found)->ref();
  const auto offset = [&] { return ground(targetRef->position()) - ground(workerRef->position()); };
  const auto aim = [&] {
    const eng::Vec2 d = offset();
    const float len = glm::length(d);
    return p.stick().tilt(len > 0 ? d / len : eng::Vec2(0, 0));
  };

  const eng::Ticks deadline = scene.clock().frameTime() + eng::secondsToTicks(seconds);
  float distance = glm::length(offset());
  bool arrived = distance <= radius;
  if (!arrived && scene.clock().frameTime() < deadline) {
    if (std::string error = aim(); !error.empty()) args.fail(error);
    float best = distance;
    eng::Ticks bestAt = scene.clock().frameTime();
    for (int frame = 1; scene.clock().frameTime() < deadline; ++frame) {
      p.runFrames(1);
      if (!workerRef || !targetRef) break;
      distance = glm::length(offset());
      if (distance <= radius) {
        arrived = true;
        break;
      }
      const eng::Ticks now = scene.clock().frameTime();
      if (distance < best - kMinProgress) {
        best = distance;
        bestAt = now;
      } else if (now - bestAt >= eng::secondsToTicks(kStallSeconds)) {
        arrived = standsAgainst(*workerRef, *targetRef);
        break;
      }
      // The joystick was there a moment ago; should it be gone, the walk just ends.
      if (frame % kReaimFrames == 0 && !aim().empty()) break;
    }
    p.stick().release();
  }

  JsonWriter w;
  w.beginObject().field("arrived", arrived).field("t", p.seconds());
  if (workerRef && targetRef)
    w.field("distance", distance);
  else
    w.field("gone", workerRef ? "target" : "worker");
  w.endObject();
  return w.take();
}

constexpr CommandSpec kCommands[] = {
    {"walk-to", "walk-to PATH [SECONDS [RADIUS]]", 1, 3, walkTo, true},
};

}  // namespace

std::span<const CommandSpec> walkCommands() { return kCommands; }

}  // namespace protocol
