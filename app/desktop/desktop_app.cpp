#include "app/desktop/desktop_app.h"

#include <CLI/CLI.hpp>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "app/desktop/ad_video_overlay.h"
#include "app/desktop/cover_watcher.h"
#include "app/desktop/gl_window.h"
#include "app/desktop/pause_tracker.h"
#include "app/desktop/pointer_input.h"
#include "app/desktop/sdl_audio.h"
#include "app/desktop/sdl_haptics.h"
#include "app/desktop/settings_key.h"
#include "app/protocol/script_player.h"
#include "app/session/game_session.h"
#include "platform/ui/ui_system.h"
#include "render/game_renderer.h"
#include "render/gl_errors.h"
#include "render/gl_api.h"
#include "render/screenshot.h"

namespace app {

namespace {

using eng::render::GlFlavor;

// A real frame longer than this counts as this long: after a stall the game steps on
// instead of jumping (the frame loop would drop the extra physics steps anyway).
constexpr double kMaxFrameSeconds = 0.1;
// How long the loop sleeps at a time while nothing is shown.
constexpr int kSleepMilliseconds = 500;
constexpr int kFixedFps = 60;

double nowSeconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Touches go to the game's UI, except while an advert's video covers the window: then
// only its close button hears them.
class UiPointerSink : public PointerSink {
 public:
  UiPointerSink(eng::UiSystem& ui, AdVideoOverlay& overlay) : ui_(ui), overlay_(overlay) {}
  void pointerDown(int id, eng::Vec2 p) override {
    if (overlay_.showing())
      overlay_.pointerDown(p, ui_.windowSize().value_or(p));
    else
      ui_.pointerDown(id, p);
  }
  void pointerMove(int id, eng::Vec2 p) override {
    if (!overlay_.showing()) ui_.pointerMove(id, p);
  }
  void pointerUp(int id, eng::Vec2 p) override {
    if (!overlay_.showing()) ui_.pointerUp(id, p);
  }

 private:
  eng::UiSystem& ui_;
  AdVideoOverlay& overlay_;
};

// The running desktop game: one window, one session, one renderer.
class Desktop {
 public:
  Desktop(GlWindow& window, GameSession& session, eng::render::GameRenderer& renderer, SdlHaptics& haptics)
      : window_(window),
        session_(session),
        renderer_(renderer),
        haptics_(haptics),
        ui_(session.scene().system<eng::UiSystem>()),
        overlay_(session.ads()),
        sink_(ui_, overlay_),
        cover_(window.sdl()),
        last_(nowSeconds()) {
    syncSize();
  }

  // Scripted input (the headless runner's protocol) played before the frames; false
  // (with the reason printed) when the file cannot be used.
  bool openScript(const std::filesystem::path& file);
  int play(std::optional<double> stopAfterSeconds = std::nullopt);
  // One pass of the play loop: the system's events, then a frame unless nothing is seen.
  // play() runs it in a loop of its own; a browser runs it once per frame it shows.
  void turn();
  bool quitting() const { return quit_; }
  // One frame of 1/60 s, the system's events ignored: the same picture every time.
  void fixedTurn() {
    pumpQuietly();
    fixedFrame();
  }
  // An event acted on at once rather than at the next turn (a browser hides the page
  // between two turns and runs no more of them until it shows it again).
  void handleNow(const SDL_Event& e) { handle(e, true); }
  // With vsync asked for, frames come no faster than the display shows them, even where
  // the swap does not wait (a software rasteriser, a virtual display).
  void paceToDisplay();
  int screenshot(const DesktopOptions& options);
  int bench(const DesktopOptions& options);

 private:
  void syncSize();
  void handle(const SDL_Event& e, bool live);
  void setPause(PauseReason reason, bool on);
  void frame(double dtSeconds);
  void fixedFrame() {
    session_.loop().runFixedFrames(1, kFixedFps);
    draw(1.0f / float(kFixedFps));
  }
  void draw(float dt) {
    const eng::Vec2 fb = window_.framebufferSize();
    renderer_.drawFrame(session_.scene(), fb, dt, overlay_.items(fb));
  }
  void pumpQuietly();
  void runScriptStep();
  void coverWindow(bool on);
  // Puts the window out of sight with `away`, waits for the system's notice, prints the
  // process's CPU use while the loop runs for `seconds`, then brings it back with `back`.
  bool measureAsleep(const char* what, double seconds, void (*away)(Desktop&), void (*back)(Desktop&));

