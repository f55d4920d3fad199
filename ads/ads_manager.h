#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/services/ad_network.h"

namespace game {

class GameController;

// The game's only contact with the ad network, on the hub's object: starts it when
// loading ends, shows rewarded videos, pays the reward once a video was watched to the
// end and closed, and writes the two analytics events to the log.
class AdsManager : public eng::Behaviour, public eng::RewardedVideoListener, public eng::InterstitialListener {
 public:
  // The rewarded-video type together with the interstitial type, as the network starts.
  static constexpr int32_t kAdTypes = eng::kAdRewardedVideo | eng::kAdInterstitial;
  static constexpr const char* kWaitForAd = "Wait for the ad to load";

  eng::Ref<GameController> GC;
  std::string eventName;
  // The last event's parameters, in the order they were added.
  std::vector<std::pair<std::string, std::string>> parameters;
  std::string reward_ad_placement;  // the reward the next finished video pays
  bool rewardfinish_Bool = false;

  void AdsInitialize();
  void RewardAdsShow();
  void ShowMessageVoid();
  void StageFinishAnalitika(std::string type);
  void RewardSpawnAnalitika(int32_t type);

  // Rewarded-video callbacks; the others do nothing.
  void onRewardedVideoFinished(double amount, std::string_view currency) override;
  void onRewardedVideoClosed(bool finished) override;
  void onRewardedVideoShowFailed() override;

  void awake() override;
  void onDestroy() override;

  static void describe(eng::TypeBuilder<AdsManager>& t);

 private:
  eng::AdNetwork* network() const { return scene().services().ads; }
  void logLine(const std::string& text) const;
  // "key - value" pairs for tools.
  std::vector<std::string> parameterLines() const;
  void setParameterLines(std::vector<std::string> lines);
  bool listening_ = false;
};

}  // namespace game
