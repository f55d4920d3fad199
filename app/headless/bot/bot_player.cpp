#include "app/headless/bot/bot_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

#include "app/protocol/protocol.h"

namespace bot {

namespace {

// The buttons a player taps that `state` does not list.
constexpr const char* kConsentAccept = "Canvas/LoadingScreen/Consent/Accept";
constexpr const char* kOfferWatch = "Canvas/AdsPredlPanel/Window/Watch";
constexpr const char* kOfferClose = "Canvas/AdsPredlPanel/Window/Close";
// The strait between the start island and the stone island: one way over, the first bridge.
constexpr const char* kStraitBridge = "Builder_Most_1";
constexpr const char* kLandingSouth = "World/Strait/LandingSouth";
constexpr const char* kLandingNorth = "World/Strait/LandingNorth";

constexpr double kStartSeconds = 30;    // game time to get past consent and loading
constexpr double kSampleEvery = 10;     // seconds between the CSV's wallet samples
constexpr double kBlockSeconds = 20;    // a target a walk could not reach is left alone this long
constexpr double kVideoSeconds = 15;    // a rewarded video, watched to the end
constexpr double kChopLinger = 1.5;     // after reaching a node: the swing and the magnet
constexpr double kNodeReach = 3.5;      // metres from a node's centre that its trunk is in reach
constexpr double kPadReach = 0.6;       // metres from a pay zone's centre
constexpr long long kExchangeChunk = 200;  // money worth a walk to the exchanger
constexpr int kMaxStandSeconds = 120;
// Levels have no top: a few a stage keep the coins going to the buildings.
constexpr int kUpgradesPerStage = 4;   // the longest the bot stays on one machine or pad

bool affordable(const Amounts& price, const Amounts& wallets) {
  for (size_t i = 0; i < kWalletCount; ++i)
    if (price[i] > wallets[i]) return false;
  return true;
}

bool anyLeft(const Amounts& a) {
  return std::any_of(a.begin(), a.end(), [](long long v) { return v > 0; });
}

// What a price is worth in money: a tree gives money as a stone gives diamonds, and an
// exchanger gives one coin for two.
long long moneyWorth(const Amounts& a) {
  return a[kMoney] + a[kOre] + 2 * (a[kBitcoin] + a[kEfir]);
}

Amounts shortfall(const Amounts& price, const Amounts& wallets) {
  Amounts out{};
  for (size_t i = 0; i < kWalletCount; ++i) out[i] = std::max(0LL, price[i] - wallets[i]);
  return out;
}

}  // namespace

BotPlayer::BotPlayer(protocol::Protocol& protocol, BotOptions options, std::ostream& log)
    : protocol_(protocol), options_(options), log_(log) {}

JsonValue BotPlayer::ask(const std::string& command) {
  const auto reply = protocol_.answer(command);
  if (!reply) return {};
  return JsonValue::parse(*reply).value_or(JsonValue{});
}

WorldView BotPlayer::look() {
  WorldView v = WorldView::read(ask("state"));
  if (watching_) noteProgress(v);
  return v;
}

void BotPlayer::enterPlay() {
  ask("frames 1");
  for (WorldView v = look(); !v.inPlay && v.t < kStartSeconds; v = look()) {
    ask(std::string("press ") + kConsentAccept);
    ask("run 0.25");
  }
}

bool BotPlayer::finished(const WorldView& v) const {
  if (v.sites.empty()) return false;
  return std::all_of(v.sites.begin(), v.sites.end(), [](const Purchase& p) { return p.done; });
}

void BotPlayer::noteProgress(const WorldView& v) {
  const JsonValue events = ask("events");  // kept: the loop reads into it
  for (const JsonValue& e : events["events"].items()) {
    static constexpr std::string_view kStage = "stage_name - ";
    const std::string& text = e["event"].text();
    if (e["kind"].text() == "analytics" && text.starts_with(kStage)) stagesHeard_.push_back(text.substr(kStage.size()));
  }
  std::vector<std::string> finishedNow;
  for (const Purchase& p : v.sites) {
    auto [it, fresh] = doneBefore_.try_emplace(p.path, p.done);
    if (!fresh && p.done && !it->second) finishedNow.push_back(p.name);
    it->second = p.done;
  }
  // A site's own stage report names it; a site the game reports nothing for goes by its name.
  std::vector<std::string> stages;
  for (const std::string& site : finishedNow) {
    if (!stagesHeard_.empty()) {
      stages.push_back(stagesHeard_.front());
      stagesHeard_.erase(stagesHeard_.begin());
    } else {
      stages.push_back(site);
    }
  }
  for (std::string& s : stagesHeard_) stages.push_back(std::move(s));
  stagesHeard_.clear();
  for (std::string& stage : stages) {
    timeline_.add({v.t, std::move(stage), v.wallets}, log_);
    unavailable_.clear();  // a new building may have opened upgrade rows
    boughtThisStage_ = 0;
    if (onMilestone) onMilestone(timeline_.milestones().back());
  }
  if (v.t >= nextSample_) {
    timeline_.sample(v.t, v.wallets);
    nextSample_ = v.t + kSampleEvery;
  }
}

bool BotPlayer::play() {
  enterPlay();
  WorldView v = look();
  startT_ = v.t;
  nextSample_ = v.t;
  noteProgress(v);  // what a save already holds is no milestone
  watching_ = true;
  timeline_.add({v.t, "Start", v.wallets}, log_);
  if (onMilestone) onMilestone(timeline_.milestones().back());
  while (true) {
    v = look();
    if (finished(v) || v.t >= endTime()) break;
    const double before = v.t;
    step(v);
    if (protocol_.seconds() <= before) ask("run 0.5");  // every decision costs game time
  }
  timeline_.sample(v.t, v.wallets);
  return finished(v);
}

void BotPlayer::step(const WorldView& v) {
  if (handleOffer(v)) return;
  if (options_.offers && takeRewardBox(v)) return;
  if (payAffordable(v)) return;
  if (buyUpgrades(v)) return;
  if (collectProducers(v)) return;
  if (exchange(v)) return;
  chop(v);
}

bool BotPlayer::blocked(const std::string& path, double now) const {
  auto it = blockedUntil_.find(path);
  return it != blockedUntil_.end() && now < it->second;
}

std::optional<Point> BotPlayer::positionOf(const std::string& path) {
  const JsonValue target = ask("get \"" + path + "\"");
  const auto& p = target["position"].items();
  if (p.size() < 3) return std::nullopt;
  return Point{p[0].number(), p[2].number()};
}

bool BotPlayer::landingsKnown() {
  if (!landings_) {
    const std::optional<Point> south = positionOf(kLandingSouth), north = positionOf(kLandingNorth);
    landings_ = south && north ? std::optional(std::array{*south, *north}) : std::nullopt;
  }
  return landings_.has_value();
}

bool BotPlayer::southOfStrait(Point p) const {
  return distance(p, (*landings_)[0]) < distance(p, (*landings_)[1]);
}

bool BotPlayer::overTheStrait(const WorldView& v, Point at) {
  if (!v.site(kStraitBridge) || !landingsKnown()) return false;
  return southOfStrait(v.player) != southOfStrait(at);
}

bool BotPlayer::reachable(const WorldView& v, Point at) {
  const Purchase* bridge = v.site(kStraitBridge);
  return !bridge || bridge->done || !overTheStrait(v, at);
}

void BotPlayer::crossStraitFor(const std::string& path) {
  const WorldView v = look();
  const Purchase* bridge = v.site(kStraitBridge);
  if (!bridge || !bridge->done) return;
  const std::optional<Point> target = positionOf(path);
  if (!target || !overTheStrait(v, *target)) return;
  // Onto the near landing, straight over the bridge to the far one, then on as before.
  const bool fromSouth = southOfStrait(v.player);
  for (const char* landing : fromSouth ? std::array{kLandingSouth, kLandingNorth} : std::array{kLandingNorth, kLandingSouth})
    walkAround(landing, 20, 1);
}

bool BotPlayer::walkTo(const std::string& path, double seconds, double radius) {
  crossStraitFor(path);
  const JsonValue r = walkAround(path, seconds, radius);
  if (r["arrived"].boolean()) return true;
  blockedUntil_[path] = protocol_.seconds() + kBlockSeconds;
  if (!r.has("t")) ask("run 0.5");  // the path named nothing: let time pass all the same
  return false;
}

JsonValue BotPlayer::walkAround(const std::string& path, double seconds, double radius) {
  const std::string walk = "walk-to \"" + path + "\" " + std::to_string(seconds) + " " + std::to_string(radius);
  JsonValue r = ask(walk);
  // Stalled against something on the straight way: step aside, to one side and then the
  // other, and try again, as a player steers round a building.
  for (int detour = 0; detour < 4 && r.has("distance") && !r["arrived"].boolean(); ++detour) {
    const WorldView v = look();
    // Brushing the house's doormat on the way opens its menu, which holds the stick.
    if (v.houseMenuOpen && !v.houseMenu.empty()) ask("press \"" + v.houseMenu + "/Window/Close\"");
    const std::optional<Point> p = positionOf(path);
    if (!p) break;
    const double dx = p->x - v.player.x, dz = p->z - v.player.z;
    const double len = std::max(1e-6, std::hypot(dx, dz));
    const double side = detour % 2 == 0 ? 1 : -1;
    // Back off a little and go sideways, then head on again.
    ask("stick " + std::to_string(side * -dz / len - 0.5 * dx / len) + " " + std::to_string(side * dx / len - 0.5 * dz / len));
    ask("run " + std::to_string(0.6 + 0.4 * detour));
    ask("stick release");
    r = ask(walk);
  }
  return r;
}

bool BotPlayer::handleOffer(const WorldView& v) {
  if (v.houseMenuOpen && !v.houseMenu.empty()) {
    ask("press \"" + v.houseMenu + "/Window/Close\"");
    return false;
  }
  if (!v.offerOpen) return false;
  if (!options_.offers) {
    ask(std::string("press ") + kOfferClose);
    return true;
  }
  // As a player watching the video: the network has one ready, the player taps Watch,
  // watches it to the end and closes it.
  ask("ad ready");
  ask("frames 1");
  if (ask(std::string("press ") + kOfferWatch)["clicked"].boolean()) {
    ask("run " + std::to_string(kVideoSeconds));
    ask("ad finish");
    ask("ad close");
    ask("frames 1");
  } else {
    ask(std::string("press ") + kOfferClose);
  }
  ask("ad unready");
  return true;
}

bool BotPlayer::takeRewardBox(const WorldView& v) {
  const JsonValue found = ask("find AdsTrigger");
  for (const JsonValue& path : found["paths"].items()) {
    const std::string& p = path.text();
    if (p.starts_with("Player") || blocked(p, v.t)) continue;  // the worker's own trigger
    if (walkTo(p, 20, 0.8)) ask("run 1");
    return true;
  }
  return false;
}

std::string BotPlayer::payZoneOf(const Purchase& p) const {
  if (!p.zone.empty()) return p.zone;
  if (p.tile) return p.path;
  // A site's pay pad is its first child; a bridge keeps it one level further down.
  return p.name.starts_with("Builder_Most") ? p.path + "#0#0" : p.path + "#0";
}

const Purchase* BotPlayer::goal(const WorldView& v) const {
  const Purchase* best = nullptr;
  long long bestWorth = std::numeric_limits<long long>::max();
  for (const auto* list : {&v.sites, &v.tiles})
    for (const Purchase& p : *list) {
      if (!p.payable || !anyLeft(p.check)) continue;
      const long long worth = moneyWorth(shortfall(p.check, v.wallets));
      if (worth < bestWorth) {
        best = &p;
        bestWorth = worth;
      }
    }
  return best;
}

Amounts BotPlayer::need(const WorldView& v) const {
  const Purchase* g = goal(v);
  Amounts out = g ? shortfall(g->check, v.wallets) : Amounts{};
  // A cheap upgrade is worth working for too.
  if (const UpgradeRow* row = wantedUpgrade(v)) {
    const Wallet w = row->efir ? kEfir : kBitcoin;
    out[w] = std::max(out[w], row->cost - v.wallets[w]);
  }
  return out;
}

void BotPlayer::pay(const Purchase& target) {
  if (!walkTo(payZoneOf(target), 60, kPadReach)) return;
  Amounts last{};
  double lastChange = protocol_.seconds();
  for (int i = 0; i < kMaxStandSeconds * 2; ++i) {
    ask("run 0.5");
    const WorldView v = look();
    const auto& list = target.tile ? v.tiles : v.sites;
    auto it = std::find_if(list.begin(), list.end(), [&](const Purchase& p) { return p.path == target.path; });
    if (it == list.end() || it->done) return;
    if (!anyLeft(it->check)) {
      // Charged in full: the last tokens are still flying to it.
      if (v.t - lastChange > 5) return;
      continue;
    }
    if (it->check != last) {
      last = it->check;
      lastChange = v.t;
    } else if (v.t - lastChange > 2) {
      return;  // nothing more is charged: the wallet ran dry or the zone is not under us
    }
  }
}

bool BotPlayer::payAffordable(const WorldView& v) {
  const Purchase* best = nullptr;
  for (const auto* list : {&v.sites, &v.tiles})
    for (const Purchase& p : *list) {
      if (!p.payable || !anyLeft(p.check) || !affordable(p.check, v.wallets)) continue;
      if (blocked(payZoneOf(p), v.t)) continue;
      if (!best || moneyWorth(p.check) < moneyWorth(best->check)) best = &p;
    }
  if (!best) return false;
  pay(*best);
  return true;
}

const UpgradeRow* BotPlayer::wantedUpgrade(const WorldView& v) const {
  if (v.house.empty() || boughtThisStage_ >= kUpgradesPerStage) return nullptr;
  const Purchase* g = goal(v);
  // Upgrades come second to building: one is worth buying while it costs at most half
  // of what the next building still needs.
  const long long limit = g ? moneyWorth(g->check) / 2 : std::numeric_limits<long long>::max();
  const UpgradeRow* best = nullptr;
  for (const UpgradeRow& row : v.upgrades) {
    if (row.button.empty() || unavailable_.contains(row.index) || 2 * row.cost > limit) continue;
    if (!best || row.cost < best->cost) best = &row;
  }
  return best;
}

bool BotPlayer::buyUpgrades(const WorldView& v) {
  const UpgradeRow* row = wantedUpgrade(v);
  if (!row || !row->affordable || blocked(v.house, v.t)) return false;
  if (!walkTo(v.house, 60, kPadReach)) return true;
  ask("frames 2");
  WorldView now = look();
  if (!now.houseMenuOpen) {
    blockedUntil_[v.house] = now.t + kBlockSeconds;  // standing in it already: step out first
    return true;
  }
  for (int bought = 0; bought < 20; ++bought) {
    const UpgradeRow* want = wantedUpgrade(now);
    if (!want || !want->affordable) break;
    if (ask("press \"" + want->button + "\"")["clicked"].boolean())
      ++boughtThisStage_;
    else
      unavailable_.insert(want->index);
    ask("frames 1");
    now = look();
  }
  if (!now.houseMenu.empty()) ask("press \"" + now.houseMenu + "/Window/Close\"");
  return true;
}

bool BotPlayer::collectProducers(const WorldView& v) {
  const Producer* best = nullptr;
  for (const Producer& p : v.producers) {
    const double full = p.stock > 0 ? p.stock / 2 : 30;
    if (p.value < std::max(1.0, full) || blocked(p.path, v.t)) continue;
    if (!best || p.value / std::max(1.0, p.stock) > best->value / std::max(1.0, best->stock)) best = &p;
  }
  if (!best) return false;
  if (walkTo(best->path, 60, kPadReach)) ask("run 1.5");
  return true;
}

bool BotPlayer::exchange(const WorldView& v) {
  const Amounts wanted = need(v);
  for (const bool diamonds : {false, true}) {
    const Wallet coin = diamonds ? kEfir : kBitcoin;
    const Wallet source = diamonds ? kOre : kMoney;
    const long long short_ = wanted[coin];
    const long long have = v.wallets[source];
    if (short_ <= 0 || have < 2) continue;
    if (have < 2 * short_ && have < kExchangeChunk) continue;  // chop more before the walk
    const Exchanger* best = nullptr;
    for (const Exchanger& e : v.exchangers) {
      if (e.diamonds != diamonds || !e.working || blocked(e.path, v.t)) continue;
      if (!best || e.koef > best->koef) best = &e;
    }
    if (!best) continue;
    const long long target = v.wallets[coin] + short_;
    standOn(best->path,
            [&](const WorldView& now) { return now.wallets[coin] >= target || now.wallets[source] < 2; },
            kMaxStandSeconds);
    return true;
  }
  return false;
}

void BotPlayer::standOn(const std::string& path, const std::function<bool(const WorldView&)>& done, double seconds) {
  if (!walkTo(path, 60, kPadReach)) return;
  Amounts last = look().wallets;
  double lastChange = protocol_.seconds();
  const double until = protocol_.seconds() + seconds;
  while (protocol_.seconds() < until) {
    ask("run 0.5");
    const WorldView now = look();
    if (done(now)) return;
    if (now.wallets != last) {
      last = now.wallets;
      lastChange = now.t;
    } else if (now.t - lastChange > 2) {
      return;
    }
  }
}

void BotPlayer::chop(const WorldView& v) {
  const Amounts wanted = need(v);
  const long long ore = wanted[kOre] + 2 * wanted[kEfir];
  const long long money = wanted[kMoney] + 2 * wanted[kBitcoin];
  const bool stonesFirst = ore > money;
  const Node* best = nullptr;
  int bestRank = 0;
  for (const Node& n : v.nodes) {
    if (n.progress >= 25 || blocked(n.path, v.t) || !reachable(v, n.at)) continue;
    const int rank = n.stone == stonesFirst ? 0 : 1;
    if (!best || rank < bestRank || (rank == bestRank && distance(n.at, v.player) < distance(best->at, v.player))) {
      best = &n;
      bestRank = rank;
    }
  }
  if (!best) {
    ask("run 1");
    return;
  }
  if (walkTo(best->path, 30, kNodeReach)) ask("run " + std::to_string(kChopLinger));
}

}  // namespace bot
