#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Scene;
}

namespace protocol {

// One key of the `state` snapshot: a function of the scene giving that key's value as
// JSON text, or nothing when the scene has no such part (the key is then left out).
using StateSection = std::function<std::optional<std::string>(eng::Scene&)>;

// The keys of `state`, in the order they were added. Each part of the game that a driver
// needs to watch adds its own section (see addGameStateSections).
class StateSections {
 public:
  // A second section of one name replaces the first, keeping its place.
  void add(std::string name, StateSection section);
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
