#include "kill_rounds.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/spawned_process.h"

namespace killtest {

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int32_t kStartingWallet = 3000;
const std::array<const char*, 4> kCurrencies{"Money", "Ore", "Bitcoin", "Efir"};
// What an exchange turns into what: 2 of the first for 1 of the second, a tick of 10 or 20
// at a time (scale 1).
const std::array<std::pair<const char*, const char*>, 2> kExchanges{{{"Money", "Bitcoin"}, {"Ore", "Efir"}}};
constexpr long long kSmallestTick = 10;
// The producers of the scene and the wallet each pays into.
const std::map<std::string, std::string> kProducerWallets{{"Washer", "Money"}, {"BitcoinFarm", "Bitcoin"}};

// Pays every target of the scene in overlapping stays while both kinds of exchange run,
// then lets the tokens land. The worker stands on both producers from the first step on,
// so every run collects what they hold.
const char* kPayingRound = R"(frames 1
call GameController ObmenStart 1
call Builder_First StartBuild
call Builder_Most_1 StartBuild
call Tile_First PlitkaOpenStart
run 1
call GameController ObmenStop
call GameController ObmenStart2 1
call Builder_Second StartBuild
call Tile_Second PlitkaOpenStart
run 2
call GameController ObmenStop2
call Builder_First StopBuild
call Builder_Second StopBuild
call Builder_Most_1 StopBuild
call Tile_First PlitkaOpenStop
call Tile_Second PlitkaOpenStop
run 2.5
quit
)";

const char* kLook = "frames 1\nstate\nquit\n";

// Gives the producers something to pay out in the next round (one production second each)
// and the exchanges something to turn. It adds to the totals, so this run is never killed
// and the totals are read after it.
const char* kProduce = R"(frames 1
call GameController MoneyPlus 200
call GameController OrePlus 200
call Washer SpeedVoid 7
call BitcoinFarm SpeedVoid 3
run 1.01
call Washer SpeedVoid 0
call BitcoinFarm SpeedVoid 0
quit
)";

using eng::test::SpawnedProcess;

// Starts the runner on the save with `script` on its standard input; its answers go to `out`.
std::unique_ptr<SpawnedProcess> start(const Options& o, const std::filesystem::path& save, const std::string& script,
                                      const std::filesystem::path& out) {
  auto r = std::make_unique<SpawnedProcess>(
      std::vector<std::string>{o.headless.string(), "--scene", o.scene.string(), "--save", save.string()},
      SpawnedProcess::Streams{.output = out, .errors = o.workDir / "runner.err", .appendErrors = true});
  // The script is small enough for the pipe: write it all and close, as a file would end.
  if (r->started()) r->write(script);
  r->closeInput();
  return r;
}