  GlWindow& window_;
  GameSession& session_;
  eng::render::GameRenderer& renderer_;
  SdlHaptics& haptics_;
  eng::UiSystem& ui_;
  AdVideoOverlay overlay_;
  UiPointerSink sink_;
  CoverWatcher cover_;
  SDL_Window* coverWindow_ = nullptr;  // the benchmark's own window over the game's
  PointerInput pointers_;
  PauseTracker pause_;
  std::unique_ptr<protocol::ScriptPlayer> script_;
  bool quit_ = false;
  double last_ = 0;  // when the last frame of play began, seconds
  double minFrameSeconds_ = 0;  // 0: as fast as frames come
  uint64_t framesDrawn_ = 0;
};

void Desktop::syncSize() {
  const eng::Vec2 fb = window_.framebufferSize();
  pointers_.setWindowSize(window_.windowSize(), fb);
  if (ui_.windowSize() != fb) ui_.setWindowSize(fb);
}

void Desktop::setPause(PauseReason reason, bool on) {
  if (auto changed = pause_.set(reason, on)) {
    if (*changed) pointers_.releaseAll(sink_);  // no finger stays down across a pause
    // A save that fails here is told to the player in the game (SaveTroubleNotice) once
    // frames run again; the store keeps the changes for the next try.
    (void)session_.applicationPause(*changed);
  }
}

void Desktop::handle(const SDL_Event& e, bool live) {
  haptics_.handle(e);
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      return;
    case SDL_APP_TERMINATING:
      (void)session_.saveNow();  // quitting follows, which says whether the save holds
      quit_ = true;
      return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      if (live) setPause(PauseReason::Background, true);
      return;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      if (live) setPause(PauseReason::Background, false);
      return;
    case SDL_SYSWMEVENT:
      if (auto covered = cover_.covered(e); covered && live) setPause(PauseReason::Covered, *covered);
      return;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != SDL_GetWindowID(window_.sdl())) return;  // another window of ours
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          syncSize();
          const eng::Vec2 fb = window_.framebufferSize();
          if (live) setPause(PauseReason::ZeroSize, fb.x < 1 || fb.y < 1);
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST: if (live) setPause(PauseReason::Unfocused, true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: if (live) setPause(PauseReason::Unfocused, false); break;
        case SDL_WINDOWEVENT_MINIMIZED: if (live) setPause(PauseReason::Minimised, true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: if (live) setPause(PauseReason::Minimised, false); break;
        case SDL_WINDOWEVENT_HIDDEN: if (live) setPause(PauseReason::Hidden, true); break;
        case SDL_WINDOWEVENT_SHOWN: if (live) setPause(PauseReason::Hidden, false); break;
        default: break;
      }
      return;
    case SDL_KEYDOWN:
      if (live && !e.key.repeat &&
          (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
        pressSettingsKey(session_.scene());
      return;
    default:
      if (live) pointers_.handle(e, sink_);
      return;
  }
}

void Desktop::frame(double dtSeconds) {
  session_.loop().runFrameSeconds(dtSeconds);
  draw(float(dtSeconds));
  window_.swap();
  ++framesDrawn_;
}

void Desktop::turn() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, true);
  if (quit_ || pause_.sleeping()) {
    last_ = nowSeconds();  // the time asleep is not game time
    return;
  }
  runScriptStep();  // a script given for a played run sets the scene up, then the player goes on
  const double now = nowSeconds();
  const double dt = std::clamp(now - last_, 0.0, kMaxFrameSeconds);
  last_ = now;
  frame(dt);
}

int Desktop::play(std::optional<double> stopAfterSeconds) {
  const double start = nowSeconds();
  last_ = start;
  SDL_Event e;
  while (!quit_) {
    if (stopAfterSeconds && nowSeconds() - start >= *stopAfterSeconds) break;
    if (pause_.sleeping()) {
      // Nothing is seen: wait for the system instead of drawing.
      if (SDL_WaitEventTimeout(&e, kSleepMilliseconds)) handle(e, true);
      while (SDL_PollEvent(&e)) handle(e, true);
      last_ = nowSeconds();
      continue;
    }
    const double begun = nowSeconds();
    turn();
    if (const double spare = minFrameSeconds_ - (nowSeconds() - begun); spare >= 0.001)
      SDL_Delay(Uint32(spare * 1000.0));
  }
  return 0;
}

void Desktop::paceToDisplay() {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_.sdl());
  const int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                     ? mode.refresh_rate
                     : kFixedFps;
  minFrameSeconds_ = 1.0 / double(hz);
}

