#pragma once

namespace eng {

// A unique address per C++ type, used to find a type's registry entry without RTTI names.
using TypeKey = const void*;
template <class T>
TypeKey typeKeyOf() {
  static const char key = 0;
  return &key;
}

}  // namespace eng
