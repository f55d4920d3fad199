#pragma once
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "app/headless/bot/world_view.h"

namespace bot {

// What the bot has learned of the ways between places, as a player learns a map: the trail
// of every place the worker has walked (each step of it a known way), the places finished
// buildings open (a bridge's pad, middle and far end; where a gate stood), and the straight
// guesses that stalled (known walls). A way to a place is planned along the trail, through
// the buildings' places, with short guesses at the ends.
class RouteMap {
 public:
  // The worker went from one place to the other.
  void walked(Point from, Point to);
  // A step of the trail that no longer leads (something stands there now).
  void dropWay(Point from, Point to);
  // The worker stood stuck there: something solid is in front of it. Guessed legs keep
  // clear of such places until a building opens what stood there.
  void stuckAt(Point p, Point heading);
  void opened(Point near, double metres);
  // A place a finished building opens; one only passed through (a bridge's middle, over the
  // water) is no place to head off from toward a goal.
  struct Place {
    Point at;
    bool passOnly = false;
  };
  void setLandmarks(std::vector<Place> places) { places_ = std::move(places); }
  void learn(Point from, Point to, bool gotThere);
  // A new building may have opened a way or a gate: the guesses that stalled are tried again.
  void forgetWalls() { walls_.clear(); }
  bool knownWall(Point from, Point to) const { return walls_.contains(legOf(from, to)); }
  // Within `metres` of the trail.
  bool known(Point p, double metres) const;
  // The places to walk through, in order, from `from` to `to` (neither included); empty when
  // the straight way is the best guess, nullopt when every guess is a known wall.
  std::optional<std::vector<Point>> plan(Point from, Point to) const;

 private:
  using Cell = std::pair<int, int>;
  using Leg = std::pair<Cell, Cell>;
  static Cell cellOf(Point p);
  static Leg legOf(Point a, Point b);
  static Cell squareOf(Point p);
  int crumbAt(Point p);  // the trail's place there, added when there is none
  int nearestCrumb(Point p, double within) const;
  std::vector<int> crumbsNear(Point p, double within) const;

  std::vector<Point> crumbs_;
  std::vector<std::vector<int>> trail_;  // each crumb's neighbours on the trail
  std::map<Cell, std::vector<int>> grid_;  // crumbs by square
  bool blockedBySomething(Point a, Point b) const;
  struct Stuck {
    Point at, heading;  // where the worker stood and the way it could not go (unit)
  };
  std::map<Cell, std::vector<Stuck>> stuck_;  // by square
  std::vector<Place> places_;
  std::set<Leg> walls_;
};

}  // namespace bot
