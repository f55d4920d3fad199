#pragma once
#include <SDL2/SDL_events.h>

#include <memory>
#include <vector>

#include "app/common_options.h"
#include "app/desktop/desktop_options.h"
#include "app/session/game_session.h"
#include "platform/base/result.h"
#include "platform/store/settings_store.h"

namespace app {

// The exit code of runDesktop when SDL could not open video: run headless instead.
inline constexpr int kNoVideo = -1;

// Opens the window and plays, or takes the screenshot, or runs the benchmark.
int runDesktop(const DesktopOptions& options, const CommonOptions& common);

// SDL's video and events, and the controllers and audio where it can; false (said on
// standard error) without video.
bool startSdl(bool withAudio, bool quiet);

// A window run between its frames: the window, its devices, the session, the renderer.
// runDesktop drives it with a loop of its own; a browser calls turn() once per frame.
class DesktopRun {
 public:
  using OpenResult = eng::Result<std::unique_ptr<DesktopRun>>;
  // SDL must be up (startSdl). `storeValues` start a save in memory (screenshots and
  // benchmarks; with `memorySave`, any run).
  static OpenResult open(const DesktopOptions& options, const CommonOptions& common,
                         const std::vector<eng::StoreEntry>& storeValues = {}, bool memorySave = false);
  ~DesktopRun();
  DesktopRun(const DesktopRun&) = delete;
  DesktopRun& operator=(const DesktopRun&) = delete;

  // The script, then the screenshot, the benchmark or play until the player quits.
  int run(const DesktopOptions& options);
  // One pass of the play loop: the system's events, then a frame unless nothing is seen.
  void turn();
  // One frame of 1/60 s, drawn, the system's events ignored (as a screenshot's frames).
  void fixedTurn();
  bool quitting() const;
  // Acts on a window event at once, by the same path as at a turn.
  void handleNow(const SDL_Event& e);
  // Commits the save at once; a failure is said on standard error.
  SaveResult lastSave();
  GameSession& session();

 private:
  struct Parts;
  DesktopRun();
  std::unique_ptr<Parts> parts_;
};

}  // namespace app
