#pragma once
#include <array>
#include <string_view>

namespace game::sound {

// The game's sounds by the names the audio service plays them under (and the headless
// runner's "sound" events show).
inline constexpr std::string_view kChop = "chop";          // a swing hits a tree or stone
inline constexpr std::string_view kPiece = "piece";        // a money piece reaches the magnet
inline constexpr std::string_view kDiamond = "diamond";    // a diamond (Ore) piece reaches it
inline constexpr std::string_view kPayment = "payment";    // one payment step towards a site or tile
inline constexpr std::string_view kBuilding = "building";  // a building is finished
inline constexpr std::string_view kTile = "tile";          // a tile is opened
inline constexpr std::string_view kExchange = "exchange";  // one exchange tick
inline constexpr std::string_view kPayout = "payout";      // a producer's stock is collected
inline constexpr std::string_view kRewardBox = "reward_box";  // a reward box flies out
inline constexpr std::string_view kOffer = "offer";        // a reward offer opens
inline constexpr std::string_view kButton = "button";      // a button press with no sound of its own
inline constexpr std::string_view kConsent = "consent";    // the consent is accepted (in play: again)
inline constexpr std::string_view kMusic = "music";        // the looping tune under it all

inline constexpr std::array<std::string_view, 12> kEffects{kChop,   kPiece,    kDiamond,   kPayment,
                                                           kBuilding, kTile,   kExchange,  kPayout,
                                                           kRewardBox, kOffer, kButton,    kConsent};

}  // namespace game::sound
