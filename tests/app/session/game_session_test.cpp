/*
 * Opens whole game sessions, mostly on the default scene with an in-memory store, and checks what
 * loading, pausing, saving, window size and advert settings do. GameSession::open takes its
 * options and returns a session or an error text, so tests alter the options first and look at the
 * result before using the session. Parsing of name=value store entries is tested apart from any
 * session.
 */
#include "app/session/game_session.h"

#include <gtest/gtest.h>

#include "platform/scene/mesh_renderer.h"
#include "platform/store/memory_store.h"
#include "platform/ui/canvas.h"

using app::GameSession;
using app::SaveMode;
using app::SessionOptions;

namespace {

// Records pause notices in the order they arrive, so a test can check both their number and their
// sequence.
class PauseListener : public eng::Component {
 public:
  std::vector<bool> heard;
  void onApplicationPause(bool paused) override { heard.push_back(paused); }
};

// Common starting point for the tests: the default scene, a store kept in memory and no log on
// standard error. A test changes its own copy before calling open.
SessionOptions memoryRun(std::vector<eng::StoreEntry> values = {}) {
  SessionOptions o;
  o.scenePath = app::defaultScenePath();
  o.saveMode = SaveMode::Memory;
  o.storeValues = std::move(values);
  o.logToStandardError = false;
  return o;
}

}  // namespace

TEST(StoreValueParse, ReadsIntegersAndFloats) {
  struct Case {
    const char* text;
    bool ok;
    bool isFloat;
    double value;
  };
  // A decimal point or an exponent makes a value a float, so 1e3 is one although it is whole.
  // Integers must fit 32 bits: -2147483648 is the lowest allowed and 2147483648 is one too many.
  // 1e99 is far beyond the largest float, about 3.4e38. In refused rows the last two columns are
  // not used.
  const Case cases[] = {
      {"ConsentAccept=1", true, false, 1},
      {"MoneyInt=-2147483648", true, false, -2147483648.0},
      {"Speed=0.5", true, true, 0.5},
      {"Big=1e3", true, true, 1000},
      {"MoneyInt=2147483648", false, false, 0},  // past 32 bits
      {"MoneyInt=12abc", false, false, 0},
      {"NoValue=", false, false, 0},
      {"=5", false, false, 0},
      {"NoEquals", false, false, 0},
      {"F=1e99", false, false, 0},  // not a finite float
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = app::parseStoreValue(c.text);
    ASSERT_EQ(bool(parsed), c.ok) << (parsed ? std::string() : parsed.error());
    if (!c.ok) {
      EXPECT_FALSE(parsed.error().empty());
      continue;
    }
    // std::get throws when the variant holds the other type, so these lines check the chosen type
    // as well as the number.
    if (c.isFloat)
      EXPECT_FLOAT_EQ(std::get<float>(parsed->value), float(c.value));
    else
      EXPECT_EQ(std::get<int32_t>(parsed->value), int32_t(c.value));
  }
}

TEST(GameSession, OpensTheMainSceneWithItsCameraAndWorker) {
  auto opened = GameSession::open(memoryRun());
  ASSERT_TRUE(opened) << opened.error();
  eng::Scene& scene = (*opened)->scene();
  ASSERT_NE(scene.findWithTag("CameraTransform"), nullptr);
  EXPECT_NE(scene.findWithTag("CameraTransform")->getComponentInChildren<eng::Camera>(), nullptr);
  EXPECT_NE(scene.findWithTag("Player"), nullptr);
  EXPECT_EQ((*opened)->sceneName(), "main.json");
}

TEST(GameSession, AMissingOrBrokenSceneFileIsAnError) {
  SessionOptions o = memoryRun();
  o.scenePath = "/nonexistent/scene.json";
  auto missing = GameSession::open(o);
  ASSERT_FALSE(missing);
  // The message must contain the path, so that the user can tell which file could not be opened.
  EXPECT_NE(missing.error().find("/nonexistent/scene.json"), std::string::npos) << missing.error();
}

TEST(GameSession, StartsTheMemoryStoreWithTheGivenValues) {
  auto opened = GameSession::open(memoryRun({{"ConsentAccept", int32_t(1)}, {"Volume", 0.25f}}));
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ((*opened)->store().getInt("ConsentAccept"), 1);
  EXPECT_FLOAT_EQ((*opened)->store().getFloat("Volume"), 0.25f);
}

