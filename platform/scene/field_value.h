#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/handle.h"

namespace eng {

struct FieldValue;
using FieldArray = std::vector<FieldValue>;

// A registered field's value in a form every tool can handle: loading, cloning,
// reading by name. Arrays hold values of one kind.
struct FieldValue {
  using Storage = std::variant<bool, int32_t, float, std::string, Vec2, Vec3, Vec4, Quat, Color,
                               ObjectRef, ComponentRef, FieldArray>;
  Storage v;

  FieldValue() : v(false) {}
  template <class T>
  FieldValue(T x) : v(std::move(x)) {}  // NOLINT: implicit by design

  template <class T>
  const T* as() const {
    return std::get_if<T>(&v);
  }
  template <class T>
  T* as() {
    return std::get_if<T>(&v);
  }
};

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Color, Object, Component, Array };

const char* fieldKindName(FieldKind kind);

}  // namespace eng
