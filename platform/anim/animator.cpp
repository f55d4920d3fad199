/*
 * Plays a controller on an object: flags select a state, a cursor moves through its clip, and the
 * sampled pose is written to the objects its tracks name. restart() and update() both choose
 * through selectState() and switch through enterState(). wake() and sleep() put the animator into
 * the AnimationSystem's list and take it out, and system_ is set just while it is listed.
 * Restarting, changing state and disabling raise playSerial_, which tells the system to stop
 * delivering events it has already gathered.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_library.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/relative_path.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

namespace eng {

Animator::~Animator() {
  // The system keeps a raw pointer to a listed animator, so it must leave the list before its
  // memory goes.
  if (system_) system_->remove(*this);
}

void Animator::describe(TypeBuilder<Animator>& t) {
  t.property("controller", &Animator::controllerName, &Animator::setControllerName);
  t.property("speed", &Animator::speed, &Animator::setSpeed);
}

// --- data ------------------------------------------------------------------------------

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  adopt(std::move(controller));
  // When not running, the controller is just stored; onEnable() restarts with it.
  if (running_) restart();
}

void Animator::adopt(std::shared_ptr<const AnimatorController> controller) {
  // The controller is const and may be shared with other animators, so the fix is made on a
  // private copy.
  if (controller && !isNormalized(*controller)) {
    auto copy = std::make_shared<AnimatorController>(*controller);
    normalizeController(*copy);
    controller = std::move(copy);
  }
  controller_ = std::move(controller);
  // A controller given directly cancels a pending look-up by name, which would otherwise replace
  // it at the next enable.
  nameLookedUp_ = true;
  // Flags already present keep their value: if "run" was set to true before the controller
  // arrived, a starting value of false does not undo it.
  if (controller_)
    for (const AnimatorFlag& f : controller_->flags)
      if (std::none_of(flags_.begin(), flags_.end(), [&](const AnimatorFlag& x) { return x.name == f.name; }))
        flags_.push_back(f);
}

void Animator::setControllerName(const std::string& name) {
  controllerName_ = name;
  nameLookedUp_ = name.empty();
  // If the name is not found, the controller in use plays on without a restart.
  if (running_ && !nameLookedUp_ && lookUpNamedController()) restart();
}

bool Animator::lookUpNamedController() {
  if (nameLookedUp_) return false;
  // Set before the search, so a missing name is logged once and not searched again on each enable
  // until a name is set anew.
  nameLookedUp_ = true;
  const AnimationLibrary* library = scene().findSystem<AnimationLibrary>();
  auto found = library ? library->find(controllerName_) : nullptr;
  if (!found) {
    if (Log* log = scene().services().log)
      log->error("animator on " + object().name() + ": no animator controller named \"" + controllerName_ + "\"");
    return false;
  }
  adopt(std::move(found));
  return true;
}

void Animator::afterClone(const Component& source) {
  const auto* src = dynamic_cast<const Animator*>(&source);
  if (!src) return;
  controller_ = src->controller_;
  // If the source had not looked its name up yet, or the names differ, the clone does its own
  // look-up when enabled.
  nameLookedUp_ = src->nameLookedUp_ && controllerName_ == src->controllerName_;
  flags_ = src->flags_;
}

// --- flags and speed -------------------------------------------------------------------

void Animator::setBool(std::string_view flag, bool value) {
  // An unchanged value returns without waking, so code that sets the same flag each frame does not
  // keep a finished animator in the list.
  auto it = std::find_if(flags_.begin(), flags_.end(), [&](const AnimatorFlag& f) { return f.name == flag; });
  if (it == flags_.end())
    flags_.push_back({std::string(flag), value});
  else if (it->value == value)
    return;
  else
    it->value = value;
  // The state is chosen again at the next update; an animator at rest must get one.
  wake();
}

bool Animator::getBool(std::string_view flag) const {
  for (const AnimatorFlag& f : flags_)
    if (f.name == flag) return f.value;
  return false;
}

// Infinity becomes 0 too. At speed 0 an unfinished clip stays listed and holds its pose, so
// raising the speed later needs no wake().
void Animator::setSpeed(float speed) { speed_ = speed > 0 && std::isfinite(speed) ? speed : 0.0f; }

const AnimatorState* Animator::currentState() const {
  return controller_ && state_ >= 0 ? &controller_->states[size_t(state_)] : nullptr;
}

// --- lifecycle -------------------------------------------------------------------------

// The system is made while the scene loads, rather than by a first flag change mid-frame.
void Animator::awake() { scene().system<AnimationSystem>(); }

// The order matters: wake() refuses while running_ is false, and the look-up must supply the
// controller before restart() picks a state from it.
void Animator::onEnable() {
  running_ = true;
  lookUpNamedController();
  restart();
}

void Animator::onDisable() {
  running_ = false;
  // An event handler may disable its own animator; the new serial drops the remaining events of
  // that pass.
  ++playSerial_;
  sleep();
}

void Animator::restart() {
  ++playSerial_;
  if (!controller_) {
    state_ = -1;
    targets_.clear();
    sleep();
    return;
  }
  enterState(selectState());
  // With no state holding, the animator leaves the list; a flag change wakes it and update()
  // selects again.
  if (state_ < 0) {
    sleep();
    return;
  }
  // The start pose shows at once, even when the object was shown after this frame's update.
  applyPose(controller_->states[size_t(state_)].clip, 0.0f);
  // Events at time 0 are not called here; the cursor is still at its start, so the next update
  // passes them.
  wake();
}

// With only "run" true, and states needing "jump", needing "run" and needing nothing, the result
// is 1. The answer -1 means that no state holds.
int Animator::selectState() const {
  const auto& states = controller_->states;
  for (size_t i = 0; i < states.size(); ++i) {
    bool holds = true;
    for (const AnimatorCondition& c : states[i].conditions)
      if (getBool(c.flag) != c.value) {
        holds = false;
        break;
      }
    if (holds) return int(i);
  }
  return -1;
}

void Animator::enterState(int index) {
  ++playSerial_;
  state_ = index;
  cursor_.restart();
  targets_.clear();
  if (index < 0) return;
  const AnimationClip& clip = controller_->states[size_t(index)].clip;
  // Targets share their index with the tracks. A path that is not found leaves its entry empty,
  // and applyPose() skips it. Paths are resolved on entry, so objects added later are not picked
  // up until a state is entered again.
  targets_.resize(clip.tracks.size());
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const std::string& path = clip.tracks[i].path;
    if (GameObject* o = findRelative(object(), path)) {
      targets_[i] = o->ref();
      continue;
    }
    warnOnce("path:" + path, "animator on " + object().name() + ": clip \"" + clip.name + "\" animates \"" + path +
                                 "\", which does not exist");
  }
}

void Animator::warnOnce(const std::string& key, const std::string& message) {
  // Keys carry a prefix such as "path:" or "events:", so problems of different kinds with the same
  // text do not silence each other.
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  if (Log* log = scene().services().log) log->warn(message);
}

void Animator::wake() {
  if (!system_ && running_ && controller_) scene().system<AnimationSystem>().add(*this);
}

void Animator::sleep() {
  if (system_) system_->remove(*this);
}

// --- playback --------------------------------------------------------------------------

void Animator::applyPose(const AnimationClip& clip, float time) {
  for (size_t i = 0; i < clip.tracks.size() && i < targets_.size(); ++i) {
    GameObject* o = targets_[i].get();
    // The track's object was not found on entry or no longer exists.
    if (!o) continue;
    const TransformTrack& track = clip.tracks[i];
    // Starts from the current placement because all three parts are written together; parts
    // without keys keep their values.
    Vec3 p = o->localPosition();
    Quat q = o->localRotation();
    Vec3 s = o->localScale();
    bool changed = false;
    if (!track.position.empty()) {
      const Vec3 v = sampleKeys(track.position, time);
      changed |= v != p;
      p = v;
    }
    if (!track.rotation.empty()) {
      const Quat v = sampleKeys(track.rotation, time);
      changed |= v != q;
      q = v;
    }
    if (!track.scale.empty()) {
      const Vec3 v = sampleKeys(track.scale, time);
      changed |= v != s;
      s = v;
    }
    // An object at rest keeps its transform version, so nothing downstream redoes work.
    if (changed) o->setLocalPlacement(p, q, s);
  }
}

void Animator::update(float dt, std::vector<const AnimationEvent*>& passed) {
  const int wanted = selectState();
  // Entering just on a change lets a clip run on while its state stays selected. A newly entered
  // clip already advances in this same update.
  if (wanted != state_) enterState(wanted);
  if (state_ < 0) {
    sleep();
    return;
  }
  const AnimationClip& clip = controller_->states[size_t(state_)].clip;
  // At speed 2 a dt of 0.016 moves the clip on by 0.032 s.
  const bool finished = cursor_.advance(clip, double(dt) * double(speed_), passed);
  if (cursor_.eventsCut)
    warnOnce("events:" + clip.name, "animator on " + object().name() + ": clip \"" + clip.name +
                                        "\" passes more than " + std::to_string(ClipCursor::kMaxEventsPerStep) +
                                        " events in one frame; the rest of them are dropped");
  applyPose(clip, float(cursor_.time));
  // Sleeping leaves playSerial_ alone, so the events passed in this last step are still delivered.
  if (finished) sleep();  // until a flag, the controller or enabling asks for more
}

}  // namespace eng
