#include "app/headless/bot/bot_player.h"

#include <algorithm>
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
constexpr const char* kWorker = "@Player";

constexpr double kStartSeconds = 30;    // game time to get past consent and loading
constexpr double kSampleEvery = 10;     // seconds between the CSV's wallet samples
constexpr double kBlockSeconds = 20;    // a target a walk could not reach is left alone this long
constexpr double kLostSeconds = 240;    // ... and this long when no way round was found either,
                                        // unless a new building opens one first
constexpr double kWaypointReach = 1.5;  // metres from a place on the way that count as there
constexpr int kReplans = 5;             // ways tried round what stands between
constexpr double kRoutingSeconds = 90;  // game time spent finding a way before giving up
constexpr int kDetours = 4;             // steps aside on one straight walk
constexpr double kStepSeconds = 0.1;    // the stick re-aimed this often
constexpr double kOpenedMetres = 6;     // round what a finished site's pad held
constexpr double kThin = 3;             // a pad's part this many times longer than wide stood in a fence
constexpr double kGateStep = 3;         // metres to either side of a gate that was
constexpr double kEndsClear = 4;        // stuck this near a walk's goal is standing against it
constexpr double kKnownGround = 10;     // metres from where the worker stood: ground it knows
constexpr double kLostGround = 15;      // metres round a place no way led to, taken as lost too
constexpr double kVideoSeconds = 15;    // a rewarded video, watched to the end
constexpr double kChopLinger = 1.5;     // after reaching a node: the swing and the magnet
constexpr double kNodeReach = 3.5;      // metres from a node's centre that its trunk is in reach
constexpr double kPadReach = 0.6;       // metres from a pay zone's centre
constexpr long long kExchangeChunk = 200;  // money worth a walk to the exchanger
constexpr double kWalkWorth = 3;        // coins a metre of walk to a machine and back costs in chopping
constexpr int kMaxStandSeconds = 120;  // the longest the bot stays on one machine or pad
// Levels have no top: a few a stage keep the coins going to the buildings.
constexpr int kUpgradesPerStage = 4;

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

