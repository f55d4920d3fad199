#include "app/headless/headless_game.h"

#include <ostream>
#include <thread>
#include <utility>

#include "app/protocol/screen.h"
#include "app/session/game_session.h"
#include "platform/scene/scene.h"

namespace headless {

namespace {
// Waiting for input longer than this (or a machine this far behind) starts the real-time
// pacing afresh instead of running the missed time at full speed.
constexpr std::chrono::milliseconds kPacingSlack{250};
}  // namespace

HeadlessGame::HeadlessGame(const HeadlessOptions& options) : options_(options) {}

OpenGameResult HeadlessGame::open(const HeadlessOptions& options, std::ostream& logOut, const RegisterTypes& extraTypes) {
  std::unique_ptr<HeadlessGame> game(new HeadlessGame(options));
  HeadlessGame& g = *game;

  app::SessionOptions session;
  session.scenePath = app::resolveGameFile(options.scene);
  // The bot plays a fresh game in memory unless it is given a save to go on from.
  // So does a recording of what the game sounds like.
  const bool inMemory = (options.bot || !options.recordAudio.empty()) && options.save.empty();
  session.saveMode = inMemory ? app::SaveMode::Memory : app::SaveMode::File;
  session.savePath = options.save;
  session.log = &g.log_;
  // Standard output carries only the protocol; what the game logs goes to `logOut`, as
  // the desktop's log goes to standard error.
  session.logToStandardError = false;
  if (!options.quiet)
    g.log_.addSink(
        [&logOut](const eng::LogEntry& e) {
          logOut << '[' << eng::logLevelName(e.level) << "] " << e.message << '\n' << std::flush;
        },
        session.standardErrorLevel);
  session.haptics = &g.events_.haptics();
  session.audio = &g.events_.audio();
  // The game makes its sounds at start-up only for a service that mixes them.
  if (!options.recordAudio.empty()) g.tape_ = std::make_unique<AudioTape>(g.events_.audio());
  session.os = &g.os_;
  session.seed = options.seed;
  session.extraTypes = extraTypes;
  // Videos are ready, end, close and fail only by the `ad` commands; the network starts
  // unready, and serves although it is never started off Android.
  session.ads.manual = true;
  session.ads.servesWithoutStart = true;
  // Every canvas fits the reference screen from its awake on.
  session.windowSize = eng::Vec2(protocol::kScreenWidth, protocol::kScreenHeight);
  auto opened = app::GameSession::open(session);
  if (!opened) return eng::fail(opened.error());
  g.session_ = std::move(*opened);
  // Lines logged while loading came before the first frame: at time 0 either way.
  g.events_.setClock(&g.session_->scene().clock());
  return game;
}

HeadlessGame::~HeadlessGame() {
  // Lines logged while the scene is torn down keep the last game time.
  events_.setClock(nullptr);
  session_.reset();  // commits the store
  tape_.reset();     // the scene no longer plays into it
}

std::unique_ptr<HeadlessGame> HeadlessGame::openForRun(const HeadlessOptions& options, std::ostream& err,
                                                     const RegisterTypes& extraTypes) {
  OpenGameResult opened = open(options, err, extraTypes);
  if (!opened) {
    err << opened.error() << "\n";
    return nullptr;
  }
  return std::move(*opened);
}

protocol::FramePacer HeadlessGame::pacer() {
  if (!options_.realtime && !tape_) return {};
  return [this](const std::function<void()>& runFrame) {
    const eng::Ticks before = session_->scene().clock().frameTime();
    if (options_.realtime)
      paceFrame(runFrame);
    else
      runFrame();
    if (tape_) tape_->advance(eng::ticksToSeconds(session_->scene().clock().frameTime() - before));
  };
}

void HeadlessGame::paceFrame(const std::function<void()>& runFrame) {
  const eng::GameClock& clock = session_->scene().clock();
  const auto now = std::chrono::steady_clock::now();
  const auto due = wallStart_ + std::chrono::nanoseconds(clock.frameTime() - gameStart_);
  if (!paced_ || now - due > kPacingSlack) {
    paced_ = true;
    wallStart_ = now;
    gameStart_ = clock.frameTime();
  }
  runFrame();
  std::this_thread::sleep_until(wallStart_ + std::chrono::nanoseconds(clock.frameTime() - gameStart_));
}

}  // namespace headless
