/*
 * Loads or checks a scene, from text or from a file, with every entry point ending in run(). There
 * the text becomes a plan, the plan's animators are checked, and the plan is built into the target
 * scene or a scratch one; each step adds to one shared error list that decides the result. A null
 * target means checking only.
 */
#include "platform/content/scene_loader.h"

#include <fstream>
#include <sstream>

#include "platform/anim/animation_library.h"
#include "platform/content/detail/animation_reader.h"
#include "platform/content/detail/scene_builder.h"
#include "platform/content/detail/scene_reader.h"
#include "platform/scene/scene.h"

namespace eng {

namespace {

// Scene files are small; anything past this is not one.
constexpr size_t kMaxFileBytes = 64u << 20;

SceneLoadResult run(const TypeRegistry& registry, Scene* target, std::string_view text, std::string_view fileName,
                    const SceneLoadOptions& options) {
  SceneLoad result;
  content::ErrorList errors{std::string(fileName)};
  content::ScenePlan plan = content::readScenePlan(text, registry, {options.maxObjects, options.maxValues}, errors);
  result.settings = plan.settings;
  result.counts.templates = plan.templateCount;
  result.counts.objects = content::countObjects(plan);
  result.counts.components = content::countComponents(plan);
  // An overflowed plan skips this check and the scratch build below.
  if (!plan.overflowed) {
    // Controllers a scene already has (from a file loaded before) count as known.
    const AnimationLibrary* library = target ? target->findSystem<AnimationLibrary>() : nullptr;
    // Without a target there is no library, so the lookup answers false for every name.
    content::checkAnimators(plan, registry, [library](std::string_view name) {
      return library && library->find(name) != nullptr;
    }, errors);
  }
  if (errors.empty() && target) {
    // Runs before the build, which can still report errors of its own, so a load may fail after
    // this callback has been called.
    if (options.beforeBuild) options.beforeBuild(plan.settings);
    result.roots = content::buildScenePlan(plan, *target, options.parent, errors, /*wake=*/true);
  } else if (!plan.roots.empty() && !plan.overflowed) {
    // Checking, or the file already has errors: build into a scene that never wakes, since
    // some mistakes only show when a field takes its value, and every error is reported.
    Scene scratch(registry);
    (void)content::buildScenePlan(plan, scratch, nullptr, errors, /*wake=*/false);
  }
  // Tested after building because either build may have added errors; a failure returns only
  // those, without settings, counts or roots.
  if (!errors.empty()) return fail(errors.take());
  return result;
}

bool readFile(const std::string& path, std::string& text, std::string& problem) {
  // Binary mode keeps the size found by seeking equal to the bytes read, with no line-ending
  // translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "cannot open the file";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 when the stream cannot report a position.
  if (size < 0) {
    problem = "cannot read the file";
    return false;
  }
  // Checked before the resize, so an oversized file costs no memory. The limit is 67108864 bytes,
  // which the message shifts back to 64 MB; a file of exactly that size passes.
  if (size_t(size) > kMaxFileBytes) {
    problem = "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    return false;
  }
  in.seekg(0, std::ios::beg);
  text.resize(size_t(size));
  // An empty file skips the read and goes on as empty text; a short read sets the stream's fail
  // state and is reported.
  if (size > 0 && !in.read(text.data(), size)) {
    problem = "cannot read the file";
    return false;
  }
  return true;
}

SceneLoadResult unreadable(const std::string& path, std::string problem) {
  return fail(std::vector<LoadError>{LoadError{path, "", std::move(problem)}});
}

}  // namespace

SceneLoadResult loadSceneText(Scene& scene, std::string_view text, std::string_view fileName,
                              const SceneLoadOptions& options) {
  return run(scene.types(), &scene, text, fileName, options);
}

SceneLoadResult loadSceneFile(Scene& scene, const std::string& path, const SceneLoadOptions& options) {
  std::string text, problem;
  if (!readFile(path, text, problem)) return unreadable(path, std::move(problem));
  return loadSceneText(scene, text, path, options);
}

SceneLoadResult checkSceneText(const TypeRegistry& registry, std::string_view text, std::string_view fileName,
                               const SceneLoadOptions& options) {
  // The caller's options stay untouched; the copy drops the parent, since a check places nothing
  // in a real scene.
  SceneLoadOptions o = options;
  o.parent = nullptr;
  return run(registry, nullptr, text, fileName, o);
}

SceneLoadResult checkScene(const TypeRegistry& registry, const std::string& path, const SceneLoadOptions& options) {
  std::string text, problem;
  if (!readFile(path, text, problem)) return unreadable(path, std::move(problem));
  return checkSceneText(registry, text, path, options);
}

}  // namespace eng
