/*
 * Opens a playable game from a set of options and closes it again without losing its last writes.
 * GameSession::open works in a fixed order: log, types, store, services, scene, scene file, frame
 * loop, each step using what the earlier ones made. A failing step returns an error and drops the
 * half-built session. The scene reaches the store, the adverts and the other services through
 * plain pointers, so the session must outlive every use of them, and the destructor takes things
 * down in the opposite direction. The free functions before it prepare the options: store values,
 * file paths and the advert key.
 */
#include "app/session/game_session.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "app/session/game_registration.h"
#include "platform/base/utc_text.h"
#include "core/damaged_save_notice.h"
#include "core/save_trouble_notice.h"
#include "platform/content/scene_loader.h"
#include "platform/content/scene_settings.h"
#include "platform/store/memory_store.h"
#include "platform/store/save_path.h"
#include "platform/store/sqlite_store.h"
#include "platform/ui/ui_system.h"

namespace app {

// Splits at the first '=', so neither side may be empty: "=5" and "Coins=" are refused. The
// spelling of the value picks the type: "Coins=12" gives the integer 12, "Coins=12.0" and
// "Coins=1e3" give floats.
StoreValueParse parseStoreValue(std::string_view text) {
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0 || eq + 1 == text.size())
    return eng::fail("expected KEY=VALUE: " + std::string(text));
  const std::string key(text.substr(0, eq));
  const std::string value(text.substr(eq + 1));
  const bool isFloat = value.find_first_of(".eE") != std::string::npos;
  char* end = nullptr;
  // The strto functions set errno on a range error but do not clear it on success, so an old value
  // would be taken for a failure here.
  errno = 0;
  if (isFloat) {
    const float f = std::strtof(value.c_str(), &end);
    // The end pointer must reach the end of the text, or "1.5x" would pass as 1.5. A value such as
    // "1e39" is too large for a float and is refused too.
    if (end != value.c_str() + value.size() || errno == ERANGE || !std::isfinite(f))
      return eng::fail("not a number: " + value);
    return eng::StoreEntry{key, f};
  }
  // Parsed in a type wider than the result, so that 3000000000 is read correctly and then refused
  // by the range check instead of being cut to 32 bits.
  const long long i = std::strtoll(value.c_str(), &end, 10);
  if (end != value.c_str() + value.size() || errno == ERANGE || i < INT32_MIN || i > INT32_MAX)
    return eng::fail("not a 32-bit integer: " + value);
  return eng::StoreEntry{key, int32_t(i)};
}

// A variable that is set but empty still wins over the build setting and gives an empty key.
std::string adApplicationKeySetting() {
  if (const char* key = std::getenv("IDLE_GROVE_AD_KEY")) return key;
  return GAME_AD_APPLICATION_KEY;
}

std::filesystem::path defaultScenePath() { return std::filesystem::path(GAME_SOURCE_DIR) / kMainScenePath; }

// An absolute path is returned even when nothing is there. The error_code overloads keep a failed
// lookup from throwing; it counts as not found.
std::filesystem::path resolveGameFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.is_absolute() || std::filesystem::exists(path, ec)) return path;
  const std::filesystem::path fromSource = std::filesystem::path(GAME_SOURCE_DIR) / path;
  if (std::filesystem::exists(fromSource, ec)) return fromSource;
  return path;  // the error then names the file as given
}

std::string backupTimeText(std::time_t madeAt) { return eng::utcText(madeAt, "%Y-%m-%d at %H:%M UTC"); }

// Store values go together with SaveMode::Memory; open() refuses them for a save in a file.
SessionOptions quietMainSceneInMemory() {
  SessionOptions options;
  options.scenePath = defaultScenePath();
  options.saveMode = SaveMode::Memory;
  options.storeValues.push_back({"ConsentAccept", eng::StoreValue(int32_t(1))});
  options.logToStandardError = false;
  return options;
}

