/*
 * Enters six behaviour classes in the type registry, each under a string spelled exactly like its
 * class, so renaming a class does not by itself change the name it is registered under.
 */
#include "construction/construction_types.h"

#include "construction/builder_sc.h"
#include "construction/open_sc.h"
#include "construction/opoveshenie_sc.h"
#include "construction/plitka_controller.h"
#include "construction/visual_build_sc.h"
#include "construction/visual_buidl_phfysic.h"
#include "platform/scene/type_registry.h"

namespace game {

void registerConstructionTypes(eng::TypeRegistry& registry) {
  registry.add<BuilderSC>("BuilderSC");
  registry.add<PlitkaController>("PlitkaController");
  registry.add<OpenSC>("OpenSC");
  registry.add<OpoveshenieSC>("OpoveshenieSC");
  registry.add<VisualBuildSC>("VisualBuildSC");
  registry.add<VisualBuidlPhfysic>("VisualBuidlPhfysic");
}

}  // namespace game
