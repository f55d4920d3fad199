/*
 * Enters MeshRenderer and Camera in the given registry under fixed names.
 */
#include "platform/scene/mesh_renderer.h"

namespace eng {

void registerSceneTypes(TypeRegistry& registry) {
  registry.add<MeshRenderer>("MeshRenderer");
  registry.add<Camera>("Camera");
}

}  // namespace eng
