/*
 * Runs the file check and turns its result into text and an exit status for a command line. The
 * shorter overload uses the standard streams.
 */
#include "platform/content/scene_check.h"

#include <iostream>

#include "platform/content/scene_loader.h"

namespace eng {

int checkSceneFile(const std::string& path, const TypeRegistry& registry, std::ostream& out, std::ostream& err) {
  const SceneLoadResult result = checkScene(registry, path);
  if (!result) {
    const std::vector<LoadError>& errors = result.error();
    err << formatErrors(errors);
    // A total follows the listed errors, worded "1 error" or "3 errors".
    err << path << ": " << errors.size() << (errors.size() == 1 ? " error" : " errors") << "\n";
    return 1;
  }
  out << "ok: " << result->counts.objects << " objects, " << result->counts.components << " components, "
      << result->counts.templates << " templates\n";
  return 0;
}

int checkSceneFile(const std::string& path, const TypeRegistry& registry) {
  return checkSceneFile(path, registry, std::cout, std::cerr);
}

}  // namespace eng
