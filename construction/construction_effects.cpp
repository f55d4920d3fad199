#include "construction/construction_effects.h"

namespace game {

void runConstructionEffect(GameController&, std::string_view) {}

}  // namespace game
