#pragma once
// A world for the construction effects and the guided sequences (fixtures/effects_world.json):
// the hub with the advert service, the Ore and Efir counters, 17 switched buttons (odd ones
// shown at first), two tile blocks (the second hidden at first), the arrows, both houses, the joystick with the player
// controller and its camera targets, the camera rig, a site for each effect with a
// switch of its own, one with a name the game does not know, and the second and third
// bridges carrying the camera targets Most2 and Most3, and one tile. Every site costs 5 Money.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "construction/builder_sc.h"
#include "core/game_controller.h"
#include "core/save_keys.h"
#include "core/sequence_line.h"
#include "platform/services/event_lines.h"
#include "player/player_controller.h"
#include "tests/support/game_world.h"

namespace game::test {

struct EffectsWorld : testsupport::GameWorld {
  PlayerController* pc = nullptr;

  static std::string path() { return testsupport::fixturePath("construction", "effects_world.json"); }

  // Starts the world over the store; in play, the consent is given and loading runs out.
  void start(bool inPlay = true) {
    if (inPlay) store.setInt(keys::ConsentAccept, 1);
    open(path());
    pc = &component<PlayerController>("Canvas/JoystickBG");
    frames(1);
    if (inPlay) seconds(1.1);
    logged.take();
    haptics.take();
  }

  // Marks the sites finished in the store, as a game that built them leaves it.
  void saveFinished(std::initializer_list<const char*> names) {
    open(path());
    frames(1);
    for (const char* name : names) store.setInt(keys::indexed(keys::PrefsBuildUnlock, site(name).index), 1);
  }

  void frames(int n) { loop->runFixedFrames(uint64_t(n)); }
  void seconds(double s) { loop->runForSeconds(s); }

  BuilderSC& site(const char* name) { return component<BuilderSC>(name); }
  // Pays the whole price at once: the site finishes now.
  void finish(const char* name) { site(name).BuildGC_D(site(name).BuildCount_Dollar); }

  bool shown(std::string_view path) const { return at(path).activeSelf(); }
  bool entry(size_t i) const { return gc->LockUnlockButton[i]->activeSelf(); }
  std::vector<bool> entries() const {
    std::vector<bool> out;
    for (size_t i = 0; i < gc->LockUnlockButton.size(); ++i) out.push_back(entry(i));
    return out;
  }

  // The stages reported since the world started, in order.
  std::vector<std::string> stages() const {
    std::vector<std::string> out;
    const std::string prefix = std::string(eng::kAnalyticsLinePrefix) + "stage_name - ";
    for (const auto& e : logged.entries())
      if (e.message.starts_with(prefix)) out.push_back(e.message.substr(prefix.size()));
    return out;
  }
  // The sequence lines ("<name> start", "<name> end") logged so far, without taking them.
  std::vector<std::string> sequenceLines() const {
    std::vector<std::string> out;
    for (const auto& e : logged.entries())
      if (e.message.starts_with(kSequenceLinePrefix)) out.push_back(e.message.substr(kSequenceLinePrefix.size()));
    return out;
  }
  // Runs until no sequence routine is left (at most `limit` seconds of game time).
  void runSequencesOut(double limit = 30) {
    const double end = now() + limit;
    while (now() < end && anySequence()) frames(1);
  }
  bool anySequence() const {
    for (const char* name : {"ObuchenieCameraHouseIE", "HouseUpgradeIE", "DrillerIE", "ObuchenieBridgeOpenIE"})
      if (gc->routineRunning(name)) return true;
    return false;
  }
};

}  // namespace game::test
