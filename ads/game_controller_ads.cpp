// The hub's advert and offer operations: thin entry points into ads/.
#include "ads/ads_manager.h"
#include "ads/reward_offer.h"
#include "ads/reward_placement.h"
#include "ads/video_pause.h"
#include "core/game_controller.h"

namespace game {

// AdsManager calls this just before it shows a video. It clears CarutiniStop, and while that is
// clear a finished video may pay its reward.
void GameController::ReklamaStart() { pauseForVideo(*this); }
// Reached when a video closes and when it fails to show; with CarutiniStop already set the call
// changes nothing.
void GameController::ReklamaStop() { resumeAfterVideo(*this); }
// Makes a fresh routine at each call; resumeAfterVideo starts it after stopping the earlier one.
eng::Routine GameController::RewordTimerIE() { return countRewardSeconds(*this); }
void GameController::RewardTypeVoid(int32_t type) { recordRewardType(*this, type); }
void GameController::MoneyPredlOpen() { openOffer(*this, OfferKind::Money); }
void GameController::AlmazPredlOpen() { openOffer(*this, OfferKind::Almaz); }
void GameController::AdsPredlClose() { closeOffer(*this); }
// Pays what reward_ad_placement names at this moment, so the placement must be written before the
// video closes.
void GameController::AdsReward() { payReward(*this); }

// Sets no placement itself: the video pays for the one written last, by openOffer for a box or by
// UpgradeAdsVoid for a row.
void GameController::RewardAdsStart() {
  if (ADS_SC) ADS_SC->RewardAdsShow();
}

// Index 4 writes "Upgrade_4", which payReward later parses back to row 4. An index outside 0 to 10
// gives a text that parses to None, so its video pays nothing.
void GameController::UpgradeAdsVoid(int32_t index) {
  if (!ADS_SC) return;
  // Must come before the show call, because the placement is all that ties the coming video to
  // this row.
  ADS_SC->reward_ad_placement = upgradePlacement(index);
  ADS_SC->RewardAdsShow();
}

// Of the values that openOffer reads to size a box, the two tool forces are the ones not
// registered here.
void GameController::describeAds(eng::TypeBuilder<GameController>& t) {
  t.field("ADS_SC", &GameController::ADS_SC)
      .field("UI_Blocker", &GameController::UI_Blocker)
      .field("MessagePanel", &GameController::MessagePanel)
      .field("MessageText", &GameController::MessageText)
      .field("RewordTime", &GameController::RewordTime)
      .field("RewardType", &GameController::RewardType)
      .field("MoneyAdsCount", &GameController::MoneyAdsCount)
      .field("AlmazAdsCount", &GameController::AlmazAdsCount)
      .field("AdsPredlPanel", &GameController::AdsPredlPanel)
      .field("MoneyPredl", &GameController::MoneyPredl)
      .field("AlmazPredl", &GameController::AlmazPredl)
      .field("MoneyBoxDescriptionTextBox", &GameController::MoneyBoxDescriptionTextBox)
      .field("AlmazBoxDescriptionTextBox", &GameController::AlmazBoxDescriptionTextBox)
      // The build flags: only the finished buildings' effects set them.
      .readOnly("StiralkaBuild", &GameController::StiralkaBuild)
      .readOnly("OreBuild", &GameController::OreBuild)
      .readOnly("BitcoinFarmBuild", &GameController::BitcoinFarmBuild)
      .readOnly("EfirFarmBuild", &GameController::EfirFarmBuild)
      .readOnly("Most_2", &GameController::Most_2)
      .readOnly("Most_3", &GameController::Most_3)
      .field("StiralkaSpeed", &GameController::StiralkaSpeed)
      .field("BitcoinSpeed", &GameController::BitcoinSpeed)
      .field("OrePassiveSpeed", &GameController::OrePassiveSpeed)
      .field("EfirSpeed", &GameController::EfirSpeed);
  // RewordTimerIE is not among these methods; resumeAfterVideo starts it directly as a routine.
  t.method("ReklamaStart", &GameController::ReklamaStart)
      .method("ReklamaStop", &GameController::ReklamaStop)
      .method("RewardTypeVoid", &GameController::RewardTypeVoid)
      .method("MoneyPredlOpen", &GameController::MoneyPredlOpen)
      .method("AlmazPredlOpen", &GameController::AlmazPredlOpen)
      .method("RewardAdsStart", &GameController::RewardAdsStart)
      .method("AdsPredlClose", &GameController::AdsPredlClose)
      .method("AdsReward", &GameController::AdsReward)
      .method("UpgradeAdsVoid", &GameController::UpgradeAdsVoid);
}

}  // namespace game
