#pragma once
#include <string_view>

namespace eng {

class GameObject;

// Follows a path of child segments from `root`: "" is root itself, "2/Hand" is the child
// named "Hand" of root's child 2. A segment of digits only is a child index, any other
// segment the first direct child of that name. Null when a step does not exist.
GameObject* findRelative(GameObject& root, std::string_view path);

// Whether the path is well formed: "" or segments that are not empty.
bool isValidRelativePath(std::string_view path);

}  // namespace eng
