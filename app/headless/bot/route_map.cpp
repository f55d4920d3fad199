#include "app/headless/bot/route_map.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

namespace bot {

namespace {
constexpr double kCellMetres = 3;     // guesses from places this close count as one
constexpr double kCrumbMetres = 3;    // the trail keeps a place every this many metres
constexpr double kSameCrumb = 1;      // two samples this close are one place: less than the
                                      // worker's width twice plus the thinnest fence, so that
                                      // places on the two sides of a fence stay apart
constexpr double kClearance = 1.2;    // a guessed leg passing this close to where the worker stuck is a wall
constexpr double kSameHeading = 0.5;  // cosine: headings within 60 degrees are one way
constexpr double kEndsClear = 4;      // ... unless that is by the leg's goal, what it stood against
constexpr double kGridMetres = 4;     // the trail's places are looked up by squares this big
constexpr double kStartReach = 6;     // the worker joins the trail this far from it
constexpr double kPlaceReach = 14;    // a building's place joins another this close (a bridge's ends)
constexpr double kPlaceToTrail = 5;   // ... and the trail this close (a walk passed it)
constexpr double kGoalReach = 6;      // the goal is guessed at from the trail this far off
constexpr double kGoalNearPlace = 26;  // ... and from a building's place this far
constexpr size_t kNearestPlaces = 3;  // places nearest a goal that may always guess at it
constexpr double kFrontierMetres = 6;  // a place this far from the trail is new ground
constexpr double kGuessPenalty = 8;
constexpr double kLongestStep = 5;    // metres between two samples that still count as one way   // metres a guessed leg is worth beyond its length
}  // namespace

RouteMap::Cell RouteMap::cellOf(Point p) {
  return {int(std::lround(p.x / kCellMetres)), int(std::lround(p.z / kCellMetres))};
}

RouteMap::Leg RouteMap::legOf(Point a, Point b) {
  const Cell x = cellOf(a), y = cellOf(b);
  return x < y ? Leg{x, y} : Leg{y, x};
}

RouteMap::Cell RouteMap::squareOf(Point p) {
  return {int(std::floor(p.x / kGridMetres)), int(std::floor(p.z / kGridMetres))};
}

int RouteMap::nearestCrumb(Point p, double within) const {
  int best = -1;
  const Cell lo = squareOf({p.x - within, p.z - within}), hi = squareOf({p.x + within, p.z + within});
  for (int x = lo.first; x <= hi.first; ++x)
    for (int z = lo.second; z <= hi.second; ++z) {
      auto it = grid_.find({x, z});
      if (it == grid_.end()) continue;
      for (int i : it->second) {
        const double d = distance(p, crumbs_[size_t(i)]);
        if (d <= within && (best < 0 || d < distance(p, crumbs_[size_t(best)]))) best = i;
      }
    }
  return best;
}

int RouteMap::crumbAt(Point p) {
  const int near = nearestCrumb(p, kSameCrumb);
  if (near >= 0) return near;
  crumbs_.push_back(p);
  trail_.emplace_back();
  grid_[squareOf(p)].push_back(int(crumbs_.size() - 1));
  return int(crumbs_.size() - 1);
}

void RouteMap::walked(Point from, Point to) {
  // A jump too long to be sure of what lies between (a walk that slid round a corner) joins
  // nothing; a shorter one leaves a place every few metres along it.
  if (distance(from, to) > kLongestStep) {
    crumbAt(to);
    return;
  }
  const int steps = std::max(1, int(distance(from, to) / kCrumbMetres));
  int before = crumbAt(from);
  for (int i = 1; i <= steps; ++i) {
    const double f = double(i) / steps;
    const int at = crumbAt({from.x + (to.x - from.x) * f, from.z + (to.z - from.z) * f});
    if (at != before) {
      auto& a = trail_[size_t(before)];
      if (std::find(a.begin(), a.end(), at) == a.end()) {
        a.push_back(at);
        trail_[size_t(at)].push_back(before);
      }
    }
    before = at;
  }
}

void RouteMap::stuckAt(Point p, Point heading) {
  auto& square = stuck_[squareOf(p)];
  for (const Stuck& q : square)
    if (distance(p, q.at) < kSameCrumb / 2 && q.heading.x * heading.x + q.heading.z * heading.z > kSameHeading) return;
  square.push_back({p, heading});
}

void RouteMap::opened(Point near, double metres) {
  for (auto& [square, points] : stuck_)
    std::erase_if(points, [&](const Stuck& q) { return distance(q.at, near) <= metres; });
}

bool RouteMap::blockedBySomething(Point a, Point b) const {
  const Cell lo = squareOf({std::min(a.x, b.x) - kClearance, std::min(a.z, b.z) - kClearance});
  const Cell hi = squareOf({std::max(a.x, b.x) + kClearance, std::max(a.z, b.z) + kClearance});
  const double dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
  for (int x = lo.first; x <= hi.first; ++x)
    for (int z = lo.second; z <= hi.second; ++z) {
      auto it = stuck_.find({x, z});
      if (it == stuck_.end()) continue;
      for (const Stuck& s : it->second) {
        const Point q = s.at;
        // By the goal: what the worker stood against was the goal itself.
        if (distance(q, b) < kEndsClear) continue;
        // From where it stood, only the way it could not go is shut.
        if (distance(q, a) < kClearance) {
          if (len2 > 0 && (dx * s.heading.x + dz * s.heading.z) / std::sqrt(len2) > kSameHeading) return true;
          continue;
        }
        const double f = len2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.z - a.z) * dz) / len2, 0.0, 1.0) : 0;
        if (distance(q, {a.x + f * dx, a.z + f * dz}) < kClearance) return true;
      }
    }
  return false;
}

