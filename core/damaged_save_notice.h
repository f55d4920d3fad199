#pragma once
#include <string>
#include <string_view>

#include "platform/scene/behaviour.h"

namespace eng {
class Scene;
}

namespace game {

// Tells the player, in the message panel on the first frame, that the save could not be
// read and was kept aside under `keptAs` (a file name), and that either its backup made at
// `restoredFrom` (a time as the player reads it) was put back or, with none, a new game
// began. The shell that opened the store adds it to the hub before the first frame; it
// leaves once shown.
class DamagedSaveNotice : public eng::Behaviour {
 public:
  std::string keptAs;
  std::string restoredFrom;  // empty: no backup could be used

  static std::string text(std::string_view keptAsFileName, std::string_view restoredFrom = {});

  void start() override;

  static void describe(eng::TypeBuilder<DamagedSaveNotice>& t);
};

// Adds the notice to the scene's hub (the object tagged "GameController"); false when the
// scene has none.
bool noticeDamagedSave(eng::Scene& scene, std::string_view keptAsFileName, std::string_view restoredFrom = {});

}  // namespace game
