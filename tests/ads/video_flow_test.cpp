/*
 * Checks how the game stops for a rewarded video, pays for it and resumes, and how the timer that
 * brings a reward counts. The video tests feed reports in through ads, let frames() deliver them,
 * then compare the money, the panels and the captured "ad: " lines. Payment takes two reports in
 * order: finished sets rewardfinish_Bool, and closed pays if it is set.
 */
#include <gtest/gtest.h>

#include "ads_scene.h"

using test::AdsScene;

namespace {

// A money offer of 750 open, a video ready and requested: the game waits on it.
struct Watching : AdsScene {
  Watching() {
    gc->AxeForse = 1;
    gc->MoneyPredlOpen();
    ads->makeReady();
    // Readiness gets a frame to arrive before the request, since RewardAdsStart with no video
    // ready only shows a message.
    frames();
    gc->RewardAdsStart();
    frames();
  }
  // paused() and resumed() each need all three signs to agree, so a game that is only half stopped
  // fails both. CarutiniStop is true in play and false during a video.
  bool paused() const { return shown(gc->UI_Blocker) && !gc->CarutiniStop && !timerRunning(); }
  bool resumed() const { return !shown(gc->UI_Blocker) && gc->CarutiniStop && timerRunning(); }
};

TEST(Videos, WatchedThenClosedPaysOnceAndResumesOnce) {
  Watching s;
  EXPECT_TRUE(s.paused());
  EXPECT_EQ(s.lines("ad: "), (std::vector<std::string>{"request", "shown"}));
  s.ads->reportFinished();
  EXPECT_FALSE(s.am->rewardfinish_Bool);  // reports reach the game at the start of a frame
  s.frames();
  EXPECT_TRUE(s.am->rewardfinish_Bool);
  EXPECT_TRUE(s.paused());
  s.ads->reportClosed();
  s.frames();
  EXPECT_EQ(s.gc->MoneyInt, 750);
  EXPECT_EQ(s.gc->MoneyText->text, "750");
  EXPECT_EQ(s.store.getInt(game::keys::MoneyInt), 750);
  EXPECT_FALSE(s.shown(s.gc->AdsPredlPanel));
  EXPECT_FALSE(s.pc->UIBlock);
  EXPECT_FALSE(s.am->rewardfinish_Bool);
  EXPECT_TRUE(s.resumed());

  // A second closed report, and one more finished-and-closed pair with no video asked for.
  s.ads->reportClosed();
  s.ads->reportFinished();
  s.ads->reportClosed();
  s.frames();
  // 750 rather than 1500 shows that the extra pair pays nothing, though it comes in the paying
  // order.
  EXPECT_EQ(s.gc->MoneyInt, 750);
  EXPECT_TRUE(s.resumed());
}

TEST(Videos, ClosedEarlyPaysNothingAndTheOfferStaysOpen) {
  Watching s;
  s.ads->reportClosed();
  s.frames();
  EXPECT_EQ(s.gc->MoneyInt, 0);
  EXPECT_TRUE(s.shown(s.gc->AdsPredlPanel));
  // The block goes with the open offer and not with the video, so it outlasts the resume.
  EXPECT_TRUE(s.pc->UIBlock);
  EXPECT_FALSE(s.am->rewardfinish_Bool);
  EXPECT_TRUE(s.resumed());
}

TEST(Videos, FinishedAfterClosedPaysNothingAndIsClearedAtTheNextRequest) {
  Watching s;
  s.ads->reportClosed();
  s.ads->reportFinished();
  s.frames();
  EXPECT_EQ(s.gc->MoneyInt, 0);
  // The close was handled while the flag was still false, so nothing used up the late finish and
  // the flag stays set.
  EXPECT_TRUE(s.am->rewardfinish_Bool);
  EXPECT_TRUE(s.resumed());
  s.ads->makeReady();
  s.frames();
  s.gc->RewardAdsStart();
  // Cleared inside the call itself, before any frame. If it stayed set, the early close below
  // would pay 750.
  EXPECT_FALSE(s.am->rewardfinish_Bool);
  s.ads->reportClosed();  // closed early again
  s.frames();
  EXPECT_EQ(s.gc->MoneyInt, 0);
}

TEST(Videos, FailedShowResumesWithoutRewardAndASecondResumeDoesNothing) {
  Watching s;
  s.ads->reportShowFailed();
  s.frames();
  EXPECT_TRUE(s.resumed());
  s.gc->RewordTime = 7;
  s.ads->reportClosed();
  s.frames();
  EXPECT_EQ(s.gc->MoneyInt, 0);
  EXPECT_TRUE(s.resumed());
  EXPECT_TRUE(s.shown(s.gc->AdsPredlPanel));
  // The late close is in the log, so it did arrive and was ignored, not lost.
  EXPECT_EQ(s.lines("ad: "), (std::vector<std::string>{"request", "shown", "failed", "closed"}));
}

TEST(Videos, NoVideoReadyShowsTheMessageAndChangesNothingElse) {
  AdsScene s;
  s.gc->AxeForse = 1;
  s.gc->MoneyPredlOpen();
  s.am->reward_ad_placement = "Upgrade_2";
  // Drops what was captured while the offer opened, so the lines checked below come from
  // RewardAdsStart alone.
  s.capture.take();
  s.gc->RewardAdsStart();
  EXPECT_EQ(s.gc->MessageText->text, "Wait for the ad to load");
  EXPECT_TRUE(s.shown(s.gc->MessagePanel));
  EXPECT_EQ(s.lines("message "), std::vector<std::string>{"Wait for the ad to load"});
  EXPECT_EQ(s.am->reward_ad_placement, "Upgrade_2");
  EXPECT_TRUE(s.gc->CarutiniStop);
  EXPECT_FALSE(s.shown(s.gc->UI_Blocker));
  EXPECT_TRUE(s.shown(s.gc->AdsPredlPanel));
  EXPECT_TRUE(s.lines("ad: ").empty());  // nothing was asked of the network
}

TEST(RewardTimer, StopsDuringAVideoAndGoesOnFromWhereItStopped) {
  Watching s;  // paused: the timer is stopped
  // ReklamaStop ends the pause and ReklamaStart begins one, here without any report.
  s.gc->ReklamaStop();
  ASSERT_TRUE(s.timerRunning());
  s.seconds(10.5);
  EXPECT_EQ(s.gc->RewordTime, 10);
  s.gc->ReklamaStart();
  s.seconds(5);
  EXPECT_EQ(s.gc->RewordTime, 10);
  s.gc->ReklamaStop();
  // Enough for one more count even if the half second before the stop was dropped, and too short
  // for two if it was kept (0.5 + 1.01 = 1.51).
  s.seconds(1.01);
  EXPECT_EQ(s.gc->RewordTime, 11);
}

TEST(RewardTimer, RaisesTheRewardAfterThirtyCountedSecondsAndCountsNoneWhilePending) {
  AdsScene s;
  s.gc->startRoutine("RewordTimerIE", s.gc->RewordTimerIE());
  s.seconds(29.5);
  EXPECT_EQ(s.gc->RewordTime, 29);
  EXPECT_FALSE(s.pt->RewardSpawnBool);
  // Goes from 29.5 s to 30.5 s, past the thirtieth count, which raises the flag and puts the count
  // back to 0.
  s.seconds(1);
  EXPECT_TRUE(s.pt->RewardSpawnBool);
  EXPECT_EQ(s.gc->RewordTime, 0);
  s.seconds(20);
  EXPECT_EQ(s.gc->RewordTime, 0);  // pending: nothing is counted
  s.pt->RewardSpawnBool = false;   // the chop that drops the box
  s.seconds(3);
  EXPECT_EQ(s.gc->RewordTime, 3);
}

}  // namespace
