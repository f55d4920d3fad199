#include "app/headless/headless_game.h"

#include <thread>

#include "app/session/game_session.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/ui_system.h"

namespace headless {

namespace {
// Waiting for input longer than this (or a machine this far behind) starts the real-time
// pacing afresh instead of running the missed time at full speed.
constexpr std::chrono::milliseconds kPacingSlack{250};
}  // namespace

HeadlessGame::HeadlessGame(const HeadlessOptions& options) : options_(options) {}

OpenGameResult HeadlessGame::open(const HeadlessOptions& options, const RegisterTypes& extraTypes) {
  OpenGameResult out;
  std::unique_ptr<HeadlessGame> game(new HeadlessGame(options));
  HeadlessGame& g = *game;

  app::SessionOptions session;
  session.scenePath = resolveGameFile(options.scene);
  session.saveMode = app::SaveMode::File;
  session.savePath = options.save;
  session.log = &g.log_;
  // Standard output carries only the protocol; what the game logs goes to standard error.
  session.standardErrorLevel = eng::LogLevel::Warning;
  session.haptics = &g.events_.haptics();
  session.os = &g.os_;
  session.seed = options.seed;
  session.extraTypes = extraTypes;
  // Every canvas fits the reference screen from its awake on.
  session.windowSize = eng::Vec2(kScreenWidth, kScreenHeight);
  auto opened = app::GameSession::open(session);
  if (!opened) {
    out.error = opened.error();
    return out;
  }
  g.session_ = std::move(*opened);
  // Lines logged while loading came before the first frame: at time 0 either way.
  g.events_.setClock(&g.session_->scene().clock());
  g.ui_ = &g.session_->scene().system<eng::UiSystem>();
  out.game = std::move(game);
  return out;
}

HeadlessGame::~HeadlessGame() {
  // Lines logged while the scene is torn down keep the last game time.
  events_.setClock(nullptr);
  session_.reset();  // commits the store
}

eng::Scene& HeadlessGame::scene() { return session_->scene(); }
eng::SettingsStore& HeadlessGame::store() { return session_->store(); }

void HeadlessGame::paceFrame() {
  if (!options_.realtime) return;
  const auto now = std::chrono::steady_clock::now();
  const eng::Ticks gameNow = scene().clock().frameTime();
  const auto due = wallStart_ + std::chrono::nanoseconds(gameNow - gameStart_);
  if (!paced_ || now - due > kPacingSlack) {
    paced_ = true;
    wallStart_ = now;
    gameStart_ = gameNow;
  }
}

void HeadlessGame::runFrames(uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    paceFrame();
    session_->loop().runFixedFrames(1, kFramesPerSecond);
    if (options_.realtime)
      std::this_thread::sleep_until(wallStart_ + std::chrono::nanoseconds(scene().clock().frameTime() - gameStart_));
  }
}

void HeadlessGame::saveNow() { session_->store().save(); }

}  // namespace headless
