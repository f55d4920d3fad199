#pragma once
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace protocol {

// The object found, or why nothing was.
using PathLookup = eng::Result<eng::GameObject*>;

// Finds an object by its protocol path. A path starts with the name of a scene root,
// "@Tag" (the first active object with that tag, in scene order) or "#N" (root N), and
// may go on with "/name" (the first child of that name) or "#N" (child N, from 0).
// "Canvas/Shop#2/Buy", "@Player", "@GameController/Panel#0".
PathLookup findByProtocolPath(const eng::Scene& scene, std::string_view path);

// A path that names exactly this object: names where they are unique among the object's
// siblings and can be written in a path, "#N" where siblings share a name (or the name
// holds '/' or '#', or is empty).
std::string protocolPathOf(const eng::GameObject& object);

}  // namespace protocol
