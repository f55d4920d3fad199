#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/assert.h"
#include "platform/scene/component.h"
#include "platform/scene/field_value.h"
#include "platform/scene/type_key.h"

namespace eng {

// How one C++ field type maps to a FieldValue.
template <class T, class = void>
struct FieldTraits;

#define ENG_PLAIN_FIELD(Type, Kind)                                   \
  template <>                                                         \
  struct FieldTraits<Type> {                                          \
    static constexpr FieldKind kind = FieldKind::Kind;                \
    static FieldValue get(const Type& x) { return FieldValue(x); }    \
    static bool set(Type& x, const FieldValue& v, std::string& err) { \
      if (auto* p = v.as<Type>()) {                                   \
        x = *p;                                                       \
        return true;                                                  \
      }                                                               \
      err = "expected " #Kind;                                        \
      return false;                                                   \
    }                                                                 \
    static TypeKey elementKey() { return nullptr; }                   \
  };
ENG_PLAIN_FIELD(bool, Bool)
ENG_PLAIN_FIELD(std::string, String)
ENG_PLAIN_FIELD(Vec2, Vec2)
ENG_PLAIN_FIELD(Vec3, Vec3)
ENG_PLAIN_FIELD(Vec4, Vec4)
ENG_PLAIN_FIELD(Quat, Quat)
ENG_PLAIN_FIELD(Color, Color)
ENG_PLAIN_FIELD(ObjectRef, Object)
#undef ENG_PLAIN_FIELD

template <>
struct FieldTraits<int32_t> {
  static constexpr FieldKind kind = FieldKind::Int;
  static FieldValue get(const int32_t& x) { return FieldValue(x); }
  static bool set(int32_t& x, const FieldValue& v, std::string& err) {
    if (auto* p = v.as<int32_t>()) {
      x = *p;
      return true;
    }
    err = "expected Int";
    return false;
  }
  static TypeKey elementKey() { return nullptr; }
};

template <>
struct FieldTraits<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static FieldValue get(const float& x) { return FieldValue(x); }
  static bool set(float& x, const FieldValue& v, std::string& err) {
    if (auto* p = v.as<float>()) {
      x = *p;
      return true;
    }
    if (auto* p = v.as<int32_t>()) {  // whole numbers are fine for floats
      x = float(*p);
      return true;
    }
    err = "expected Float";
    return false;
  }
  static TypeKey elementKey() { return nullptr; }
};

template <class T>
const char* registeredTypeName();

template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr FieldKind kind = FieldKind::Component;
  static FieldValue get(const Ref<T>& x) { return FieldValue(x.untyped()); }
  static bool set(Ref<T>& x, const FieldValue& v, std::string& err) {
    auto* p = v.as<ComponentRef>();
    if (!p) {
      err = "expected a component reference";
      return false;
    }
    Component* c = p->get();
    if (!c) {
      x = Ref<T>();
      return true;
    }
    T* t = dynamic_cast<T*>(c);
    if (!t) {
      err = "the referenced component is not a " + std::string(registeredTypeName<T>());
      return false;
    }
    x = Ref<T>(t);
    return true;
  }
  static TypeKey elementKey() { return typeKeyOf<T>(); }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static constexpr FieldKind kind = FieldKind::Array;
  static constexpr FieldKind elementKind = FieldTraits<E>::kind;
  static FieldValue get(const std::vector<E>& xs) {
    FieldArray out;
    out.reserve(xs.size());
    for (auto& e : xs) out.push_back(FieldTraits<E>::get(e));
    return FieldValue(std::move(out));
  }
  static bool set(std::vector<E>& xs, const FieldValue& v, std::string& err) {
    auto* arr = v.as<FieldArray>();
    if (!arr) {
      err = "expected an array";
      return false;
    }
    std::vector<E> out(arr->size());
    for (size_t i = 0; i < arr->size(); ++i) {
      if (!FieldTraits<E>::set(out[i], (*arr)[i], err)) {
        err = "element " + std::to_string(i) + ": " + err;
        return false;
      }
    }
    xs = std::move(out);
    return true;
  }
  static TypeKey elementKey() { return FieldTraits<E>::elementKey(); }
};

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Bool;
  FieldKind elementKind = FieldKind::Bool;  // for arrays
  TypeKey referencedKey = nullptr;          // for component references: the C++ type
  std::string referencedType;               // ... and its registered name, once that type is registered
  std::function<FieldValue(const Component&)> get;
  std::function<bool(Component&, const FieldValue&, std::string& error)> set;
  // Copies the field from one component of the type to another without a FieldValue in
  // between; only for fields that hold no references (a clone remaps those).
  std::function<void(const Component& from, Component& to)> copy;
  bool readOnly = false;  // read by tools, never set (clones start it from its default)
  // The referenced components are records this component owns (kept on other objects for
  // their UI): tools write each one inline with its fields. Files still hold references.
  bool inlineRecords = false;
};

