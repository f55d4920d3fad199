/*
 * Translates between scene objects and text paths, in both directions. A path starts with "@tag",
 * a root's name or "#N", and goes on with "/name" or "#N" steps, each resolved among the children
 * of the object reached so far. When writing a path, a name is used only where it leads back to
 * the same object; elsewhere the sibling number takes its place.
 */
#include "app/protocol/object_path.h"

#include <charconv>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace protocol {

namespace {

// Where the next "/name" or "#N" step begins.
size_t stepEnd(std::string_view path, size_t from) {
  // In "House/Door#2" a search from 0 gives 5, one from 6 gives 10, and one from 11 gives the
  // path's size.
  const size_t end = path.find_first_of("/#", from);
  return end == std::string_view::npos ? path.size() : end;
}

bool parseIndex(std::string_view digits, size_t& out) {
  if (digits.empty()) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  // A number too large for size_t is refused here through the error code.
  auto res = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  return res.ec == std::errc() && res.ptr == digits.data() + digits.size();
}

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

const std::vector<eng::GameObject*>& siblingsOf(const eng::GameObject& o) {
  return o.parent() ? o.parent()->children() : o.scene().roots();
}

// Whether "/name" (or the name at the start of a path) reaches exactly this object.
bool nameAddresses(const eng::GameObject& o) {
  const std::string& name = o.name();
  // Either character would be read as the start of a new step.
  if (name.empty() || name.find_first_of("/#") != std::string::npos) return false;
  // '@' means a tag only at the very start of a path, so it rules out a root's name but not a
  // child's.
  if (!o.parent() && name.front() == '@') return false;
  // One sibling of the same name is enough to refuse: two children named "Tree" are both written
  // by number.
  for (auto* s : siblingsOf(o))
    if (s != &o && s->name() == name) return false;
  return true;
}

}  // namespace

PathLookup findByProtocolPath(const eng::Scene& scene, std::string_view path) {
  if (path.empty()) return eng::fail("empty path");
  eng::GameObject* current = nullptr;
  size_t pos = 0;
  std::string walked;  // the part of the path resolved so far, for messages

  if (path.front() == '@') {
    const size_t end = stepEnd(path, 1);
    const std::string_view tag = path.substr(1, end - 1);
    if (tag.empty()) return eng::fail("path " + quoted(path) + ": empty tag after '@'");
    current = scene.findWithTag(tag);
    if (!current) return eng::fail("no active object tagged " + quoted(tag));
    pos = end;
  } else if (path.front() != '#') {
    const size_t end = stepEnd(path, 0);
    const std::string_view name = path.substr(0, end);
    for (auto* r : scene.roots())
      if (r->name() == name && !r->pendingDestroy()) {
        current = r;
        break;
      }
    if (!current) return eng::fail("no scene root named " + quoted(name));
    pos = end;
  }
  walked = std::string(path.substr(0, pos));

  while (pos < path.size()) {
    const char step = path[pos];
    // pos is on the separator itself, so the search starts one past it.
    const size_t end = stepEnd(path, pos + 1);
    const std::string_view arg = path.substr(pos + 1, end - pos - 1);
    const std::string where = current ? quoted(walked) : std::string("the scene");
    const std::vector<eng::GameObject*>& list = current ? current->children() : scene.roots();
    eng::GameObject* next = nullptr;
    if (step == '#') {
      size_t index = 0;
      if (!parseIndex(arg, index))
        return eng::fail("path " + quoted(path) + ": '#' must be followed by a child number, not " + quoted(arg));
      if (index >= list.size()) {
        const char* noun =
            current ? (list.size() == 1 ? " child" : " children") : (list.size() == 1 ? " root" : " roots");
        return eng::fail(where + " has " + std::to_string(list.size()) + noun + ", no #" + std::to_string(index));
      }
      // Numbers count each entry of the list, including objects pending destruction, which name
      // steps pass over.
      next = list[index];
    } else {
      if (arg.empty()) return eng::fail("path " + quoted(path) + ": empty name after '/'");
      for (auto* c : list)
        if (c->name() == arg && !c->pendingDestroy()) {
          next = c;
          break;
        }
      if (!next) return eng::fail(where + " has no child named " + quoted(arg));
    }
    current = next;
    walked = std::string(path.substr(0, end));
    pos = end;
  }
  return current;
}

std::string protocolPathOf(const eng::GameObject& object) {
  std::vector<const eng::GameObject*> chain;
  // Collected from the object up to its root, then read backwards to write the root first.
  for (const eng::GameObject* o = &object; o; o = o->parent()) chain.push_back(o);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const eng::GameObject& o = **it;
    if (nameAddresses(o)) {
      // A root takes no slash. The second of two "Tree" children of the root "World" becomes
      // "World#1".
      if (o.parent()) path += '/';
      path += o.name();
    } else {
      path += '#';
      path += std::to_string(o.siblingIndex());
    }
  }
  return path;
}

}  // namespace protocol
