/*
 * Gives the animation tests a scene that advances one frame at a time and a behaviour that turns
 * event calls into text. Free functions build events, clips, states and controllers; addAnimator()
 * attaches the result, and a Recorder on the same object writes the calls into the fixture's
 * calls_. frame() empties that list, runs one frame and returns it, so a test can compare the
 * calls of a single frame.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "event_oracle.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "platform/scene/frame_loop.h"

namespace eng::test {

// Logs every call an animation event makes on it, as "<who>: <call>".
class Recorder : public Behaviour {
 public:
  // Not owned; while it is null the calls are dropped silently.
  std::vector<std::string>* out = nullptr;
  std::string who = "R";

  void Ping() { record(describeCall("Ping", {})); }
  void Hit(int32_t n) { record(describeCall("Hit", FieldValue(n))); }
  void Note(std::string s) { record(describeCall("Note", FieldValue(std::move(s)))); }
  void Weigh(float x) { record(describeCall("Weigh", FieldValue(x))); }

  // Events name their handler by string, so a method has to be registered here to be reachable
  // from a clip.
  static void describe(TypeBuilder<Recorder>& t) {
    t.method("Ping", &Recorder::Ping);
    t.method("Hit", &Recorder::Hit);
    t.method("Note", &Recorder::Note);
    t.method("Weigh", &Recorder::Weigh);
  }

 private:
  void record(const std::string& call) {
    if (out) out->push_back(who + ": " + call);
  }
};

inline AnimationEvent event(float time, std::string method, FieldValue arg = {}) {
  return AnimationEvent{time, std::move(method), std::move(arg)};
}

inline AnimationClip clip(std::string name, float length, bool loop, std::vector<AnimationEvent> events = {},
                          std::vector<TransformTrack> tracks = {}) {
  AnimationClip c;
  c.name = std::move(name);
  c.length = length;
  c.loop = loop;
  c.events = std::move(events);
  c.tracks = std::move(tracks);
  return c;
}

inline AnimatorState state(std::string name, std::vector<AnimatorCondition> when, AnimationClip c) {
  return AnimatorState{std::move(name), std::move(when), std::move(c)};
}

inline std::shared_ptr<const AnimatorController> controllerOf(std::vector<AnimatorState> states,
                                                              std::vector<AnimatorFlag> flags = {}) {
  AnimatorController c;
  c.states = std::move(states);
  c.flags = std::move(flags);
  // The controller is shared and const, so several animators can hold the same one.
  return std::make_shared<const AnimatorController>(std::move(c));
}

// A scene with the animation types, a recording behaviour and a frame loop.
class AnimSceneTest : public ::testing::Test {
 protected:
  AnimSceneTest() : capture_(log_), scene_(types_, Services{&log_}), loop_(scene_) {
    // Types have to be registered before a test adds components of them.
    registerAnimTypes(types_);
    types_.add<Recorder>("Recorder");
  }

  Recorder* addRecorder(GameObject* o, std::string who = "R") {
    auto* r = o->addComponent<Recorder>();
    r->out = &calls_;
    r->who = std::move(who);
    return r;
  }

  Animator* addAnimator(GameObject* o, std::shared_ptr<const AnimatorController> c) {
    auto* a = o->addComponent<Animator>();
    a->setController(std::move(c));
    return a;
  }

  // Runs one frame of `seconds` and returns the calls it recorded.
  std::vector<std::string> frame(double seconds) {
    // Clearing first keeps calls from earlier frames, or from set-up between frames, out of the
    // result.
    calls_.clear();
    loop_.runFrameSeconds(seconds);
    return calls_;
  }

  AnimationSystem& animation() { return scene_.system<AnimationSystem>(); }

  // Order matters: members are built from top to bottom and destroyed in reverse. The scene refers
  // to types_ and log_, and recorders point into calls_, so these come before scene_, and loop_
  // comes after it.
  TypeRegistry types_;
  Log log_;
  LogCapture capture_;
  std::vector<std::string> calls_;
  Scene scene_;
  FrameLoop loop_;
};

// Expected calls of one recorder named `who` for one frame's oracle list.
inline std::vector<std::string> as(const std::string& who, const std::vector<std::string>& calls) {
  // For example, as("R", {"Hit 2"}) gives "R: Hit 2", the form Recorder writes.
  std::vector<std::string> out;
  for (auto& c : calls) out.push_back(who + ": " + c);
  return out;
}

}  // namespace eng::test
