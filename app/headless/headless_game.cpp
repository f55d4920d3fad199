#include "app/headless/headless_game.h"

#include <thread>

#include "app/session/game_registration.h"
#include "platform/content/engine_types.h"
#include "platform/content/scene_loader.h"
#include "platform/scene/scene.h"
#include "platform/store/save_path.h"
#include "platform/store/sqlite_store.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/ui_system.h"

namespace headless {

namespace {
// Waiting for input longer than this (or a machine this far behind) starts the real-time
// pacing afresh instead of running the missed time at full speed.
constexpr std::chrono::milliseconds kPacingSlack{250};
}  // namespace

void registerAllTypes(eng::TypeRegistry& registry, const RegisterTypes& extra) {
  // As the desktop's session does, so that both shells know the same types.
  eng::registerEngineTypes(registry);
  app::registerGameBehaviours(registry);
  if (extra) extra(registry);
}

HeadlessGame::HeadlessGame(const HeadlessOptions& options) : options_(options) {}

OpenGameResult HeadlessGame::open(const HeadlessOptions& options, const RegisterTypes& extraTypes) {
  OpenGameResult out;
  std::unique_ptr<HeadlessGame> game(new HeadlessGame(options));
  // Standard output carries only the protocol; what the game logs goes to standard error.
  game->log_.addSink(eng::Log::standardError(), eng::LogLevel::Warning);
  registerAllTypes(game->types_, extraTypes);

  eng::SavePathInputs saveInputs = eng::savePathInputsFromEnvironment();
  saveInputs.overridePath = options.save;
  const eng::SavePathResult savePath = eng::resolveSavePath(saveInputs);
  if (!savePath) {
    out.error = "no place for the settings store: " + savePath.error;
    return out;
  }
  eng::SqliteStoreResult store = eng::SqliteStore::open(savePath.path, game->log_);
  if (!store) {
    out.error = "cannot open the settings store " + savePath.path.string() + ": " + store.error;
    return out;
  }
  game->store_ = std::move(store.store);

  const eng::SceneSettings defaults;
  const uint64_t seed = options.seed.value_or(defaults.seed);
  eng::Services services{&game->log_, game->store_.get(), &game->events_.haptics(), &game->os_};
  game->scene_ = std::make_unique<eng::Scene>(game->types_, services, seed);
  eng::Scene& scene = *game->scene_;
  game->events_.setClock(&scene.clock());
  // Before loading, so that every canvas fits the reference screen from its awake on.
  game->ui_ = &scene.system<eng::UiSystem>();
  game->ui_->setWindowSize({kScreenWidth, kScreenHeight});

  const std::string scenePath = resolveGameFile(options.scene).string();
  eng::SceneLoadResult loaded = eng::loadSceneFile(scene, scenePath);
  if (!loaded.ok()) {
    out.error = "cannot load the scene:\n" + loaded.errorText();
    return out;
  }
  // The file's seed is known once it is read; --seed was in place from the start.
  if (!options.seed && loaded.settings.seed != seed) scene.random().reseed(loaded.settings.seed);
  // As the desktop shell applies what the file sets for the whole world.
  app::applySceneSettings(scene, loaded.settings);

  game->loop_ = std::make_unique<eng::FrameLoop>(scene);
  out.game = std::move(game);
  return out;
}

HeadlessGame::~HeadlessGame() {
  if (store_) store_->save();
  // Lines logged while the scene is torn down keep the last game time.
  events_.setClock(nullptr);
  loop_.reset();
  scene_.reset();
  store_.reset();
}

void HeadlessGame::paceFrame() {
  if (!options_.realtime) return;
  const auto now = std::chrono::steady_clock::now();
  const eng::Ticks gameNow = scene_->clock().frameTime();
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
    loop_->runFixedFrames(1, kFramesPerSecond);
    if (options_.realtime)
      std::this_thread::sleep_until(wallStart_ + std::chrono::nanoseconds(scene_->clock().frameTime() - gameStart_));
  }
}

void HeadlessGame::saveNow() { store_->save(); }

}  // namespace headless