void RouteMap::dropWay(Point from, Point to) {
  const int a = nearestCrumb(from, kCrumbMetres), b = nearestCrumb(to, kCrumbMetres);
  if (a < 0 || b < 0) return;
  std::erase(trail_[size_t(a)], b);
  std::erase(trail_[size_t(b)], a);
}

void RouteMap::learn(Point from, Point to, bool gotThere) {
  if (gotThere)
    walls_.erase(legOf(from, to));
  else
    walls_.insert(legOf(from, to));
}

bool RouteMap::known(Point p, double metres) const { return nearestCrumb(p, metres) >= 0; }

std::vector<int> RouteMap::crumbsNear(Point p, double within) const {
  std::vector<int> out;
  const Cell lo = squareOf({p.x - within, p.z - within}), hi = squareOf({p.x + within, p.z + within});
  for (int x = lo.first; x <= hi.first; ++x)
    for (int z = lo.second; z <= hi.second; ++z)
      if (auto it = grid_.find({x, z}); it != grid_.end())
        for (int i : it->second)
          if (distance(p, crumbs_[size_t(i)]) <= within) out.push_back(i);
  return out;
}

std::optional<std::vector<Point>> RouteMap::plan(Point from, Point to) const {
  // Nodes: the trail's places, the buildings' places, the start and the goal.
  const size_t crumbs = crumbs_.size(), places = places_.size();
  const size_t start = crumbs + places, goal = start + 1, n = goal + 1;
  auto at = [&](size_t i) { return i < crumbs ? crumbs_[i] : i < start ? places_[i - crumbs].at : i == start ? from : to; };
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // A guessed leg costs its length and more; a long one more again, so that a known trail
  // wins over a long straight hope.
  auto guess = [&](size_t a, size_t b) -> double {
    const double d = distance(at(a), at(b));
    if (walls_.contains(legOf(at(a), at(b))) || blockedBySomething(at(a), at(b))) return -1;
    return d + kGuessPenalty + std::max(0.0, d - kGoalNearPlace) / 2;
  };
  // Who joins whom by a guess, looked up once.
  std::vector<std::vector<int>> placeCrumbs(places);
  std::map<int, std::vector<size_t>> crumbPlaces;
  std::vector<bool> frontier(places);
  for (size_t p = 0; p < places; ++p) {
    placeCrumbs[p] = crumbsNear(places_[p].at, kPlaceToTrail);
    for (int c : placeCrumbs[p]) crumbPlaces[c].push_back(crumbs + p);
    // A building's place no walk has passed yet: the way onto new ground, a long guess from
    // it worth trying (from places already walked, the trail knows better).
    frontier[p] = nearestCrumb(places_[p].at, kFrontierMetres) < 0;
  }
  // With no new ground left, the few places nearest the goal may still be guessed from at
  // any distance: the walk gets as near as the map knows and heads on from there.
  std::vector<size_t> nearest;
  for (size_t p = 0; p < places; ++p)
    if (!places_[p].passOnly && !walls_.contains(legOf(places_[p].at, to)) && !blockedBySomething(places_[p].at, to))
      nearest.push_back(p);
  const size_t keep = std::min(nearest.size(), kNearestPlaces);
  std::partial_sort(nearest.begin(), nearest.begin() + long(keep), nearest.end(), [&](size_t a, size_t b) {
    return distance(places_[a].at, to) < distance(places_[b].at, to);
  });
  for (size_t i = 0; i < keep; ++i) frontier[nearest[i]] = true;
  const std::vector<int> startCrumbs = crumbsNear(from, kStartReach);
  const std::vector<int> goalCrumbs = crumbsNear(to, kGoalReach);
  std::vector<bool> nearGoal(crumbs, false);
  for (int c : goalCrumbs) nearGoal[size_t(c)] = true;

  std::vector<double> best(n, kInf);
  std::vector<size_t> before(n, n);
  using Entry = std::pair<double, size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  best[start] = 0;
  open.push({0, start});
  auto reach = [&](size_t u, size_t v, double c) {
    if (c >= 0 && best[u] + c < best[v]) {
      best[v] = best[u] + c;
      before[v] = u;
      open.push({best[v], v});
    }
  };
  while (!open.empty()) {
    const auto [cost, u] = open.top();
    open.pop();
    if (cost > best[u]) continue;
    if (u == goal) break;
    const bool isPlace = u >= crumbs && u < start;
    if (u < crumbs) {
      if (nearGoal[u]) reach(u, goal, guess(u, goal));
      for (int v : trail_[u]) reach(u, size_t(v), distance(at(u), at(size_t(v))));
      if (auto it = crumbPlaces.find(int(u)); it != crumbPlaces.end())
        for (size_t p : it->second) reach(u, p, guess(u, p));
      continue;
    }
    if (u == start || (isPlace && !places_[u - crumbs].passOnly &&
                       (frontier[u - crumbs] || distance(at(u), to) <= kGoalNearPlace)))
      reach(u, goal, guess(u, goal));
    for (size_t p = crumbs; p < start; ++p)
      if (p != u && distance(at(u), at(p)) <= kPlaceReach) reach(u, p, guess(u, p));
    for (int c : u == start ? startCrumbs : placeCrumbs[u - crumbs]) reach(u, size_t(c), guess(u, size_t(c)));
  }
  if (best[goal] == kInf) return std::nullopt;
  std::vector<Point> through;
  for (size_t i = before[goal]; i != start && i != n; i = before[i]) through.push_back(at(i));
  std::reverse(through.begin(), through.end());
  return through;
}

}  // namespace bot
