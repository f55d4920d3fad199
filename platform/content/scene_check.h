#pragma once
#include <iosfwd>
#include <string>

namespace eng {

class TypeRegistry;

// For the executables' --check-scene FILE: checks the file without running it. Prints
// "ok: N objects, M components, K templates" to `out` and returns 0, or prints every
// error to `err`, one a line, and returns 1.
[[nodiscard]] int checkSceneFile(const std::string& path, const TypeRegistry& registry, std::ostream& out, std::ostream& err);
[[nodiscard]] int checkSceneFile(const std::string& path, const TypeRegistry& registry);  // standard output and error

}  // namespace eng
