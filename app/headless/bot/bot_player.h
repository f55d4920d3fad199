#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/headless/bot/json_value.h"
#include "app/headless/bot/route_map.h"
#include "app/headless/bot/timeline.h"
#include "app/headless/bot/world_view.h"

namespace protocol {
class Protocol;
}

namespace bot {

struct BotOptions {
  double minutes = 120;  // game time it plays at most
  bool offers = false;   // takes the reward offers, watching their videos
};

// An automatic player. It plays through the protocol only, as a player would: the stick
// (and walk-to for the last steps), taps on buttons, the simulated ad network's reports as
// a watching player sees them, and what `state`, `get` and `events` show. It chops and
// collects, pays the next site or tile it can afford, stands on exchangers and producers
// and buys upgrades in the house, and records each finished building as a milestone. It
// finds its way over the world's bridges and through its gates with a route map it learns
// as it walks, knowing no place by name.
class BotPlayer {
 public:
  BotPlayer(protocol::Protocol& protocol, BotOptions options, std::ostream& log);

  // Called after each milestone is recorded (tests take a save there).
  std::function<void(const Milestone&)> onMilestone;

  // Plays until every build site is finished or the minutes are up. True when finished.
  bool play();
  const Timeline& timeline() const { return timeline_; }

 private:
  JsonValue ask(const std::string& command);
  WorldView look();
  void enterPlay();
  void noteProgress(const WorldView& v);
  bool finished(const WorldView& v) const;
  double endTime() const { return startT_ + options_.minutes * 60; }

  // One decision and what it takes to carry it out.
  void step(const WorldView& v);
  bool handleOffer(const WorldView& v);
  bool takeRewardBox(const WorldView& v);
  bool payAffordable(const WorldView& v);
  bool buyUpgrades(const WorldView& v);
  bool collectProducers(const WorldView& v);
  bool exchange(const WorldView& v);
  void chop(const WorldView& v);

  // To an object, straight or round by the route map: whether the worker got there.
  bool walkTo(const std::string& path, double seconds, double radius);
  // The stick's straight walk to an object, stepping round what stands in the way, its last
  // steps by walk-to: walk-to's answer. The walk goes on the route map's trail.
  JsonValue walkStraight(const std::string& path, double seconds, double radius);
  // The stick held one way for a while, the trail kept as the worker goes.
  void steer(Point direction, double seconds, Point& at);
  // The stick held toward a place until there or against something.
  bool walkToPoint(Point to, double seconds, double reach);
  Point workerAt();
  // Ground the worker has walked, and places no way was found to (until a new building).
  bool known(Point p) const;
  bool lost(Point p, double now) const;
  std::optional<Point> positionOf(const std::string& path);
  // The object a site is paid on, as its behaviour names it (remembered once finished).
  std::string padOf(const std::string& site);
  // Finished buildings' places for the route map.
  void updateLandmarks(const std::vector<Purchase>& sites);
  void pay(const Purchase& p);
  void standOn(const std::string& path, const std::function<bool(const WorldView&)>& done, double seconds);
  std::string payZoneOf(const Purchase& p);
  bool blocked(const std::string& path, double now) const;

  // What the bot works toward next: the cheapest payable purchase still open.
  const Purchase* goal(const WorldView& v) const;
  Amounts need(const WorldView& v) const;
  const UpgradeRow* wantedUpgrade(const WorldView& v) const;

  protocol::Protocol& protocol_;
  BotOptions options_;
  std::ostream& log_;
  Timeline timeline_;
  double startT_ = 0;
  double nextSample_ = 0;
  RouteMap route_;
  std::vector<Purchase> sitesSeen_;  // as the last look saw them
  std::vector<std::pair<Point, double>> lost_;  // place, until
  std::map<std::string, std::string> pads_;                // site path: its pay pad
  std::map<std::string, std::optional<Point>> places_;     // machines' places, read once
  std::map<std::string, std::vector<RouteMap::Place>> landmarks_;  // finished site path: the places it opened
  std::map<std::string, bool> doneBefore_;       // site path: finished when last seen
  std::vector<std::string> stagesHeard_;         // stage reports not yet matched to a site
  std::map<std::string, double> blockedUntil_;   // targets a walk could not reach
  bool watching_ = false;                        // looks record milestones once play began
  std::set<long long> unavailable_;
  int boughtThisStage_ = 0;                      // upgrade levels bought since the last milestone
};

}  // namespace bot
