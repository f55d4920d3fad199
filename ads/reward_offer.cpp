/*
 * Runs an offer from opening to payout. openOffer works out the box's worth, stores it on the hub,
 * shows the matching card and writes the placement to the advert service. When a watched video
 * closes, payReward parses that placement and pays the stored amount or raises an upgrade row. The
 * money and diamond offers share this code and differ only in the table of hub members each one
 * uses.
 */
#include "ads/reward_offer.h"

#include <string>

#include "ads/ads_manager.h"
#include "ads/offer_amount.h"
#include "ads/reward_placement.h"
#include "core/amount_text.h"
#include "core/game_controller.h"
#include "player/player_controller.h"
#include "sound/sound_names.h"

namespace game {

namespace {

// One card of the offer panel and what sizes and pays its box.
struct OfferCard {
  // Members are pointed to rather than copied, so every opening reads the hub's current figures.
  float GameController::*force;
  bool GameController::*bridge;
  bool GameController::*producer;
  float GameController::*producerSpeed;
  bool GameController::*farm;
  float GameController::*farmSpeed;
  int32_t GameController::*amount;
  std::vector<eng::Ref<eng::UiText>> GameController::*labels;
  eng::ObjectRef GameController::*card;
  eng::ObjectRef GameController::*otherCard;
  std::string_view placement;
  Currency wallet;
};

// Both tables are filled by position, so they must follow the member order of OfferCard. Swapping
// two members of one type, such as card and otherCard, would still compile but show the wrong
// card.
const OfferCard& cardOf(OfferKind kind) {
  static const OfferCard kMoney{&GameController::AxeForse,       &GameController::Most_2,
                                &GameController::StiralkaBuild,  &GameController::StiralkaSpeed,
                                &GameController::BitcoinFarmBuild, &GameController::BitcoinSpeed,
                                &GameController::MoneyAdsCount,  &GameController::MoneyBoxDescriptionTextBox,
                                &GameController::MoneyPredl,     &GameController::AlmazPredl,
                                kMoneyBoxPlacement,              Currency::Money};
  static const OfferCard kAlmaz{&GameController::PickForse,      &GameController::Most_3,
                                &GameController::OreBuild,       &GameController::OrePassiveSpeed,
                                &GameController::EfirFarmBuild,  &GameController::EfirSpeed,
                                &GameController::AlmazAdsCount,  &GameController::AlmazBoxDescriptionTextBox,
                                &GameController::AlmazPredl,     &GameController::MoneyPredl,
                                kAlmazBoxPlacement,              Currency::Ore};
  return kind == OfferKind::Money ? kMoney : kAlmaz;
}

void setActive(const eng::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}

void setLabelShown(const eng::Ref<eng::UiText>& label, bool on) {
  if (label) label->object().setActive(on);
}

// The box goes straight into the balance: no counter bump, as for any direct change.
void payBox(GameController& gc, OfferKind kind) {
  const OfferCard& c = cardOf(kind);
  // The amount paid below is the one stored at opening, not a new calculation, so a tool force
  // that changed since then does not alter it.
  closeOffer(gc);
  gc.walletPlusQuietly(c.wallet, gc.*c.amount);  // stops at the 32-bit limit like every wallet
}

}  // namespace

void openOffer(GameController& gc, OfferKind kind) {
  const OfferCard& c = cardOf(kind);
  // With force 3, the bridge built, a producer at speed 2 and no farm: 3 / 3 × 10 × 175 = 1750,
  // plus 2 × 60 = 1870, times 3 = 5610. Without the bridge the first term is 3 × 10 × 25 = 750,
  // and the box holds 2610.
  gc.*c.amount = rewardBoxAmount({gc.*c.force, gc.*c.bridge, gc.*c.producer, gc.*c.producerSpeed, gc.*c.farm,
                                  gc.*c.farmSpeed});
  if (gc.PC) gc.PC->PlayerReset();
  const std::string text = compactAmountText(gc.*c.amount);
  auto& labels = gc.*c.labels;
  // Every label is hidden first, since an earlier opening may have left a different one showing.
  for (auto& label : labels) {
    setLabelShown(label, false);
    if (label) label->text = text;
  }
  const size_t shown = amountLabelIndex(text);
  // A text of four characters shows label 2. If the list is too short for the index, no label is
  // shown.
  if (shown < labels.size()) setLabelShown(labels[shown], true);
  setActive(gc.AdsPredlPanel, true);
  setActive(gc.*c.card, true);
  // Both cards sit behind one panel switch, so the card of an earlier offer has to be hidden here.
  setActive(gc.*c.otherCard, false);
  if (gc.ADS_SC) gc.ADS_SC->reward_ad_placement = std::string(c.placement);
  gc.playSound(sound::kOffer);
}

// Leaves the cards and the placement as they are; the next openOffer sets them again.
void closeOffer(GameController& gc) {
  setActive(gc.AdsPredlPanel, false);
  if (gc.PC) gc.PC->UIBlock = false;
}

void payReward(GameController& gc) {
  if (!gc.ADS_SC) return;
  // An empty or unknown placement parses to None and pays nothing.
  const RewardPlacement reward = parseRewardPlacement(gc.ADS_SC->reward_ad_placement);
  switch (reward.kind) {
    case RewardPlacement::Kind::MoneyBox: payBox(gc, OfferKind::Money); break;
    case RewardPlacement::Kind::AlmazBox: payBox(gc, OfferKind::Almaz); break;
    case RewardPlacement::Kind::Upgrade: raiseUpgradeRow(gc, reward.row); break;
    case RewardPlacement::Kind::None: break;
  }
}

}  // namespace game
