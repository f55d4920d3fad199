#pragma once
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/component.h"

namespace eng {

// dynamic_cast<T*> of a component, remembering the answer for each dynamic type: a failed
// dynamic_cast walks the whole class tree, and lookups by type run by the thousand when a
// scene starts, mostly past components of other kinds. The answers are facts of the
// program's classes, not of any scene, so they are kept per thread for every scene.
template <class T>
T* componentAs(Component* c) {
  static_assert(std::is_base_of_v<Component, T>, "components only");
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    struct Answer {
      const std::type_info* type;
      bool isT;
    };
    thread_local std::vector<Answer> known;
    const std::type_info* dynamicType = &typeid(*c);
    for (const Answer& a : known)
      if (a.type == dynamicType) return a.isT ? static_cast<T*>(c) : nullptr;
    T* t = dynamic_cast<T*>(c);
    known.push_back({dynamicType, t != nullptr});
    return t;
  }
}

}  // namespace eng
