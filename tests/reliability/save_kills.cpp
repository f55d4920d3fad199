/*
 * Plays the game through the headless runner, kills it at random moments and checks what the save
 * holds afterwards. runKills repeats this on one save: DelayedKill sends the signal from its own
 * thread while play feeds random commands, and checkAfterKill then compares the file with the last
 * store answer. Walker carries the generator, that answer and the paused flag between them. The
 * save is not reset between rounds, so each start has to cope with what the previous kill left.
 */
#include "save_kills.h"

#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "tests/support/spawned_process.h"
#include "save_rows.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using eng::test::SpawnedProcess;

void note(KillReport& r, const std::string& failure) {
  if (r.firstFailure.empty()) r.firstFailure = failure;
}

// Kills `pid` after `delay` unless cancelled first.
class DelayedKill {
 public:
  // `fired` is set just before the signal goes.
  DelayedKill(pid_t pid, std::chrono::milliseconds delay, std::atomic<bool>& fired)
      : thread_([this, pid, delay, &fired] {
          // wait_for returns true when cancelled and false once the delay has passed, so the
          // signal goes out only in the second case.
          std::unique_lock lock(mutex_);
          if (cv_.wait_for(lock, delay, [this] { return cancelled_; })) return;
          fired = true;
          ::kill(pid, SIGKILL);
        }) {}
  // The flag is set under the lock so that the waiting thread cannot miss it. After the join no
  // signal can follow, which matters because the process number may be reused once the runner has
  // been waited for.
  ~DelayedKill() {
    {
      std::lock_guard lock(mutex_);
      cancelled_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool cancelled_ = false;
  // Declared last because members are built in this order, and the thread uses the mutex, the
  // condition variable and the flag as soon as it starts.
  std::thread thread_;
};

std::vector<std::string> pathsOf(const std::optional<std::string>& answer) {
  std::vector<std::string> out;
  if (!answer) return out;
  // Parsing without exceptions: a broken answer, or one without "paths", gives an empty list.
  auto j = nlohmann::json::parse(*answer, nullptr, false);
  if (j.is_discarded() || !j.contains("paths")) return out;
  for (const auto& p : j["paths"])
    if (p.is_string()) out.push_back(p.get<std::string>());
  return out;
}

std::string inQuotes(const std::string& word) { return "\"" + word + "\""; }

// One Walker serves all rounds of a runKills call. paused and killed are reset for each round, but
// `answered` stays, so a round killed before its first pause is still checked against an earlier
// answer.
struct Walker {
  std::mt19937_64 rng;
  std::vector<std::string> targets;  // pads, tiles, the exchanger, trees and stones
  bool paused = false;               // pause answered and no resume sent since
  std::optional<Rows> answered;      // the store answered after the last pause
  std::atomic<bool> killed = false;  // the kill of this round has been sent

  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
  // n must be at least 1, since n - 1 would wrap at zero.
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
};

// One command and its answer; nothing once the runner is gone.
std::optional<std::string> ask(SpawnedProcess& p, const std::string& command, KillReport* r = nullptr) {
  if (!p.write(command + "\n")) return std::nullopt;
  auto answer = p.readLine();
  // Refusals are counted only when a report is passed, which the start-up commands do not do. A
  // refused command is still an answer, so play goes on.
  if (r && answer && answer->starts_with("{\"error\"")) ++r->refusedCommands;
  return answer;
}

// Plays until the runner dies; false if it ended although it was never killed.
bool play(SpawnedProcess& p, Walker& w, KillReport& r) {
  // Every start brings something to pay with, so that sites, tiles and upgrades get bought.
  for (const char* start : {"frames 1", "call GameController AgreementOn", "run 1.2", "call GameController MoneyPlus 1500",
                            "call GameController OrePlus 300", "call GameController BitcoinPlus 300",
                            "call GameController EfirPlus 300"})
    if (!ask(p, start)) return true;
  // Collected anew for each process. If the runner dies during the search, the lists come back
  // empty and the first command of the loop below ends the play.
  w.targets.clear();
  for (const char* tag : {"BuildingController", "PlitkaControllerTag"})
    for (const auto& path : pathsOf(ask(p, std::string("find ") + tag))) {
      w.targets.push_back(path + "/Pad");
      w.targets.push_back(path + "/Building/Exchanger");
      w.targets.push_back(path);
    }
  w.targets.push_back("@Tree");
  w.targets.push_back("@Stone");
  w.targets.push_back("World/House/Doormat");
  for (int step = 0; step < 100000; ++step) {
    // One roll picks the action: 35 % walk, 20 % let time run, 10 % visit the shop, 10 % grant
    // something and the remaining 25 % pause. A roll of 0.6, for example, goes shopping.
    const double roll = w.uniform(0, 1);
    std::vector<std::string> commands;
    if (roll < 0.35) {
      ++r.walks;
      commands.push_back("walk-to " + inQuotes(w.targets[w.pick(w.targets.size())]) + " " +
                         std::to_string(w.uniform(2, 8)) + " 1");
    } else if (roll < 0.55) {
      commands.push_back("run " + std::to_string(w.uniform(0.1, 2)));
    } else if (roll < 0.65) {
      ++r.purchases;
      commands.push_back("walk-to World/House/Doormat 6 1");
      commands.push_back("frames 2");
      // The number runs from 0 to 10.
      commands.push_back("press Canvas/HouseMenu/Window/Rows/Upgrade" + std::to_string(w.pick(11)) + "/Controls/Buy");
    } else if (roll < 0.75) {
      ++r.grants;
      static const char* kPlus[] = {"MoneyPlus", "BitcoinPlus", "OrePlus", "EfirPlus"};
      commands.push_back(std::string("call GameController ") + kPlus[w.pick(4)] + " " + std::to_string(w.pick(800)));
      commands.push_back("frames 1");
    } else {
      ++r.pauses;
      auto paused = ask(p, "pause");
      if (!paused) return true;
      // Only this exact answer counts as paused, because the strict comparison in checkAfterKill
      // rests on it.
      if (*paused != R"({"ok":true})") {
        note(r, "pause answered " + *paused);
        continue;
      }
      w.paused = true;
      auto store = ask(p, "store");
      if (!store) return true;
      w.answered = rowsOfAnswer(*store);
      // Stand paused a moment, so that some kills come now.
      std::this_thread::sleep_for(std::chrono::milliseconds(w.pick(80)));
      if (w.killed) return true;  // it came before the resume was sent
      // Cleared before the resume is sent: from then on the game may change the save even if no
      // answer arrives, so the strict comparison would no longer be fair.
      w.paused = false;
      commands.push_back("resume");
    }
    for (const auto& c : commands)
      if (!ask(p, c, &r)) return true;
  }
  return false;
}

void checkAfterKill(const fs::path& save, const Walker& w, KillReport& r) {
  // An unsound save ends the check here, as its rows could not be relied on.
  if (integrityOf(save) != "ok") {
    ++r.unsoundAfterKill;
    note(r, "after a kill the save fails its check: " + integrityOf(save));
    return;
  }
  const fs::path backup = save.string() + ".backup";
  // A missing backup is accepted; only one that exists has to pass.
  if (fs::exists(backup) && integrityOf(backup) != "ok") {
    ++r.unsoundAfterKill;
    note(r, "after a kill the backup fails its check: " + integrityOf(backup));
  }
  if (!w.answered) return;
  auto rows = rowsOfFile(save);
  if (!rows) {
    ++r.losses;
    note(r, "the save cannot be read after a kill");
    return;
  }
  int lost = 0;
  // How strict this is depends on `paused`. If it is set, each value must be the same. Otherwise
  // play went on, so money may have fallen from 900 to 200, but a key may not vanish and an
  // upgrade level may not drop from 4 to 3.
  for (const auto& [key, value] : *w.answered) {
    auto it = rows->find(key);
    if (it == rows->end()) {
      ++lost;
      note(r, "key " + key + " answered after a pause is gone after the kill");
    } else if (w.paused && !sameValue(it->second, value)) {
      ++lost;
      note(r, "key " + key + " changed although the game stood paused");
    } else if (key.starts_with("Upgrade_Level_") && std::get_if<int32_t>(&it->second) &&
               std::get<int32_t>(it->second) < std::get<int32_t>(value)) {
      ++lost;
      note(r, "upgrade " + key + " went back");
    }
  }
  // The loop above walks the answered keys only, so the sizes are compared to catch keys that were
  // added.
  if (w.paused && rows->size() != w.answered->size()) {
    ++lost;
    note(r, "keys came or went although the game stood paused");
  }
  r.losses += lost;
}

}  // namespace

// Sums the workers' figures; a failure already noted here is kept over the other report's.
void KillReport::add(const KillReport& o) {
  kills += o.kills;
  killedWhilePaused += o.killedWhilePaused;
  losses += o.losses;
  unsoundAfterKill += o.unsoundAfterKill;
  crashes += o.crashes;
  pauses += o.pauses;
  walks += o.walks;
  purchases += o.purchases;
  grants += o.grants;
  refusedCommands += o.refusedCommands;
  sitesBuilt += o.sitesBuilt;
  tilesOpened += o.tilesOpened;
  levelsBought += o.levelsBought;
  if (firstFailure.empty()) firstFailure = o.firstFailure;
}

KillReport runKills(const fs::path& headless, const fs::path& workDir, int kills, uint64_t seed) {
  KillReport r;
  fs::create_directories(workDir);
  const fs::path save = workDir / "save.db";
  // The generator runs on from round to round, so the rounds differ although the Walker is seeded
  // once.
  Walker w{std::mt19937_64(seed), {}, false, std::nullopt};
  for (int round = 0; round < kills; ++round) {
    SpawnedProcess p({headless.string(), "--save", save.string(), "--quiet", "--seed", std::to_string(seed + round)},
                     {.errors = workDir / "stderr.txt"});
    if (!p.started()) {
      note(r, "cannot start " + headless.string());
      // Counted as a crash, and since the loop stops, the number of kills also falls short of what
      // was asked for.
      ++r.crashes;
      break;
    }
    w.paused = false;
    w.killed = false;
    bool ended;
    {
      // Most kills come within a few seconds of play; a few right at the start.
      DelayedKill killer(p.pid(), std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 3000)(w.rng)),
                         w.killed);
      // The enclosing block ends the killer before the runner is waited for, so the signal can
      // only reach a process that has not been reaped.
      ended = !play(p, w, r);
    }
    // play used up its steps, so the runner may still be up and has to be stopped here.
    if (ended) p.kill();
    p.closeInput();
    const int status = p.wait();
    ++r.kills;
    // Any other end, be it an exit code or a different signal, means the runner stopped of its own
    // accord.
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      ++r.crashes;
      note(r, "the runner ended by itself (status " + std::to_string(status) + "), see " +
                  (workDir / "stderr.txt").string());
    }
    if (w.paused) ++r.killedWhilePaused;
    checkAfterKill(save, w, r);
  }
  // Read once, after the last round, so these figures describe the progress the save has gathered
  // over all rounds. A stored level counts one less than its value: 4 adds 3.
  for (const auto& [key, value] : rowsOfFile(save).value_or(Rows{})) {
    if (key.starts_with("Prefs_Build_Unlock_")) ++r.sitesBuilt;
    if (key.starts_with("Prefs_Plitka_Unlock_")) ++r.tilesOpened;
    if (key.starts_with("Upgrade_Level_") && std::get_if<int32_t>(&value)) r.levelsBought += std::get<int32_t>(value) - 1;
  }
  return r;
}

}  // namespace reliability