// Runs a script to its end and gives back the answers.
std::vector<std::string> runToEnd(const Options& o, const std::filesystem::path& save, const std::string& script) {
  const auto out = o.workDir / "answers.txt";
  const auto r = start(o, save, script, out);
  if (!r->started()) return {};
  r->wait();
  std::ifstream in(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

long long heldBy(const json& target, const char* currency) {
  const long long price = target["price"].value(currency, 0);
  const long long remaining = target["remaining"].value(currency, 0);
  return price - std::max(0LL, remaining);
}

// wallet + in the air + held, per currency, from a `state` answer.
std::map<std::string, long long> totals(const json& state) {
  std::map<std::string, long long> t;
  for (const char* c : kCurrencies) {
    long long sum = state["wallets"].value(c, 0LL) + state["inflight"].value(c, 0LL);
    for (const char* list : {"sites", "tiles"})
      for (const json& target : state.value(list, json::array())) sum += heldBy(target, c);
    t[c] = sum;
  }
  // What a producer holds is paid whole into its wallet (its contents here are whole numbers).
  for (const json& p : state.value("producers", json::array())) {
    auto wallet = kProducerWallets.find(p.value("name", ""));
    if (wallet != kProducerWallets.end()) t[wallet->second] += static_cast<long long>(p.value("value", 0.0));
  }
  return t;
}

long long heldByProducers(const json& state) {
  long long held = 0;
  for (const json& p : state.value("producers", json::array())) held += static_cast<long long>(p.value("value", 0.0));
  return held;
}

// The `state` answer of a run of kLook, or a discarded value.
json look(const Options& o, const std::filesystem::path& save) {
  const auto answers = runToEnd(o, save, kLook);
  if (answers.size() < 2) return json(json::value_t::discarded);
  return json::parse(answers[1], nullptr, false);
}

struct Finished {
  bool done = false;
  json remaining;
};

}  // namespace

Report runKillRounds(const Options& o, std::ostream& log) {
  Report report;
  std::filesystem::create_directories(o.workDir);
  const auto save = o.workDir / "kill.db";
  const auto calibration = o.workDir / "calibration.db";
  for (const auto& p : {save, calibration})
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(p.string() + suffix);

  std::ostringstream fill;
  fill << "frames 1\n";
  for (const char* c : {"MoneyPlus", "OrePlus", "BitcoinPlus", "EfirPlus"})
    fill << "call GameController " << c << " " << kStartingWallet << "\n";
  fill << "quit\n";
  for (const auto& p : {save, calibration}) (void)runToEnd(o, p, fill.str());

  // How long a whole round takes here, so that the kills fall all over it. The quickest of a
  // few rounds: a first run pays for cold caches and a loaded machine slows some, and a
  // round quicker than the figure would end before its kill.
  auto roundTime = std::chrono::microseconds::max();
  for (int i = 0; i < 3; ++i) {
    const auto began = Clock::now();
    (void)runToEnd(o, calibration, kPayingRound);
    roundTime = std::min(roundTime, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began));
  }
  log << "a whole paying round takes " << roundTime.count() / 1000.0 << " ms here\n";

  std::map<std::string, Finished> finished;  // by target path

  std::mt19937_64 random(o.seed);
  const auto delayOver = [](std::chrono::microseconds round) {
    return std::uniform_int_distribution<long long>(0, std::max<long long>(round.count(), 1000));
  };
  auto delay = delayOver(roundTime);
  auto fail = [&](const std::string& what) {
    ++report.violations;
    if (report.firstFailure.empty()) report.firstFailure = what;
    log << "round " << report.rounds << ": " << what << "\n";
  };

  for (int round = 1; round <= o.rounds; ++round) {
    (void)runToEnd(o, save, kProduce);
    const json before = look(o, save);
    if (before.is_discarded()) {
      fail("no state before the round");
      continue;
    }
    const auto expected = totals(before);
    const auto r = start(o, save, kPayingRound, "/dev/null");
    if (!r->started()) {
      fail("the runner did not start: " + o.headless.string());
      break;
    }
    const auto began = Clock::now();
    const bool endedFirst = r->waitUntil(began + std::chrono::microseconds(delay(random))).has_value();
    if (endedFirst) {
      // Quicker than every round before: the machine got less busy. Later kills fall within
      // this round's time, so that most still come while it pays.
      const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began);
      if (took < roundTime) {
        roundTime = took;
        delay = delayOver(roundTime);
      }
    } else {
      r->kill();
      r->wait();
      ++report.killedMidRun;
    }
    report.rounds = round;

    const json state = look(o, save);
    if (state.is_discarded()) {
      fail("the restart gave no readable state");
      continue;
    }
    const auto now = totals(state);
    // Each exchange tick moves both wallets of its pair in one frame, so what one side lost
    // is exactly twice what the other gained, in whole ticks; nothing else moves a total.
    bool conserved = true;
    for (const auto& [from, to] : kExchanges) {
      const long long spent = expected.at(from) - now.at(from);
      const long long gained = now.at(to) - expected.at(to);
      if (spent != 2 * gained || spent < 0 || spent % kSmallestTick != 0) {
        conserved = false;
        fail(std::string(from) + " and " + to + ": " + std::to_string(spent) + " spent for " + std::to_string(gained));
      }
      if (spent > 0) ++report.exchanged;
    }
    if (conserved) ++report.conserved;
    if (heldByProducers(before) > 0 && heldByProducers(state) == 0) ++report.collected;

    for (const char* list : {"sites", "tiles"})
      for (const json& target : state.value(list, json::array())) {
        const std::string path = target.value("path", "");
        const bool done = target.value(std::string(list) == "sites" ? "finished" : "open", false);
        Finished& f = finished[path];
        if (f.done && !done) fail(path + " is no longer finished");
        if (f.done && target["remaining"] != f.remaining) fail(path + " was credited again after finishing");
        if (done && !f.done) f = {true, target["remaining"]};
      }
  }
  log << report.rounds << " kills (" << report.killedMidRun << " in the middle of a run), " << report.conserved
      << " restarts conserved every currency, " << report.violations << " violations; " << report.exchanged
      << " exchanges and " << report.collected << " collections had happened by the kill\n";
  return report;
}

}  // namespace killtest
