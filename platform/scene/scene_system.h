#pragma once

namespace eng {

// An engine system that lives with a scene (physics world, UI input, animation, ...).
// The frame loop calls these at fixed points of the frame; see FrameLoop.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Input events of this frame are delivered.
  virtual void input() {}
  // After the behaviours' physics-step hooks of one fixed step; dt in seconds.
  virtual void physicsStep(float /*dt*/) {}
  // After the behaviours' frame hooks; dt in seconds of game time.
  virtual void frameUpdate(float /*dt*/) {}
  // After deferred destroys, before the store commits.
  virtual void endFrame() {}
  // Lower runs first within each phase.
  virtual int order() const { return 0; }
};

}  // namespace eng
