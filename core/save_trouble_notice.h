#pragma once
#include <string>
#include <string_view>

#include "platform/scene/behaviour.h"

namespace eng {
class Scene;
}

namespace game {

// Tells the player, in the message panel, when the save stops reaching the disk (a full
// disk, say) and again when it works once more. The game plays on meanwhile: the store
// keeps every change and writes it with the first commit that works. The shell that
// opened a store on a file adds it to the hub before the first frame.
class SaveTroubleNotice : public eng::Behaviour {
 public:
  // The cause last told to the player; empty while saving works.
  std::string toldCause;

  static std::string troubleText(std::string_view cause);
  static std::string recoveredText();

  void frame() override;

  static void describe(eng::TypeBuilder<SaveTroubleNotice>& t);
};

// Adds the notice to the scene's hub (the object tagged "GameController"); false when the
// scene has none.
bool watchSaveTrouble(eng::Scene& scene);

}  // namespace game
