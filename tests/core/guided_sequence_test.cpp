// The guided camera sequences: the blocks they put on the player, the joystick they hide
// and give back, their camera moves, and what a game ended in the middle of one keeps.
#include <gtest/gtest.h>

#include "tests/construction/effects_world.h"

namespace game::test {
namespace {

constexpr eng::Color kBgColor{1, 1, 1, 0.35f};
constexpr eng::Color kKnobColor{0.9f, 0.95f, 1, 0.8f};
constexpr eng::Color kClear{0, 0, 0, 0};

struct SequenceWorld : EffectsWorld {
  eng::UiImage& bg() { return component<eng::UiImage>("Canvas/JoystickBG"); }
  eng::UiImage& knob() { return component<eng::UiImage>("Canvas/JoystickBG/Knob"); }
  void startHouseLook() { gc->startRoutine("ObuchenieCameraHouseIE", gc->ObuchenieCameraHouseIE()); }

  // Drags the joystick right from its resting place; true when the worker walked.
  bool walks() {
    const eng::Vec2 centre(540, 960 - 600);
    auto window = [](eng::Vec2 p) { return eng::Vec2(p.x, 1920 - p.y); };
    const float x0 = player->position().x;
    ui().pointerDown(0, window(centre));
    frames(1);
    ui().pointerMove(0, window(centre + eng::Vec2(150, 0)));
    frames(1);
    seconds(0.5);
    ui().pointerUp(0, window(centre + eng::Vec2(150, 0)));
    frames(1);
    return player->position().x > x0 + 1;
  }
};

TEST(GuidedSequence, HidesAShownJoystickForItsWholeLengthAndGivesItBack) {
  SequenceWorld w;
  w.start();
  w.startHouseLook();
  EXPECT_TRUE(w.shown("Canvas/UIBlocker"));
  EXPECT_TRUE(w.pc->UIBlock);
  EXPECT_EQ(w.gc->JoyStick, 0);
  EXPECT_EQ(w.store.getInt(keys::JoyStick, -1), 0) << "the switch is stored off while hidden";
  EXPECT_EQ(w.bg().color, kClear);
  EXPECT_EQ(w.knob().color, kClear);
  w.seconds(1.5);
  ASSERT_TRUE(w.anySequence());
  EXPECT_EQ(w.bg().color, kClear);
  w.runSequencesOut();
  ASSERT_FALSE(w.anySequence());
  EXPECT_FALSE(w.shown("Canvas/UIBlocker"));
  EXPECT_FALSE(w.pc->UIBlock);
  EXPECT_EQ(w.gc->JoyStick, 1);
  EXPECT_EQ(w.store.getInt(keys::JoyStick, -1), 1);
  EXPECT_EQ(w.bg().color, kBgColor);
  EXPECT_EQ(w.knob().color, kKnobColor);
  EXPECT_EQ(w.pc->ActiveTransform, w.pc->Player) << "the camera follows the worker again";
  EXPECT_EQ(w.sequenceLines(),
            (std::vector<std::string>{"ObuchenieCameraHouseIE start", "ObuchenieCameraHouseIE end"}));
}

TEST(GuidedSequence, WithTheJoystickSwitchedOffLeavesItOffAndStoredZero) {
  SequenceWorld w;
  w.store.setInt(keys::JoyStick, 0);
  w.start();
  w.startHouseLook();
  w.seconds(1.5);
  EXPECT_EQ(w.store.getInt(keys::JoyStick, -1), 0);
  w.runSequencesOut();
  EXPECT_EQ(w.gc->JoyStick, 0);
  EXPECT_EQ(w.store.getInt(keys::JoyStick, -1), 0);
  EXPECT_EQ(w.bg().color, kClear);
  EXPECT_FALSE(w.store.hasKey(keys::JoyStickHiddenBySequence));
}

TEST(GuidedSequence, ThePlayerCannotWalkDuringItAndCanRightAfter) {
  SequenceWorld w;
  w.start();
  w.startHouseLook();
  EXPECT_FALSE(w.walks()) << "the blocker takes the touches";
  w.runSequencesOut();
  EXPECT_TRUE(w.walks()) << "without touching the settings";
}

TEST(GuidedSequence, ACameraAlreadyThereEndsTheMoveAfterTheNextPhysicsStep) {
  SequenceWorld w;
  w.start();
  // The house view sits where the camera and the worker already are.
  w.at("Guides/HouseView").setPosition(w.at("CameraRig").position());
  w.player->setPosition(w.at("CameraRig").position());
  const double started = w.now();
  w.startHouseLook();
  w.runSequencesOut();
  // 1 s opening, two 0.5 s pauses; each move costs at most the frame after one physics step.
  const double length = w.now() - started;
  EXPECT_GE(length, 2.0);
  EXPECT_LE(length, 2.0 + 4.0 / 60.0);
}

TEST(GuidedSequence, OverlappingSequencesShowTheJoystickOnceAtTheFirstsEnd) {
  SequenceWorld w;
  w.start();
  w.startHouseLook();
  w.seconds(0.5);
  w.gc->startRoutine("ObuchenieBridgeOpenIE", w.gc->ObuchenieBridgeOpenIE());
  w.runSequencesOut();
  EXPECT_EQ(w.gc->JoyStick, 1);
  EXPECT_EQ(w.bg().color, kBgColor);
  EXPECT_FALSE(w.shown("Canvas/UIBlocker"));
}

TEST(GuidedSequence, AGameEndedMidSequenceStartsWithThePlayersJoystick) {
  SequenceWorld w;
  w.start();
  w.startHouseLook();
  w.seconds(1.5);
  ASSERT_EQ(w.store.getInt(keys::JoyStick, -1), 0);
  // The scene goes without its closing step (the store keeps what was written).
  w.start();
  EXPECT_EQ(w.gc->JoyStick, 1);
  EXPECT_EQ(w.store.getInt(keys::JoyStick, -1), 1);
  EXPECT_EQ(w.bg().color, kBgColor);
  EXPECT_EQ(w.store.getInt(keys::JoyStickHiddenBySequence, -1), 0);

  // A player who switches it off later keeps it off.
  w.gc->JoyStickOff();
  w.start();
  EXPECT_EQ(w.gc->JoyStick, 0);
  EXPECT_EQ(w.bg().color, kClear);
}

TEST(GuidedSequence, ThePlayersOwnSwitchDuringASequenceIsTheOneKept) {
  SequenceWorld w;
  w.start();
  w.startHouseLook();
  w.gc->JoyStickOff();  // the player's choice, made while the joystick is hidden
  w.start();
  EXPECT_EQ(w.gc->JoyStick, 0);
}

}  // namespace
}  // namespace game::test