TEST(GameSession, NeverSeedsThePlayersSave) {
  SessionOptions o = memoryRun({{"MoneyInt", int32_t(999999)}});
  // The seeded money stays in the options while the mode changes to a save file. Opening must
  // fail, so no session ever runs with that pairing.
  o.saveMode = SaveMode::File;
  o.savePath = "/nonexistent/never-created/save.db";
  auto opened = GameSession::open(o);
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().find("save"), std::string::npos);
}

TEST(GameSession, PauseAndResumeReachTheSceneAndCommitTheStore) {
  auto opened = GameSession::open(memoryRun());
  ASSERT_TRUE(opened) << opened.error();
  GameSession& s = **opened;
  auto* listener = s.scene().createObject("Listener")->addComponent<PauseListener>();
  // Commit counts and forced failures belong to MemoryStore, not to the general store. The cast to
  // a reference throws if memory mode ever supplies another kind.
  auto& store = dynamic_cast<eng::MemoryStore&>(s.store());
  // Taken after opening, so commits made while loading are not counted.
  const int before = store.commits();
  EXPECT_TRUE(s.applicationPause(true));
  EXPECT_TRUE(s.applicationPause(false));
  EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
  // The session commits after each notice (the game's controller saves on its own too).
  EXPECT_GE(store.commits(), before + 2);
}

TEST(GameSession, APauseWhoseSaveFailsSaysWhy) {
  auto opened = GameSession::open(memoryRun());
  ASSERT_TRUE(opened) << opened.error();
  GameSession& s = **opened;
  auto& store = dynamic_cast<eng::MemoryStore&>(s.store());
  store.failCommits("database or disk is full");
  // Pausing and resuming both save, so each must hand back the store's own error text.
  for (bool paused : {true, false}) {
    app::SaveResult saved = s.applicationPause(paused);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "database or disk is full");
  }
  store.failCommits("");
  // A failed commit must not leave the session unable to save: the same session succeeds once the
  // store accepts commits again.
  EXPECT_TRUE(s.saveNow());
}

TEST(GameSession, CanvasesFitTheWindowGivenBeforeLoading) {
  SessionOptions o = memoryRun();
  // The size has to be set before open. The expected canvas is 1080 wide, so the scale is 540 /
  // 1080 = 0.5, and the height is 1200 / 0.5 = 2400 canvas units.
  o.windowSize = eng::Vec2(540, 1200);  // taller than the reference: the canvas grows upward
  auto opened = GameSession::open(o);
  ASSERT_TRUE(opened) << opened.error();
  const eng::Canvas* canvas = nullptr;
  for (auto* root : (*opened)->scene().roots())
    if (auto* c = root->getComponent<eng::Canvas>()) canvas = c;
  ASSERT_NE(canvas, nullptr);
  EXPECT_FLOAT_EQ(canvas->scale(), 0.5f);
  EXPECT_EQ(canvas->size(), eng::Vec2(1080, 2400));
}

TEST(GameSession, AMalformedAdKeyIsRefusedAtStartAndNoVideoIsServed) {
  for (const char* key : {"0123456789abcdef0123456789abcdef0123456789abcde",   // 47
                          "0123456789ABCDEF0123456789abcdef0123456789abcdef"}) {  // capitals
    eng::Log log;
    // Capture starts before open, because the refusal is logged while the session starts.
    eng::LogCapture capture(log);
    SessionOptions o = memoryRun();
    o.log = &log;
    o.adApplicationKey = key;
    // Lets adverts be served without starting the network, so that the final canShow check depends
    // on the refused key and not on a missing start.
    o.ads.servesWithoutStart = true;
    auto opened = GameSession::open(o);
    // A refused key turns adverts off but does not stop the game from opening.
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_TRUE((*opened)->ads().off());
    EXPECT_TRUE(capture.contains("application key is refused"));
    // Looking for the first five characters also catches a log line that shows only the beginning
    // of the key.
    EXPECT_FALSE(capture.contains(std::string(key).substr(0, 5))) << "never logged";
    (*opened)->ads().makeReady();
    (*opened)->loop().runFixedFrames(1);
    // Even after an advert was made ready and a frame has run, the refusal must hold.
    EXPECT_FALSE((*opened)->ads().canShow(eng::kAdRewardedVideo));
  }
  SessionOptions o = memoryRun();
  o.adApplicationKey = "";  // none configured: only where the network is started does it matter
  o.ads.servesWithoutStart = true;
  auto opened = GameSession::open(o);
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_FALSE((*opened)->ads().off());
}
