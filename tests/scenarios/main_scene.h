#pragma once
// The main scene played in process, on an in-memory save, for tests that reach into its
// objects: in play after the second of loading when consent was given before, on the
// consent screen otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/session/game_session.h"
#include "core/save_keys.h"

namespace scenario {

struct MainScene {
  static constexpr int kFramesPerSecond = 60;
  std::unique_ptr<app::GameSession> session;

  explicit MainScene(bool consentGiven = true) {
    app::SessionOptions o;
    o.scenePath = app::defaultScenePath();
    o.saveMode = app::SaveMode::Memory;
    if (consentGiven) o.storeValues = {{std::string(game::keys::ConsentAccept), int32_t(1)}};
    o.logToStandardError = false;
    auto opened = app::GameSession::open(o);
    EXPECT_TRUE(opened) << opened.error();
    if (opened) session = std::move(*opened);
    if (session) run(1.2);  // the second of loading
  }
  explicit operator bool() const { return session != nullptr; }

  eng::Scene& scene() { return session->scene(); }
  void run(double seconds) { frames(int(std::lround(seconds * kFramesPerSecond))); }
  void frames(int n) { session->loop().runFixedFrames(uint64_t(n), kFramesPerSecond); }
  // The first component of that type on the object at the path, or null.
  template <class T>
  T* component(const char* path) {
    eng::GameObject* o = session ? scene().findByPath(path) : nullptr;
    return o ? o->getComponent<T>() : nullptr;
  }
};

}  // namespace scenario
