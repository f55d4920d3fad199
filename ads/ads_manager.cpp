#include "ads/ads_manager.h"

#include "core/game_controller.h"
#include "core/message_panel.h"
#include "platform/services/ad_callback_system.h"
#include "platform/services/event_lines.h"
#include "platform/services/log.h"
#include "platform/services/os_services.h"

namespace game {

namespace {
constexpr std::string_view kParameterSeparator = " - ";
}  // namespace

void AdsManager::awake() {
  GC = object().getComponent<GameController>();
  // Whatever the network sends reaches the game at the start of a frame.
  scene().system<eng::AdCallbackSystem>();
}

void AdsManager::onDestroy() {
  if (!listening_) return;
  if (eng::AdNetwork* ads = network()) {
    ads->setRewardedVideoListener(nullptr);
    ads->setInterstitialListener(nullptr);
  }
  listening_ = false;
}

void AdsManager::AdsInitialize() {
  // The permanent tool state first: the big, gold tool for the one in hand.
  if (GC) GC->SmenaTool();
  eng::AdNetwork* ads = network();
  if (!ads) return;
  const eng::OsServices* os = scene().services().os;
  if (os && os->isAndroid()) {
    ads->muteVideosWhenCallsMuted(true);
    ads->start(scene().services().adApplicationKey, kAdTypes);
  }
  // Listening on every platform: where the network serves without being started (the
  // desktop's simulated one), its reports must still reach the game.
  ads->setRewardedVideoListener(this);
  ads->setInterstitialListener(this);
  listening_ = true;
}

void AdsManager::RewardAdsShow() {
  eng::AdNetwork* ads = network();
  if (ads && ads->canShow(eng::kAdRewardedVideo)) {
    rewardfinish_Bool = false;
    if (GC) GC->ReklamaStart();
    ads->show(eng::kAdRewardedVideo);
    return;
  }
  if (GC && GC->MessageText) GC->MessageText->text = kWaitForAd;
  ShowMessageVoid();
}

void AdsManager::ShowMessageVoid() {
  if (GC) showMessagePanel(*GC);
}

void AdsManager::onRewardedVideoFinished(double, std::string_view) { rewardfinish_Bool = true; }

void AdsManager::onRewardedVideoClosed(bool) {
  // Only the earlier finished report grants the reward, and only for a video the game is
  // waiting on: a stray report while the game runs pays nothing.
  if (rewardfinish_Bool && GC && !GC->CarutiniStop) GC->AdsReward();
  rewardfinish_Bool = false;
  if (GC) GC->ReklamaStop();
}

void AdsManager::onRewardedVideoShowFailed() {
  if (GC) GC->ReklamaStop();
}

void AdsManager::logLine(const std::string& text) const {
  if (auto* log = scene().services().log) log->info(std::string(eng::kAnalyticsLinePrefix) + text);
}

void AdsManager::StageFinishAnalitika(std::string type) {
  eventName = "stage_finish";
  logLine(eventName);
  parameters = {{"stage_name", type}};
  logLine("stage_name - " + type);
}

void AdsManager::RewardSpawnAnalitika(int32_t type) {
  eventName = "reward_spawn";
  logLine(eventName);
  parameters.clear();
  const char* kind = type == 2 ? "money_box" : type == 5 ? "diamond_box" : nullptr;
  if (!kind) return;
  parameters.emplace_back("reward_type", kind);
  logLine(std::string("reward_type - ") + kind);
}

std::vector<std::string> AdsManager::parameterLines() const {
  std::vector<std::string> out;
  for (const auto& [key, value] : parameters) out.push_back(key + std::string(kParameterSeparator) + value);
  return out;
}

void AdsManager::setParameterLines(std::vector<std::string> lines) {
  parameters.clear();
  for (const auto& line : lines) {
    const size_t at = line.find(kParameterSeparator);
    if (at == std::string::npos)
      parameters.emplace_back(line, "");
    else
      parameters.emplace_back(line.substr(0, at), line.substr(at + kParameterSeparator.size()));
  }
}

void AdsManager::describe(eng::TypeBuilder<AdsManager>& t) {
  t.field("GC", &AdsManager::GC)
      .field("eventName", &AdsManager::eventName)
      .property("parameters", &AdsManager::parameterLines, &AdsManager::setParameterLines)
      .field("reward_ad_placement", &AdsManager::reward_ad_placement)
      .field("rewardfinish_Bool", &AdsManager::rewardfinish_Bool);
  t.method("AdsInitialize", &AdsManager::AdsInitialize)
      .method("RewardAdsShow", &AdsManager::RewardAdsShow)
      .method("ShowMessageVoid", &AdsManager::ShowMessageVoid)
      .method("StageFinishAnalitika", &AdsManager::StageFinishAnalitika)
      .method("RewardSpawnAnalitika", &AdsManager::RewardSpawnAnalitika);
}

}  // namespace game