void Desktop::pumpQuietly() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, false);
}

bool Desktop::openScript(const std::filesystem::path& file) {
  if (file.empty()) return true;
  auto opened = protocol::ScriptPlayer::open(file, session_);
  if (!opened) {
    std::fprintf(stderr, "game: %s\n", opened.error().c_str());
    return false;
  }
  script_ = std::move(*opened);
  return true;
}

void Desktop::runScriptStep() {
  if (script_ && !script_->beforeFrame()) script_.reset();
}

int Desktop::screenshot(const DesktopOptions& options) {
  eng::render::Image image;
  // The whole script first (its frames run undrawn), then the frames of the picture.
  while (script_ && !quit_) {
    pumpQuietly();  // a screenshot run ignores the desktop: same picture every time
    runScriptStep();
  }
  const int frames = std::max(options.frames, 1);
  for (int i = 0; i < frames && !quit_; ++i) {
    pumpQuietly();
    fixedFrame();
    // A screenshot run is also the check that both kinds of context draw without errors.
    if (const std::string errors = eng::render::takeGlErrors(); !errors.empty()) {
      std::fprintf(stderr, "game: GL errors in frame %d: %s\n", i + 1, errors.c_str());
      return 1;
    }
    if (i + 1 == frames) {
      const eng::Vec2 fb = window_.framebufferSize();
      image = eng::render::readFramebuffer(int(fb.x), int(fb.y));
    }
    window_.swap();
  }
  if (auto written = eng::render::writePng(image, options.screenshot); !written) {
    std::fprintf(stderr, "game: %s\n", written.error().c_str());
    return 1;
  }
  std::printf("screenshot: %s, %dx%d, %d frames, scene %s\n", options.screenshot.string().c_str(), image.width,
              image.height, frames, session_.sceneName().c_str());
  return 0;
}

int Desktop::bench(const DesktopOptions& options) {
  window_.setVsync(false);
  const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Warm-up: shaders compile, the software rasteriser builds its code on first use, and
  // the game gets past its loading screen.
  for (int i = 0; i < options.benchWarmup; ++i) {
    pumpQuietly();
    fixedFrame();
    glFinish();
    window_.swap();
  }
  std::vector<double> ms;
  ms.reserve(size_t(options.benchFrames));
  const double cpuStart = processCpuSeconds();
  // Where the time goes, summed over the run: game frame, GL calls, rasterising, swap.
  double update = 0, submit = 0, raster = 0, present = 0;
  for (int i = 0; i < options.benchFrames; ++i) {
    pumpQuietly();
    const double t0 = nowSeconds();
    session_.loop().runFixedFrames(1, kFixedFps);
    const double t1 = nowSeconds();
    draw(1.0f / float(kFixedFps));
    const double t2 = nowSeconds();
    glFinish();  // the frame is done when the pixels are, not when the calls are queued
    const double t3 = nowSeconds();
    window_.swap();
    const double t4 = nowSeconds();
    update += t1 - t0, submit += t2 - t1, raster += t3 - t2, present += t4 - t3;
    ms.push_back((t4 - t0) * 1000.0);
  }
  const double cpuPerFrame = (processCpuSeconds() - cpuStart) * 1000.0 / double(std::max<size_t>(ms.size(), 1));
  std::sort(ms.begin(), ms.end());
  auto percentile = [&](double p) { return ms[std::min(ms.size() - 1, size_t(p * double(ms.size() - 1) + 0.5))]; };
  const double perFrame = 1000.0 / double(std::max<size_t>(ms.size(), 1));
  const eng::Vec2 fb = window_.framebufferSize();
  const auto& stats = renderer_.stats();
  std::printf("frame time over %zu frames, %dx%d px, %s, MSAA %d, %s (%zu meshes, %zu draw calls, %zu UI items): "
              "median %.2f ms, p95 %.2f ms, max %.2f ms\n",
              ms.size(), int(fb.x), int(fb.y), options.gles ? "GLES 3" : "GL 3.3 core", window_.multisamples(),
              rendererName ? rendererName : "?", stats.scene.meshInstances, stats.scene.drawCalls, stats.uiItems,
              percentile(0.5), percentile(0.95), ms.back());
  std::printf("  mean per frame: game %.2f ms, GL calls %.2f ms, rasterising %.2f ms, swap %.2f ms; "
              "CPU of all the process's threads %.2f ms\n",
              update * perFrame, submit * perFrame, raster * perFrame, present * perFrame, cpuPerFrame);

  bool ok = true;
  if (options.benchMinimisedSeconds > 0)
    ok = measureAsleep("minimised", options.benchMinimisedSeconds,
                       [](Desktop& d) { SDL_MinimizeWindow(d.window_.sdl()); },
                       [](Desktop& d) { SDL_RestoreWindow(d.window_.sdl()); }) && ok;
  if (options.benchCoveredSeconds > 0)
    ok = measureAsleep("covered", options.benchCoveredSeconds, [](Desktop& d) { d.coverWindow(true); },
                       [](Desktop& d) { d.coverWindow(false); }) && ok;
  if (options.benchHiddenSeconds > 0)
    ok = measureAsleep("hidden", options.benchHiddenSeconds,
                       [](Desktop& d) {
                         SDL_MinimizeWindow(d.window_.sdl());
                         SDL_HideWindow(d.window_.sdl());
                       },
                       [](Desktop& d) { SDL_ShowWindow(d.window_.sdl()); }) && ok;
  return ok ? 0 : 1;
}

