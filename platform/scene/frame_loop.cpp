#include "platform/scene/frame_loop.h"

#include <vector>

#include "platform/base/assert.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace eng {

FrameLoop::FrameLoop(Scene& scene, FrameLoopSettings settings) : scene_(scene), settings_(settings) {
  ENG_ASSERT(settings.physicsStep > 0, "a frame loop needs a physics step longer than zero");
  ENG_ASSERT(settings.maxStepsPerFrame > 0, "a frame loop needs at least one physics step per frame");
}

void FrameLoop::runFrame(Ticks dt) {
  if (dt < 0) dt = 0;
  GameClock& clock = scene_.clock();
  clock.beginFrame(dt);
  // Game code may make a scene's first system of a kind while the systems run (a clone
  // wakes a component); each phase walks the list as it stood when the phase began.
  std::vector<SceneSystem*>& systems = systems_;
  systems = scene_.systemsInOrder();

  for (auto* s : systems) s->input();
  scene_.runPendingStarts();

  accumulator_ += dt;
  int steps = 0;
  const float stepSeconds = physicsStepSeconds();
  while (accumulator_ >= settings_.physicsStep) {
    if (steps == settings_.maxStepsPerFrame) {
      dropped_ += uint64_t(accumulator_ / settings_.physicsStep);
      accumulator_ %= settings_.physicsStep;
      break;
    }
    accumulator_ -= settings_.physicsStep;
    ++steps;
    clock.countPhysicsStep();
    scene_.runPhysicsStepHooks();
    systems = scene_.systemsInOrder();
    for (auto* s : systems) s->physicsStep(stepSeconds);
    scene_.resumePhysicsRoutines();
  }

  scene_.runFrameHooks();
  const float frameSeconds = clock.deltaSeconds();
  systems = scene_.systemsInOrder();
  for (auto* s : systems) s->frameUpdate(frameSeconds);
  scene_.resumeRoutines();
  scene_.flushDestroys();
  systems = scene_.systemsInOrder();
  for (auto* s : systems) s->endFrame();
  if (SettingsStore* store = scene_.services().store) store->commitFrame();
}

void FrameLoop::runFixedFrames(uint64_t count, int fps) {
  if (fps <= 0) return;
  auto frameEnd = [&](uint64_t k) {
    return fixedStart_ + Ticks((__int128(k) * kTicksPerSecond + fps / 2) / fps);
  };
  // Re-anchor when the rate changed or other frames ran in between.
  if (fps != fixedFps_ || scene_.clock().frameTime() != frameEnd(fixedFrames_)) {
    fixedFps_ = fps;
    fixedFrames_ = 0;
    fixedStart_ = scene_.clock().frameTime();
  }
  for (uint64_t i = 0; i < count; ++i) {
    // Frame k ends at exactly k/fps seconds after the anchor: no drift over long runs.
    const Ticks dt = frameEnd(fixedFrames_ + 1) - scene_.clock().frameTime();
    ++fixedFrames_;
    runFrame(dt);
  }
}

void FrameLoop::runForSeconds(double seconds, int fps) {
  const Ticks until = scene_.clock().frameTime() + secondsToTicks(seconds);
  while (scene_.clock().frameTime() < until) runFixedFrames(1, fps);
}

}  // namespace eng