// A direction on the ground turned by an object's rotation, as `get` writes it.
Point turnedBy(const JsonValue& rotation, Point d) {
  const auto& q = rotation["quaternion"].items();
  if (q.size() < 4) return d;
  const double x = q[0].number(), y = q[1].number(), z = q[2].number(), w = q[3].number();
  // v' = v + 2w (q × v) + 2 q × (q × v), with v = (d.x, 0, d.z)
  const double vx = d.x, vy = 0, vz = d.z;
  const double cx = y * vz - z * vy, cy = z * vx - x * vz, cz = x * vy - y * vx;
  const double ccx = y * cz - z * cy, ccz = x * cy - y * cx;
  return {vx + 2 * (w * cx + ccx), vz + 2 * (w * cz + ccz)};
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
  sitesSeen_ = v.sites;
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
    route_.forgetWalls();  // ... or a way: a bridge, a gate
    lost_.clear();
    std::erase_if(blockedUntil_, [&](const auto& b) { return b.second > v.t + kBlockSeconds; });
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

Point BotPlayer::workerAt() { return positionOf(kWorker).value_or(Point{}); }

std::string BotPlayer::padOf(const std::string& site) {
  auto known = pads_.find(site);
  if (known != pads_.end()) return known->second;
  // The pay pad the site names; once a site is finished and its behaviour gone, the hidden
  // object first along its first children (the pad hides when the building shows).
  std::string pad = ask("get \"" + site + "\" BuilderSC MeshPloshadka_Object")["MeshPloshadka_Object"]["object"].text();
  for (std::string at = site; pad.empty() && at.size() < site.size() + 6;) {
    at += "#0";
    const JsonValue o = ask("get \"" + at + "\"");
    if (!o.has("path")) break;
    if (!o["activeSelf"].boolean()) pad = at;
  }
  if (!pad.empty()) pads_[site] = pad;
  return pad;
}

void BotPlayer::updateLandmarks(const std::vector<Purchase>& sites) {
  bool changed = false;
  for (const Purchase& p : sites) {
    if (!p.done || landmarks_.contains(p.path)) continue;
    changed = true;
    std::vector<RouteMap::Place>& places = landmarks_[p.path];
    const std::string pad = padOf(p.path);
    const std::optional<Point> centre = positionOf(p.path), at = pad.empty() ? std::nullopt : positionOf(pad);
    if (!centre || !at) continue;
    // The building and its pad, and as far again beyond the building: a bridge's far end.
    places = {{*at}, {*centre, true}, {{2 * centre->x - at->x, 2 * centre->z - at->z}}};
    // What stood in the way there may have gone with the pad: the water under a bridge, a
    // gate the pad held. A thin thing it held stood in a fence, and a step to either side of
    // where it stood is a way through.
    route_.opened(*centre, kOpenedMetres);
    const JsonValue site = ask("get \"" + p.path + "\"");
    const long long held = ask("get \"" + pad + "\"")["childCount"].integer();
    for (long long i = 0; i < held; ++i) {
      const JsonValue c = ask("get \"" + pad + "#" + std::to_string(i) + "\"");
      const auto& pos = c["position"].items();
      const auto& scale = c["localScale"].items();
      if (pos.size() < 3) continue;
      const Point at{pos[0].number(), pos[2].number()};
      route_.opened(at, kOpenedMetres);
      if (scale.size() < 3) continue;
      const double sx = std::abs(scale[0].number()), sz = std::abs(scale[2].number());
      if (std::min(sx, sz) * kThin > std::max(sx, sz)) continue;
      const Point across = turnedBy(site["localRotation"], sx < sz ? Point{1, 0} : Point{0, 1});
      for (double side : {-kGateStep, kGateStep}) places.push_back({{at.x + side * across.x, at.z + side * across.z}});
    }
  }
  if (!changed) return;
  std::vector<RouteMap::Place> all;
  for (const auto& [path, places] : landmarks_) all.insert(all.end(), places.begin(), places.end());
  route_.setLandmarks(std::move(all));
}

bool BotPlayer::known(Point p) const { return route_.known(p, kKnownGround); }

bool BotPlayer::lost(Point p, double now) const {
  return std::any_of(lost_.begin(), lost_.end(),
                     [&](const auto& l) { return now < l.second && distance(p, l.first) <= kLostGround && !known(p); });
}

void BotPlayer::steer(Point direction, double seconds, Point& at) {
  ask("stick " + std::to_string(direction.x) + " " + std::to_string(direction.z));
  // In short runs, so that the trail follows the worker round what it slides along.
  for (double left = seconds; left > 1e-6; left -= kStepSeconds) {
    ask("run " + std::to_string(std::min(left, kStepSeconds)));
    const Point was = at;
    at = workerAt();
    route_.walked(was, at);
  }
}

bool BotPlayer::walkToPoint(Point to, double seconds, double reach) {
  const double until = protocol_.seconds() + seconds;
  Point at = workerAt();
  double closest = distance(at, to), closestAt = protocol_.seconds();
  int detours = 0;
  while (distance(at, to) > reach && protocol_.seconds() < until) {
    const double d = distance(at, to), dx = (to.x - at.x) / d, dz = (to.z - at.z) / d;
    if (protocol_.seconds() - closestAt > 1) {
      // Brushing the house's doormat opens its menu and a reward box its offer; either holds
      // the stick until closed.
      const WorldView v = look();
      // Walking onto the doormat itself: the open menu is what the walk was for.
      if (v.houseMenuOpen && !v.houseMenu.empty() && distance(at, to) < kEndsClear) break;
      if ((v.houseMenuOpen && !v.houseMenu.empty()) || v.offerOpen) {
        handleOffer(v);
        closestAt = protocol_.seconds();
        continue;
      }
      if (distance(at, to) > kEndsClear) route_.stuckAt(at, {dx, dz});
      if (detours == kDetours) break;  // against something that no step aside gets round
      // Back off a little and go sideways, one side and then the other, as a player steers
      // round a building.
      const double side = detours % 2 == 0 ? 1 : -1;
      steer({side * -dz - 0.5 * dx, side * dx - 0.5 * dz}, 0.6 + 0.4 * detours++, at);
      closestAt = protocol_.seconds();
    } else {
      steer({dx, dz}, kStepSeconds, at);
    }
    if (distance(at, to) < closest - 0.05) {
      closest = distance(at, to);
      closestAt = protocol_.seconds();
    }
  }
  ask("stick release");
  return distance(at, to) <= reach;
}

JsonValue BotPlayer::walkStraight(const std::string& path, double seconds, double radius) {
  const std::optional<Point> target = positionOf(path);
  const std::string walk = "walk-to \"" + path + "\" ";
  if (!target) return ask(walk + "1");  // it says what went
  const double until = protocol_.seconds() + seconds;
  walkToPoint(*target, seconds, std::max(radius, kWaypointReach) + 1);
  // The last steps by walk-to, which knows when the worker stands against the target.
  const Point before = workerAt();
  if (look().houseMenuOpen && distance(before, *target) < kEndsClear) return ask(walk + "0.1 " + std::to_string(kEndsClear));
  JsonValue r = ask(walk + std::to_string(std::max(1.0, std::min(4.0, until - protocol_.seconds()))) + " " +
                    std::to_string(radius));
  route_.walked(before, workerAt());
  return r;
}

bool BotPlayer::walkTo(const std::string& path, double seconds, double radius) {
  const std::optional<Point> target = positionOf(path);
  // There, or what it walked to went on the way (a node the tool's reach took from afar).
  auto reached = [&](const JsonValue& r) { return r["arrived"].boolean() || r["gone"].text() == "target"; };
  Point from = workerAt();
  JsonValue r;
  if (!target) r = walkStraight(path, seconds, radius);
  // Straight there, or along the trail and the places buildings opened when that is known
  // to be better; again another way after a stall.
  const double giveUp = protocol_.seconds() + kRoutingSeconds;
  for (int tries = 0; target && !reached(r) && tries < kReplans && protocol_.seconds() < giveUp; ++tries) {
    if (tries > 0 && !positionOf(path)) return true;  // gone while we looked for a way
    updateLandmarks(sitesSeen_);
    from = workerAt();
    const auto way = route_.plan(from, *target);
    if (!way) break;
    bool onTheWay = true;
    for (Point stop : *way) {
      onTheWay = walkToPoint(stop, 30, kWaypointReach);
      if (!onTheWay) {
        route_.learn(from, stop, false);
        route_.dropWay(from, stop);
        break;
      }
      from = stop;
    }
    if (!onTheWay) continue;
    r = walkStraight(path, seconds, radius);
    route_.learn(from, *target, reached(r));
  }
  if (reached(r)) return r["arrived"].boolean();
  if (target) lost_.emplace_back(*target, protocol_.seconds() + kLostSeconds);
  blockedUntil_[path] = protocol_.seconds() + (target && !known(*target) ? kLostSeconds : kBlockSeconds);
  if (!r.has("t")) ask("run 0.5");  // the path named nothing: let time pass all the same
  return false;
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

std::string BotPlayer::payZoneOf(const Purchase& p) {
  if (!p.zone.empty()) return p.zone;
  if (p.tile) return p.path;
  const std::string pad = padOf(p.path);
  return pad.empty() ? p.path : pad;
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
    ++boughtThisStage_;  // a walk for nothing counts against the stage's visits too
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
    // A far machine is worth the walk there and back only when it holds more than chopping
    // would bring meanwhile.
    auto at = places_.find(p.path);
    if (at == places_.end()) at = places_.emplace(p.path, positionOf(p.path)).first;
    if (at->second && p.value < kWalkWorth * distance(*at->second, v.player)) continue;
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
  // Nodes on ground already walked come first, the wanted kind before the other; ground not
  // yet reached is tried only for a kind never found on it, as a player goes looking.
  bool wantedKnown = false;
  for (const Node& n : v.nodes) wantedKnown = wantedKnown || (n.stone == stonesFirst && known(n.at));
  const Node* best = nullptr;
  int bestRank = 0;
  for (const Node& n : v.nodes) {
    if (n.progress >= 25 || blocked(n.path, v.t)) continue;
    const bool wantedKind = n.stone == stonesFirst, onKnownGround = known(n.at);
    int rank = 0;
    if (onKnownGround)
      rank = wantedKind ? 0 : 2;
    else if (wantedKind && !wantedKnown && !lost(n.at, v.t))
      rank = 1;
    else
      continue;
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
