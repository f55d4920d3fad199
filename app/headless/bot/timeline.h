#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/headless/bot/world_view.h"

namespace bot {

// One milestone of a run: when (game seconds), what, and the wallets at that moment.
struct Milestone {
  double t = 0;
  std::string stage;
  Amounts wallets{};
};

// The milestones of one run, in the order they happened. Everything it writes depends on
// game time and the wallets only, so one seed writes the same bytes every run.
class Timeline {
 public:
  // Adds the milestone and prints its line ("  12:34.5  Washer  Money 40 ...") on `log`.
  void add(Milestone m, std::ostream& log);
  // A row of the CSV with no stage: the wallets between milestones, for the chart.
  void sample(double t, const Amounts& wallets) { rows_.push_back({t, "", wallets}); }
  const std::vector<Milestone>& milestones() const { return milestones_; }
  bool has(const std::string& stage) const;

  // Every milestone as a table: stage, game time, time since the one before, the wallets.
  void writeTable(std::ostream& out) const;
  // CSV with a header: t,stage,Money,Bitcoin,Ore,Efir (seconds with one decimal): the
  // milestones and the samples in time order, a sample's stage empty.
  void writeCsv(std::ostream& out) const;

 private:
  std::vector<Milestone> milestones_;
  std::vector<Milestone> rows_;  // milestones and samples, as they came
};

// Game seconds as "m:ss.s" (minutes unbounded).
std::string clockText(double seconds);

}  // namespace bot