// A plain window of the same place and size over the game's.
void Desktop::coverWindow(bool on) {
  if (!on) {
    if (coverWindow_) SDL_DestroyWindow(coverWindow_);
    coverWindow_ = nullptr;
    return;
  }
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_.sdl(), &x, &y);
  SDL_GetWindowSize(window_.sdl(), &w, &h);
  coverWindow_ = SDL_CreateWindow("cover", x, y, w, h, SDL_WINDOW_BORDERLESS);
}

bool Desktop::measureAsleep(const char* what, double seconds, void (*away)(Desktop&), void (*back)(Desktop&)) {
  window_.setVsync(true);
  away(*this);
  // Let the system's notice arrive, as it would for a player.
  SDL_Event e;
  for (const double until = nowSeconds() + 2.0; !pause_.sleeping() && nowSeconds() < until;)
    if (SDL_WaitEventTimeout(&e, 50)) handle(e, true);
  if (!pause_.sleeping()) {
    std::printf("%s window: the system never reported it out of sight (%s)\n", what,
                cover_.watching() ? "no window manager?" : "not on X11?");
    back(*this);
    return false;
  }
  const uint64_t framesBefore = framesDrawn_;
  const double cpu0 = processCpuSeconds(), wall0 = nowSeconds();
  play(seconds);
  const double cpu = processCpuSeconds() - cpu0, wall = nowSeconds() - wall0;
  std::printf("%s window over %.1f s: %.3f%% of one core, %llu frames drawn\n", what, wall, 100.0 * cpu / wall,
              static_cast<unsigned long long>(framesDrawn_ - framesBefore));
  back(*this);
  for (const double until = nowSeconds() + 2.0; pause_.sleeping() && nowSeconds() < until;)
    if (SDL_WaitEventTimeout(&e, 50)) handle(e, true);
  return true;
}

}  // namespace



// Everything a window run holds, in the order it is made; it goes in the reverse.
struct DesktopRun::Parts {
  std::unique_ptr<GlWindow> window;
  SdlHaptics haptics;
  std::optional<SdlAudio> audio;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<eng::render::GameRenderer> renderer;
  std::unique_ptr<Desktop> desktop;
};

DesktopRun::DesktopRun() : parts_(std::make_unique<Parts>()) {}
DesktopRun::~DesktopRun() = default;

