#pragma once
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_registry.h"
#include "platform/services/audio.h"
#include "platform/services/haptics.h"
#include "platform/services/log.h"
#include "platform/services/os_services.h"
#include "platform/services/simulated_ad_network.h"
#include "platform/store/settings_store.h"
#include "platform/scene/frame_loop.h"

namespace app {

// Where the save lives for a run.
enum class SaveMode {
  File,    // the player's save (the user's data folder, or savePath when set)
  Memory,  // nothing is read or written: screenshots, benchmarks, quick headless runs
};

struct SessionOptions {
  std::filesystem::path scenePath;  // the scene file to play
  SaveMode saveMode = SaveMode::File;
  std::filesystem::path savePath;   // overrides the data folder when set
  eng::Haptics* haptics = nullptr;  // the shell's; a quiet one when null
  eng::Audio* audio = nullptr;      // the shell's; a silent one when null
  eng::OsServices* os = nullptr;    // the shell's; the desktop's when null
  // The shell's log, when it listens from the very start (the headless runner's events);
  // the session's own when null. Either way the session adds the standard-error sink.
  eng::Log* log = nullptr;
  eng::LogLevel standardErrorLevel = eng::LogLevel::Info;
  std::optional<uint64_t> seed;     // overrides the scene file's seed
  // Types beyond the engine's and the game's (a test build's stand-ins).
  std::function<void(eng::TypeRegistry&)> extraTypes;
  // The window's framebuffer size, given to the UI before the scene loads so that every
  // canvas fits it from its awake on; none keeps the canvases at their reference size.
  std::optional<eng::Vec2> windowSize;
  // Values the memory store starts with (screenshots and benchmarks of a given game state).
  std::vector<eng::StoreEntry> storeValues;
  bool logToStandardError = true;
  // The simulated ad network: by itself on a timer (desktop) or by hand (headless).
  eng::SimulatedAdSettings ads;
  // The ad network's application key; the build's (adApplicationKeySetting) unless set.
  std::optional<std::string> adApplicationKey;
};

using StoreValueParse = eng::Result<eng::StoreEntry>;
using SaveResult = eng::Result<void>;
// "Key=12" is an integer, "Key=0.5" (with a point or an exponent) a float.
StoreValueParse parseStoreValue(std::string_view text);

// The application key of the ad network as the build and the environment set it:
// IDLE_GROVE_AD_KEY when set, else the build setting GAME_AD_APPLICATION_KEY.
std::string adApplicationKeySetting();

// When a restored backup was made, as the player reads it: "2024-01-02 at 03:04 UTC".
std::string backupTimeText(std::time_t madeAt);

// The scene file played when none is named, as the command line gives it.
inline constexpr const char* kMainScenePath = "assets/scenes/main.json";
// That scene in the source tree.
std::filesystem::path defaultScenePath();
// The main scene on a save in memory with consent given and no log on standard error:
// the start of a benchmark or a whole-game test that plays from the end of loading.
SessionOptions quietMainSceneInMemory();

// A file named on the command line: as given when it exists relative to the working
// folder (or is absolute), else relative to the source folder the game was built from.
std::filesystem::path resolveGameFile(const std::filesystem::path& path);

// One game world with everything it reaches: the type registry, the services, the
// scene and its frame loop. Shared by the desktop shell and the headless runner.
class GameSession {
 public:
  using OpenResult = eng::Result<std::unique_ptr<GameSession>>;
  // Opens the store and loads the scene file; a file that is missing or has errors is
  // an error, with every error of the file in the text.
  static OpenResult open(const SessionOptions& options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  eng::Scene& scene() { return *scene_; }
  eng::FrameLoop& loop() { return *loop_; }
  eng::Log& log() { return *log_; }
  eng::SettingsStore& store() { return *store_; }
  eng::SimulatedAdNetwork& ads() { return *ads_; }
  const eng::TypeRegistry& types() const { return types_; }
  const std::string& sceneName() const { return sceneName_; }

  // Commits the store at once; the error is why the save did not reach the disk (the
  // changes stay in memory, written by the next commit that works).
  SaveResult saveNow();
  // Application pause or resume: hold or release the audio, tell the scene, then commit
  // the store at once.
  SaveResult applicationPause(bool paused);

 private:
  GameSession() = default;

  eng::Log ownLog_;
  eng::Log* log_ = &ownLog_;
  eng::TypeRegistry types_;
  std::unique_ptr<eng::SettingsStore> store_;
  eng::NullHaptics quietHaptics_;
  eng::NullAudio quietAudio_;
  std::unique_ptr<eng::OsServices> ownOs_;
  std::unique_ptr<eng::SimulatedAdNetwork> ads_;  // outlives the scene that listens to it
  std::unique_ptr<eng::Scene> scene_;
  std::unique_ptr<eng::FrameLoop> loop_;
  std::string sceneName_;
};

}  // namespace app