// A method that buttons, animation events and the headless runner may call by name.
enum class MethodArg { None, Int, Float, String, Bool, Object };

struct MethodInfo {
  std::string name;
  MethodArg arg = MethodArg::None;
  std::function<void(Component&, const FieldValue&)> invoke;
};

class TypeInfo {
 public:
  std::string name;
  TypeKey key = nullptr;  // the C++ type's key, to attach instances made by `create`
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;  // null for abstract bases
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  // Looks in this type, then its bases.
  const FieldInfo* field(std::string_view name) const;
  const MethodInfo* method(std::string_view name) const;
  bool isA(std::string_view typeName) const;
  // Every field of this type and its bases, base fields first.
  std::vector<const FieldInfo*> allFields() const;
  template <class Fn>
  void forEachField(Fn&& fn) const {
    if (base) base->forEachField(fn);
    for (const FieldInfo& f : fields) fn(f);
  }
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& field(std::string name, F T::*member) {
    using Traits = FieldTraits<F>;
    FieldInfo f;
    f.name = std::move(name);
    f.kind = Traits::kind;
    if constexpr (Traits::kind == FieldKind::Array) f.elementKind = Traits::elementKind;
    f.referencedKey = Traits::elementKey();
    f.get = [member](const Component& c) { return Traits::get(static_cast<const T&>(c).*member); };
    f.set = [member](Component& c, const FieldValue& v, std::string& err) {
      return Traits::set(static_cast<T&>(c).*member, v, err);
    };
    if constexpr (!holdsReferences<F>())
      f.copy = [member](const Component& from, Component& to) {
        static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
      };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A field reached through accessors, for components that must react to changes.
  template <class V>
  TypeBuilder& property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
    using Plain = std::remove_cvref_t<V>;
    using Traits = FieldTraits<Plain>;
    FieldInfo f;
    f.name = std::move(name);
    f.kind = Traits::kind;
    if constexpr (Traits::kind == FieldKind::Array) f.elementKind = Traits::elementKind;
    f.referencedKey = Traits::elementKey();
    f.get = [getter](const Component& c) { return Traits::get((static_cast<const T&>(c).*getter)()); };
    f.set = [setter](Component& c, const FieldValue& v, std::string& err) {
      Plain tmp{};
      if (!Traits::set(tmp, v, err)) return false;
      (static_cast<T&>(c).*setter)(tmp);
      return true;
    };
    if constexpr (!holdsReferences<Plain>())
      f.copy = [getter, setter](const Component& from, Component& to) {
        (static_cast<T&>(to).*setter)((static_cast<const T&>(from).*getter)());
      };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A field that tools may read but nothing may set (state the type keeps to itself).
  template <class F>
  TypeBuilder& readOnly(std::string name, F T::*member) {
    field(std::move(name), member);
    info_.fields.back().readOnly = true;
    info_.fields.back().copy = nullptr;
    info_.fields.back().set = [](Component&, const FieldValue&, std::string& err) {
      err = "read-only";
      return false;
    };
    return *this;
  }

  // A component reference, or an array of them, whose targets are records this type owns.
  template <class F>
  TypeBuilder& records(std::string name, F T::*member) {
    static_assert(holdsComponentRefs<F>(), "records are component references");
    field(std::move(name), member);
    info_.fields.back().inlineRecords = true;
    return *this;
  }

  TypeBuilder& method(std::string name, void (T::*fn)()) {
    info_.methods.push_back({std::move(name), MethodArg::None,
                             [fn](Component& c, const FieldValue&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  TypeBuilder& method(std::string name, void (T::*fn)(int32_t)) { return method1<int32_t>(std::move(name), MethodArg::Int, fn); }
  TypeBuilder& method(std::string name, void (T::*fn)(float)) { return method1<float>(std::move(name), MethodArg::Float, fn); }
  TypeBuilder& method(std::string name, void (T::*fn)(bool)) { return method1<bool>(std::move(name), MethodArg::Bool, fn); }
  TypeBuilder& method(std::string name, void (T::*fn)(std::string)) {
    return method1<std::string>(std::move(name), MethodArg::String, fn);
  }
  TypeBuilder& method(std::string name, void (T::*fn)(ObjectRef)) {
    return method1<ObjectRef>(std::move(name), MethodArg::Object, fn);
  }

 private:
  template <class F>
  static constexpr bool holdsReferences() {
    using Traits = FieldTraits<F>;
    auto isReference = [](FieldKind k) { return k == FieldKind::Object || k == FieldKind::Component; };
    if constexpr (Traits::kind == FieldKind::Array)
      return isReference(Traits::elementKind) || Traits::elementKind == FieldKind::Array;
    else
      return isReference(Traits::kind);
  }
  template <class F>
  static constexpr bool holdsComponentRefs() {
    using Traits = FieldTraits<F>;
    if constexpr (Traits::kind == FieldKind::Array) return Traits::elementKind == FieldKind::Component;
    return Traits::kind == FieldKind::Component;
  }

  template <class A, class Fn>
  TypeBuilder& method1(std::string name, MethodArg kind, Fn fn) {
    info_.methods.push_back({std::move(name), kind, [fn](Component& c, const FieldValue& v) {
                               A arg{};
                               if (auto* p = v.as<A>()) arg = *p;
                               if constexpr (std::is_same_v<A, float>)
                                 if (auto* i = v.as<int32_t>()) arg = float(*i);
                               (static_cast<T&>(c).*fn)(arg);
                             }});
    return *this;
  }
  TypeInfo& info_;
};

// Every component and behaviour type the scene files, clones and tools know, by name.
// Each type declares itself once, beside its own code:
//   static void describe(TypeBuilder<MyType>& t) { t.field("Speed", &MyType::Speed); ... }
// and is added with registry.add<MyType>("MyType") (with its base, when the base declares fields).
class TypeRegistry {
 public:
  template <class T, class Base = void>
  TypeInfo& add(std::string name) {
    // A second entry of a name would free the first while the key still points at it.
    ENG_ASSERT(!find(std::string_view(name)), "registered a type name twice");
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->key = typeKeyOf<T>();
    if constexpr (!std::is_void_v<Base>) info->base = find(typeKeyOf<Base>());
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info->create = [] {
        auto c = std::make_unique<T>();
        c->declareUpdateHooks(updateHooksOf<T>());
        return std::unique_ptr<Component>(std::move(c));
      };
    TypeBuilder<T> builder(*info);
    if constexpr (requires { T::describe(builder); }) T::describe(builder);
    TypeInfo& ref = *info;
    byName_[ref.name] = std::move(info);
    typeNames()[typeKeyOf<T>()] = ref.name;
    byKey_[typeKeyOf<T>()] = &ref;
    nameReferences();
    return ref;
  }

  const TypeInfo* find(std::string_view name) const;
  // Without this, a C string would pick the TypeKey overload (a pointer conversion).
  const TypeInfo* find(const char* name) const { return find(std::string_view(name)); }
  const TypeInfo* find(TypeKey key) const;
  template <class T>
  const TypeInfo* of() const {
    return find(typeKeyOf<T>());
  }
  std::vector<const TypeInfo*> all() const;

  // Names of registered C++ types, shared by every registry (type names are
  // compile-time facts; this holds no game state).
  static std::map<TypeKey, std::string>& typeNames();

  // What an engine module keeps beside its types for the game to fill in, such as the
  // UI's icons: one of each C++ type per registry, made empty on first use. It travels
  // with the types, so loading, checking and drawing a scene all see the same.
  template <class T>
  T& extension() {
    std::shared_ptr<void>& slot = extensions_[typeKeyOf<T>()];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  template <class T>
  const T* findExtension() const {
    auto it = extensions_.find(typeKeyOf<T>());
    return it == extensions_.end() ? nullptr : static_cast<const T*>(it->second.get());
  }

 private:
  // Fills in the names of referenced component types, in whatever order types are added:
  // the new type's references to known types, and known types' references to the new one.
  void nameReferences();

  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<TypeKey, const TypeInfo*> byKey_;
  std::map<TypeKey, std::shared_ptr<void>> extensions_;
};

template <class T>
const char* registeredTypeName() {
  auto& names = TypeRegistry::typeNames();
  auto it = names.find(typeKeyOf<T>());
  return it == names.end() ? "component" : it->second.c_str();
}

}  // namespace eng