DesktopRun::OpenResult DesktopRun::open(const DesktopOptions& options, const CommonOptions& common,
                                        const std::vector<eng::StoreEntry>& storeValues, bool memorySave) {
  std::unique_ptr<DesktopRun> run(new DesktopRun());
  Parts& p = *run->parts_;
  const bool scripted = !options.screenshot.empty() || options.benchFrames > 0;
  // Benchmarks play no audio: their figures are the frame's alone.
  const bool withAudio = options.benchFrames == 0;
  WindowOptions w;
  w.width = options.width;
  w.height = options.height;
  w.flavor = options.gles ? GlFlavor::Es : GlFlavor::Desktop;
  w.multisamples = options.multisamples;
  w.vsync = options.vsync;
  auto window = GlWindow::create(w);
  if (!window) return eng::fail(window.error());
  p.window = std::move(*window);
  if (withAudio && SDL_WasInit(SDL_INIT_AUDIO)) {
    p.audio.emplace();
    if (!p.audio->hasDevice() && !common.quiet)
      std::fprintf(stderr, "game: no audio device (%s); playing silent\n", p.audio->noDeviceReason().c_str());
  }
  SessionOptions s;
  s.scenePath = common.scene;
  // Screenshots and benchmarks never touch the player's save unless one is named.
  s.saveMode = (scripted || memorySave) && common.save.empty() ? SaveMode::Memory : SaveMode::File;
  s.savePath = common.save;
  s.logToStandardError = !common.quiet;
  s.haptics = &p.haptics;
  if (p.audio) s.audio = &*p.audio;
  s.storeValues = storeValues;
  s.windowSize = p.window->framebufferSize();
  // The player can take the offers: the simulated network serves although it is never
  // started off Android, a video ready a few seconds after the last one.
  s.ads.servesWithoutStart = options.adVideos;
  s.ads.readySeconds = options.adReadySeconds;
  s.ads.videoSeconds = options.adVideoSeconds;
  auto session = GameSession::open(s);
  if (!session) return eng::fail(session.error());
  p.session = std::move(*session);
  auto renderer = eng::render::GameRenderer::create(p.window->flavor(), &p.session->log());
  if (!renderer) return eng::fail("renderer: " + renderer.error());
  p.renderer = std::move(*renderer);
  p.desktop = std::make_unique<Desktop>(*p.window, *p.session, *p.renderer, p.haptics);
  return run;
}

void DesktopRun::turn() { parts_->desktop->turn(); }
void DesktopRun::fixedTurn() { parts_->desktop->fixedTurn(); }
bool DesktopRun::quitting() const { return parts_->desktop->quitting(); }
void DesktopRun::handleNow(const SDL_Event& e) { parts_->desktop->handleNow(e); }
GameSession& DesktopRun::session() { return *parts_->session; }

int DesktopRun::run(const DesktopOptions& options) {
  Desktop& desktop = *parts_->desktop;
  if (!desktop.openScript(options.script)) return 2;
  if (!options.screenshot.empty()) return desktop.screenshot(options);
  if (options.benchFrames > 0) return desktop.bench(options);
  if (options.vsync) desktop.paceToDisplay();
  return desktop.play();
}

SaveResult DesktopRun::lastSave() {
  auto saved = parts_->session->saveNow();
  if (!saved)
    std::fprintf(stderr, "game: the save could not be written (%s): it holds less than the game showed\n",
                 saved.error().c_str());
  return saved;
}

int runDesktop(const DesktopOptions& options, const CommonOptions& common) {
  std::vector<eng::StoreEntry> storeValues;
  for (const std::string& text : options.storeValues) {
    auto parsed = parseStoreValue(text);
    if (!parsed) {
      std::fprintf(stderr, "game: --store %s\n", parsed.error().c_str());
      return 2;
    }
    storeValues.push_back(*parsed);
  }
  if (!startSdl(options.benchFrames == 0, common.quiet)) return kNoVideo;
  int code = 0;
  {
    auto run = DesktopRun::open(options, common, storeValues);
    if (!run) {
      std::fprintf(stderr, "game: %s\n", run.error().c_str());
      code = 1;
    } else {
      code = (*run)->run(options);
      // The last word on the save: a run that ends short of it does not end well.
      if (!(*run)->lastSave() && code == 0) code = 1;
    }
  }
  SDL_Quit();
  return code;
}

bool startSdl(bool withAudio, bool quiet) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "game: no video (%s)\n", SDL_GetError());
    return false;
  }
  // A missing controller subsystem only means no rumble.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // Nor does missing audio mean more than silence.
  if (withAudio && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 && !quiet)
    std::fprintf(stderr, "game: no audio (%s); playing silent\n", SDL_GetError());
  return true;
}

}  // namespace app
