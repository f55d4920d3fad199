#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/bot/json_value.h"

namespace bot {

// The four wallets, in the order the game names them.
enum Wallet { kMoney, kBitcoin, kOre, kEfir, kWalletCount };
inline constexpr std::array<const char*, kWalletCount> kWalletNames{"Money", "Bitcoin", "Ore", "Efir"};
using Amounts = std::array<long long, kWalletCount>;

struct Point {
  double x = 0, z = 0;  // the ground plane
};
double distance(Point a, Point b);

// Something to pay: a build site (Money and Ore) or a floor tile (Bitcoin and Efir).
struct Purchase {
  std::string path;   // of the site or tile
  std::string name;   // the site's object name; empty for a tile
  bool tile = false;
  bool payable = false;  // standing in its pay zone charges it now
  bool done = false;     // finished or open
  std::string zone;      // the object to stand on; empty: the site's pad
  Amounts remaining{};
  Amounts check{};    // still to be charged from the wallets
};

struct Node {
  std::string path;
  bool stone = false;
  Point at;
  long long progress = 0;  // pieces released so far; 25 is used up
};

struct Producer {
  std::string path;
  double value = 0;  // waiting to be collected
  double stock = 0;  // its capacity; 0: none
};

struct Exchanger {
  std::string path;
  bool diamonds = false;  // diamonds into etcoin; else money into bitcoin
  bool working = false;   // its building stands
  long long koef = 1;
};

struct UpgradeRow {
  long long index = 0;
  std::string name;
  long long level = 0;
  long long cost = 0;
  bool efir = false;       // paid in Efir, else Bitcoin
  bool affordable = false; // its buy button can be tapped
  std::string button;      // path of the buy button
};

// What one `state` answer shows the player, read leniently: keys the scene lacks stay empty.
struct WorldView {
  double t = 0;
  bool inPlay = false;
  Amounts wallets{};
  Point player;
  std::vector<Purchase> sites, tiles;
  std::vector<Node> nodes;
  std::vector<Producer> producers;
  std::vector<Exchanger> exchangers;
  std::vector<UpgradeRow> upgrades;
  std::string house;      // the house's trigger, once the house stands
  std::string houseMenu;  // its menu
  bool houseMenuOpen = false;
  bool offerOpen = false;
  bool adReady = false;
  bool adResumed = true;

  static WorldView read(const JsonValue& state);
  // The site of that object name, when the scene has it.
  const Purchase* site(const std::string& name) const;
};

}  // namespace bot