GameSession::OpenResult GameSession::open(const SessionOptions& options) {
  // The constructor is private, so make_unique cannot call it. Each early return below destroys
  // this object half built, which is why the destructor has to accept members that are still null.
  std::unique_ptr<GameSession> s(new GameSession());
  if (options.log) s->log_ = options.log;
  if (options.logToStandardError) s->log_->addSink(eng::Log::standardError(), options.standardErrorLevel);

  registerAllTypes(s->types_);
  if (options.extraTypes) options.extraTypes(s->types_);

  std::filesystem::path keptAside;  // a damaged save, moved aside
  std::string restoredFrom;         // when the backup put in its place was made
  if (options.saveMode == SaveMode::Memory) {
    auto memory = std::make_unique<eng::MemoryStore>();
    for (const auto& e : options.storeValues) {
      if (const auto* i = std::get_if<int32_t>(&e.value))
        memory->setInt(e.key, *i);
      else
        memory->setFloat(e.key, std::get<float>(e.value));
    }
    s->store_ = std::move(memory);
  } else if (!options.storeValues.empty()) {
    return eng::fail("store values are for runs without a save file; the player's save is never changed so");
  } else {
    eng::SavePathInputs inputs = eng::savePathInputsFromEnvironment();
    inputs.overridePath = options.savePath;
    auto path = eng::resolveSavePath(inputs);
    if (!path) return eng::fail("save: " + path.error());
    auto opened = eng::SqliteStore::open(*path, *s->log_);
    if (!opened) return eng::fail("save " + path->string() + ": " + opened.error());
    // A damaged save does not stop the game. The details are logged here, and the two strings are
    // kept until the scene is loaded, when the player can be told.
    if ((*opened)->recoveredFromDamage()) {
      keptAside = (*opened)->keptAsidePath();
      const std::string kept = "the save could not be read (" + (*opened)->damageReason() + "); it was kept as " +
                               keptAside.string();
      if (const auto& restored = (*opened)->restoredBackup()) {
        restoredFrom = backupTimeText(restored->madeAt);
        s->log_->warn(kept + " and its backup of " + restoredFrom + " was restored");
      } else {
        s->log_->warn(kept + " and a new game begins");
      }
    }
    s->store_ = std::move(*opened);
  }
  // The desktop's services are created just when the caller brings none, and the session then owns
  // them.
  if (!options.os) s->ownOs_ = eng::systemOs(s->log_);
  const std::string adKey = options.adApplicationKey.value_or(adApplicationKeySetting());
  s->ads_ = std::make_unique<eng::SimulatedAdNetwork>(s->log_, options.ads);
  // A key that is there but malformed is refused at once on every platform, and no advert
  // is served then; no key at all only matters where the network is started.
  if (!adKey.empty())
    if (const std::string refusal = eng::adKeyRefusal(adKey); !refusal.empty()) {
      // A refused key is not an error of open(): the session goes on with the network switched
      // off.
      s->log_->error("ad network: " + refusal + "; adverts stay off");
      s->ads_->switchOff();
    }

  // These are plain pointers, several into the session itself. The session lives on the heap and
  // cannot be copied, so they stay valid when its unique_ptr is handed to the caller.
  eng::Services services;
  services.log = s->log_;
  services.store = s->store_.get();
  services.haptics = options.haptics ? options.haptics : &s->quietHaptics_;
  services.audio = options.audio ? options.audio : &s->quietAudio_;
  services.os = options.os ? options.os : s->ownOs_.get();
  services.ads = s->ads_.get();
  services.adApplicationKey = adKey;
  const eng::SceneSettings defaults;
  // The file's seed is not known yet, so without a given one the scene starts on the default and
  // is reseeded in beforeBuild.
  s->scene_ = std::make_unique<eng::Scene>(s->types_, services, options.seed.value_or(defaults.seed));
  if (options.windowSize) s->scene_->system<eng::UiSystem>().setWindowSize(*options.windowSize);

  std::error_code ec;
  if (!std::filesystem::is_regular_file(options.scenePath, ec))
    return eng::fail("no scene file at " + options.scenePath.string());
  eng::SceneLoadOptions load;
  // Captures by reference, which holds because the session and the options both outlive the load
  // call below.
  load.beforeBuild = [&](const eng::SceneSettings& settings) {
    // Before any behaviour wakes: the file's seed (unless one was given) and its gravity.
    if (!options.seed) s->scene_->random().reseed(settings.seed);
    applySceneSettings(*s->scene_, settings);
  };
  auto loaded = eng::loadSceneFile(*s->scene_, options.scenePath.string(), load);
  if (!loaded) return eng::fail("cannot load the scene:\n" + eng::formatErrors(loaded.error()));
  s->sceneName_ = options.scenePath.filename().string();
  // The player hears of a damaged save in the game too, on the first frame.
  if (!keptAside.empty()) game::noticeDamagedSave(*s->scene_, keptAside.filename().string(), restoredFrom);
  // ...and of a save that stops reaching the disk, whenever that happens.
  game::watchSaveTrouble(*s->scene_);
  // Made last, so a session that has a loop also has a fully loaded scene.
  s->loop_ = std::make_unique<eng::FrameLoop>(*s->scene_);
  return s;
}

// Runs for sessions that failed to open as well. The loop refers to the scene and goes before it;
// the store is saved after both, so what behaviours write on their way out is still committed.
GameSession::~GameSession() {
  // The scene goes first: its behaviours may still write to the store while they go.
  loop_.reset();
  scene_.reset();
  if (store_) store_->save();
}

// save() itself gives no result here; the cause of a failed commit is asked for afterwards, and an
// empty cause means success.
SaveResult GameSession::saveNow() {
  store_->save();
  if (std::string cause = store_->commitError(); !cause.empty()) return eng::fail(std::move(cause));
  return {};
}

// The broadcast comes before the commit so that whatever behaviours store on a pause or resume is
// part of it. The result speaks of the commit alone.
SaveResult GameSession::applicationPause(bool paused) {
  scene_->services().audio->setHeld(eng::AudioHold::Application, paused);
  scene_->broadcastApplicationPause(paused);
  return saveNow();
}

}  // namespace app
