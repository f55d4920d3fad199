/*
 * Does the small jobs the plan types need: replacing a field's earlier value, collecting errors
 * with duplicates dropped, and writing errors and JSON pointers as text.
 */
#include "platform/content/detail/scene_plan.h"

namespace eng::content {

void PlanComponent::setField(PlanField f) {
  for (auto& existing : fields)
    if (existing.info == f.info) {
      existing = std::move(f);
      return;
    }
  fields.push_back(std::move(f));
}

void ErrorList::add(std::string_view path, std::string message) {
  // The list tops out at kMaxErrors + 1 entries, the last being the closing notice, so from then
  // on each call returns here and seen_ is no longer needed.
  if (errors_.size() > kMaxErrors) return;
  if (errors_.size() == kMaxErrors) {
    errors_.push_back(LoadError{file_, "", "more errors follow; the first " + std::to_string(kMaxErrors) +
                                               " are listed"});
    seen_.clear();
    return;
  }
  if (!seen_.emplace(path, message).second) return;
  errors_.push_back(LoadError{file_, std::string(path), std::move(message)});
}

std::string pointerJoin(std::string_view base, std::string_view key) {
  std::string out(base);
  out += '/';
  // JSON pointers give '~' and '/' a meaning of their own, so key "a/b~c" under "/x" becomes
  // "/x/a~1b~0c".
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string pointerJoin(std::string_view base, size_t index) {
  std::string out(base);
  out += '/';
  out += std::to_string(index);
  return out;
}

}  // namespace eng::content

namespace eng {

std::string LoadError::toString() const {
  std::string out = file;
  out += ": ";
  if (!path.empty()) {
    out += path;
    out += ": ";
  }
  out += message;
  return out;
}

std::string formatErrors(const std::vector<LoadError>& errors) {
  std::string out;
  for (auto& e : errors) {
    out += e.toString();
    out += '\n';
  }
  return out;
}

}  // namespace eng
