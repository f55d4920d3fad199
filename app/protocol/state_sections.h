#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/protocol/scene_reading.h"

namespace protocol {

// One key of the `state` snapshot: a function of the scene giving that key's value as
// JSON text, or nothing when the scene has no such part (the key is then left out).
// Sections that look for components by type read them through the snapshot's one walk.
using StateSection = std::function<std::optional<std::string>(SceneView&)>;
using SceneSection = std::function<std::optional<std::string>(eng::Scene&)>;

// The keys of `state`, in the order they were added. Each part of the game that a driver
// needs to watch adds its own section (see addGameStateSections).
class StateSections {
 public:
  // A second section of one name replaces the first, keeping its place.
  void add(std::string name, StateSection section);
  void add(std::string name, SceneSection section);
  // {"name": value, ...} over every section that answered.
  std::string snapshot(eng::Scene& scene) const;
  std::vector<std::string> names() const;

 private:
  struct Entry {
    std::string name;
    StateSection section;
  };
  std::vector<Entry> sections_;
};

// "t", "Loading", "wallets" and "player"; the game's later parts append theirs here.
void addGameStateSections(StateSections& sections);

}  // namespace protocol
