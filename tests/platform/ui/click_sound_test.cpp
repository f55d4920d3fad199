/*
 * Buttons are pressed through the UI system while a recording audio service notes each sound asked
 * for. The general click sound is a fallback: it plays only when the pressed button's action asked
 * for no sound itself. Muting silences the output but leaves that decision as it was.
 */
#include <gtest/gtest.h>

#include "platform/services/audio.h"
#include "ui_fixture.h"

using namespace eng;
using namespace uitest;

namespace {

// take() also empties the recording, so each call reports only the sounds since the one before.
std::vector<std::string> heard(RecordingAudio& audio) {
  std::vector<std::string> names;
  for (const auto& h : audio.take()) names.push_back(h.cue.name);
  return names;
}

}  // namespace

TEST(ClickSound, APlainClickPlaysItAndAnActionWithItsOwnSoundKeepsThatAlone) {
  RecordingAudio audio;
  Scene scene{registry(), [&] {
                Services s;
                s.audio = &audio;
                return s;
              }()};
  UiSystem& ui = scene.system<UiSystem>();
  ui.setWindowSize({540, 960});
  GameObject* canvas = makeCanvas(scene);
  GameObject* controller = scene.createObject("Controller");
  controller->addComponent<ClickTarget>();
  GameObject* plain = image(scene, canvas, "Plain", at({200, 300}, {200, 100}));
  bind(plain, controller, "ClickTarget", "Hit");
  GameObject* chime = image(scene, canvas, "Chime", at({200, 600}, {200, 100}));
  bind(chime, controller, "ClickTarget", "Chime");

  EXPECT_TRUE(ui.press(*plain));
  EXPECT_TRUE(heard(audio).empty()) << "no click sound set: none";

  ui.setClickSound("click");
  EXPECT_TRUE(ui.press(*plain));
  EXPECT_TRUE(ui.press(*chime));
  EXPECT_EQ(heard(audio), (std::vector<std::string>{"click", "chime"}));

  // Muted, the action's own sound still counts as its answer: no click after it either.
  audio.setMuted(true);
  EXPECT_TRUE(ui.press(*chime));
  EXPECT_TRUE(ui.press(*plain));
  // The four are click and chime before muting, then chime and click after it; the very first
  // press asked for nothing because no click sound was set.
  EXPECT_EQ(audio.requests(), 4u) << "each press since the click sound was set asked for one sound";
  EXPECT_TRUE(heard(audio).empty());
}
