/*
 * Keeps a bot run's progress and prints it three ways: a log line as each milestone arrives, a
 * closing table and a CSV. A milestone goes into both lists, while a sample reaches only the CSV
 * rows, so the table and has() never see samples. Nothing is sorted here, so callers must add
 * entries in time order.
 */
#include "app/headless/bot/timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace bot {

std::string clockText(double seconds) {
  // Rounding to whole tenths first lets the carry reach the minutes: 59.96 becomes 600 tenths and
  // prints 1:00.0, not 0:60.0. Negative times count as zero.
  const long long tenths = std::llround(std::max(0.0, seconds) * 10);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld.%lld", tenths / 600, (tenths / 10) % 60, tenths % 10);
  return buf;
}

namespace {
std::string fixed1(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}
}  // namespace

void Timeline::add(Milestone m, std::ostream& log) {
  log << "[bot] " << clockText(m.t) << "  " << m.stage;
  for (size_t i = 0; i < kWalletCount; ++i) log << "  " << kWalletNames[i] << ' ' << m.wallets[i];
  log << '\n' << std::flush;
  // This copy must come before the move below, which may leave m without its stage.
  rows_.push_back(m);
  milestones_.push_back(std::move(m));
}

bool Timeline::has(const std::string& stage) const {
  return std::any_of(milestones_.begin(), milestones_.end(), [&](const Milestone& m) { return m.stage == stage; });
}

void Timeline::writeTable(std::ostream& out) const {
  size_t width = 5;
  for (const Milestone& m : milestones_) width = std::max(width, m.stage.size());
  char line[256];
  std::snprintf(line, sizeof line, "%-*s  %10s  %9s  %9s  %9s  %9s  %9s\n", int(width), "stage", "game time", "step",
                "Money", "Bitcoin", "Ore", "Efir");
  out << line;
  // The first step counts from game time zero: milestones at 60 and 90 seconds show steps of
  // 1:00.0 and 0:30.0.
  double before = 0;
  for (const Milestone& m : milestones_) {
    std::snprintf(line, sizeof line, "%-*s  %10s  %9s  %9lld  %9lld  %9lld  %9lld\n", int(width), m.stage.c_str(),
                  clockText(m.t).c_str(), clockText(m.t - before).c_str(), m.wallets[kMoney], m.wallets[kBitcoin],
                  m.wallets[kOre], m.wallets[kEfir]);
    out << line;
    before = m.t;
  }
}

void Timeline::writeCsv(std::ostream& out) const {
  out << "t,stage";
  for (const char* name : kWalletNames) out << ',' << name;
  out << '\n';
  for (const Milestone& m : rows_) {
    out << fixed1(m.t) << ',' << m.stage;
    for (long long v : m.wallets) out << ',' << v;
    out << '\n';
  }
}

}  // namespace bot
