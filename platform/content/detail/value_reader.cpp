/*
 * Turns JSON values into typed field values, refusing whatever does not fit the field.
 * readFieldValue handles arrays itself and gives each element, or a single value, to readOne,
 * which picks the reader for the field's kind. A reader returns a value, or adds an error at the
 * JSON path and returns nullopt; callers pass that nullopt on without a second message. References
 * are checked for shape and type here but stay as ids in a PlanRef, since no object is looked up.
 * parseChildPath is the exception that reports nothing and leaves the message to its caller.
 */
#include "platform/content/detail/value_reader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>


namespace eng::content {

namespace {

std::string got(JsonValue j) { return std::string(", got ") + jsonKindName(j); }

// Branches that find a fitting value return at once; a number that is whole but too large falls
// through to the range message at the end. For example, 3000000000 is above 2147483647 and ends
// there.
std::optional<int32_t> readInt(JsonValue j, const JsonPath& where, ErrorList& errors) {
  const JsonKind kind = j.kind();
  if (kind == JsonKind::Unsigned) {
    const uint64_t u = j.unsignedInteger();
    if (u <= uint64_t(std::numeric_limits<int32_t>::max())) return int32_t(u);
  } else if (kind == JsonKind::Integer) {
    const int64_t i = j.integer();
    if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) return int32_t(i);
  } else if (kind == JsonKind::Float) {
    // 3.0 is fine for an integer field; 3.5 is not.
    const double d = j.number();
    // The bounds are tested before the cast because converting an out-of-range double to int32_t
    // is undefined.
    if (std::isfinite(d) && d == std::floor(d) && d >= double(std::numeric_limits<int32_t>::min()) &&
        d <= double(std::numeric_limits<int32_t>::max()))
      return int32_t(d);
    // Only fractions get this message; 1e300 equals its own floor and so is reported as out of
    // range.
    if (std::isfinite(d) && d != std::floor(d)) {
      errors.add(where.str(), "expected an integer, got " + j.numberText());
      return std::nullopt;
    }
  } else {
    errors.add(where.str(), "expected an integer" + got(j));
    return std::nullopt;
  }
  errors.add(where.str(), "the integer " + j.numberText() + " is out of range (32 bits)");
  return std::nullopt;
}

// Goes on after a bad element so that one pass reports them all: [1, "a", null] gives errors at
// indices 1 and 2, and no vector.
template <int N>
std::optional<glm::vec<N, float>> readVector(JsonValue j, const JsonPath& where, ErrorList& errors) {
  const bool array = j.isArray();
  if (!array || j.size() != size_t(N)) {
    errors.add(where.str(), "expected an array of " + std::to_string(N) + " numbers" +
                          (array ? ", got " + std::to_string(j.size()) + " elements" : got(j)));
    return std::nullopt;
  }
  glm::vec<N, float> out(0.0f);
  bool ok = true;
  size_t i = 0;
  for (JsonValue item : j.items()) {
    auto f = readFloat(item, JsonPath(where, i), errors);
    if (f)
      out[int(i)] = *f;
    else
      ok = false;
    ++i;
  }
  if (!ok) return std::nullopt;
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// [r, g, b], [r, g, b, a] (0..1, more for over-bright) or "#rrggbb" / "#rrggbbaa".
std::optional<Color> readColor(JsonValue j, const JsonPath& where, ErrorList& errors) {
  if (j.isString()) {
    const std::string s = j.string();
    // The length test comes first, so s[0] is never read from an empty string and the loop below
    // always finds whole pairs of digits.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float ch[4] = {1, 1, 1, 1};
      bool ok = true;
      // i steps over digit pairs, with the '#' shifting each by one: for "#ff8000", i = 0, 2, 4
      // fills channels 0, 1, 2 with 1, 128/255 and 0. Alpha keeps its initial 1 unless a fourth
      // pair is given.
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) ok = false;
        else ch[i / 2] = float(hi * 16 + lo) / 255.0f;
      }
      if (ok) return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    errors.add(where.str(), "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    return std::nullopt;
  }
  if (j.isArray() && (j.size() == 3 || j.size() == 4)) {
    float ch[4] = {1, 1, 1, 1};
    bool ok = true;
    size_t i = 0;
    for (JsonValue item : j.items()) {
      auto f = readFloat(item, JsonPath(where, i), errors);
      if (f)
        ch[i] = *f;
      else
        ok = false;
      ++i;
    }
    if (!ok) return std::nullopt;
    return Color{ch[0], ch[1], ch[2], ch[3]};
  }
  errors.add(where.str(), "expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"" + got(j));
  return std::nullopt;
}

// Checks every member before giving up, so one bad reference can yield several errors. On success
// the result has kind Ref and carries the id, child path, scope and, for components, type and
// index.
std::optional<PendingValue> readReference(JsonValue j, bool component, const std::string& referencedType,
                                          const JsonPath& where, const ValueContext& ctx) {
  PendingValue out;
  // Null is a valid, empty reference. It is returned as a plain value, so there is no id to
  // resolve.
  if (j.isNull()) {
    out.plain = component ? FieldValue(ComponentRef()) : FieldValue(ObjectRef());
    return out;
  }
  const char* shape = component ? "{\"ref\": id, \"type\": \"TypeName\"}" : "{\"ref\": id}";
  if (!j.isObject()) {
    ctx.errors.add(where.str(), std::string("expected a reference ") + shape + " or null" + got(j));
    return std::nullopt;
  }
  const JsonObject members = j.members();
  if (component)
    checkKeys(members, {"ref", "path", "type", "index"}, where, ctx.errors);
  else
    checkKeys(members, {"ref", "path"}, where, ctx.errors);

  // An unknown key reported by checkKeys does not clear ok; the reference is still returned, and
  // only the error list shows the problem.
  bool ok = true;
  PlanRef& r = out.ref;
  r.component = component;
  r.scope = ctx.scope;
  // Kept in ctx.texts, as the id is below, so that the reference does not depend on strings local
  // to this call.
  r.where = ctx.texts.keep(where.str());
  JsonValue id = members.find("ref");
  if (!id) {
    ctx.errors.add(where.str(), std::string("a reference needs \"ref\": ") + shape);
    ok = false;
  } else if (!id.isString() || id.emptyString()) {
    ctx.errors.add(pointerJoin(where.str(), "ref"), "expected an id (a non-empty string)" + got(id));
    ok = false;
  } else {
    r.id = ctx.texts.keep(id.string());
  }
  if (JsonValue p = members.find("path")) {
    std::optional<std::vector<size_t>> path;
    // A "path" that is not a string leaves the optional empty and so shares the message for a
    // malformed one.
    if (p.isString()) path = parseChildPath(p.string());
    if (!path) {
      ctx.errors.add(pointerJoin(where.str(), "path"), "expected a child path of indices such as \"27\" or \"2/0\"");
      ok = false;
    } else {
      r.childPath = std::move(*path);
    }
  }
  if (component) {
    const TypeInfo* wanted = ctx.types.find(referencedType);  // null when the field's type was not known
    // An explicit type must be registered and, when the field's own type is known, be that type or
    // derive from it; the narrower type is then stored. Without "type" the field's type is used,
    // and if that is unknown too, the reference cannot be typed and is refused.
    if (JsonValue t = members.find("type")) {
      auto name = readString(t, JsonPath(where, "type"), ctx.errors);
      if (!name) {
        ok = false;
      } else if (const TypeInfo* given = ctx.types.find(*name); !given) {
        ctx.errors.add(pointerJoin(where.str(), "type"), "unknown component type \"" + *name + "\"");
        ok = false;
      } else if (wanted && !given->isA(wanted->name)) {
        ctx.errors.add(pointerJoin(where.str(), "type"), "a " + *name + " is not a " + wanted->name);
        ok = false;
      } else {
        r.type = given->name;
      }
    } else if (wanted) {
      r.type = wanted->name;
    } else {
      ctx.errors.add(where.str(), "name the component's type: {\"ref\": id, \"type\": \"TypeName\"}");
      ok = false;
    }
    if (JsonValue i = members.find("index")) {
      auto index = readIndex(i, JsonPath(where, "index"), ctx.errors);
      if (index)
        r.index = *index;
      else
        ok = false;
    }
  }
  if (!ok) return std::nullopt;
  out.kind = PendingValue::Kind::Ref;
  return out;
}

std::optional<PendingValue> readOne(JsonValue j, FieldKind kind, const std::string& referencedType,
                                    const JsonPath& where, const ValueContext& ctx) {
  PendingValue out;
  // Wraps a reader's result as a plain value. An empty optional needs no message here because the
  // reader has already added one.
  auto plain = [&](auto opt) -> std::optional<PendingValue> {
    if (!opt) return std::nullopt;
    out.plain = FieldValue(*opt);
    return out;
  };
  switch (kind) {
    case FieldKind::Bool: return plain(readBool(j, where, ctx.errors));
    case FieldKind::Int: return plain(readInt(j, where, ctx.errors));
    case FieldKind::Float: return plain(readFloat(j, where, ctx.errors));
    case FieldKind::String: return plain(readString(j, where, ctx.errors));
    case FieldKind::Vec2: return plain(readVector<2>(j, where, ctx.errors));
    case FieldKind::Vec3: return plain(readVector<3>(j, where, ctx.errors));
    case FieldKind::Vec4: return plain(readVector<4>(j, where, ctx.errors));
    case FieldKind::Quat: return plain(readRotation(j, where, ctx.errors));
    case FieldKind::Color: return plain(readColor(j, where, ctx.errors));
    case FieldKind::Object: return readReference(j, false, referencedType, where, ctx);
    case FieldKind::Component: return readReference(j, true, referencedType, where, ctx);
    // Reached only for an array whose elements are arrays, since readFieldValue unwraps the outer
    // level before calling readOne.
    case FieldKind::Array:
      ctx.errors.add(where.str(), "arrays of arrays are not supported in scene files");
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// Reports each unknown key at its own path but returns nothing, so callers carry on reading.
// Missing keys are left to the caller.
void checkKeys(const JsonObject& j, std::initializer_list<std::string_view> allowed, const JsonPath& where,
               ErrorList& errors) {
  for (const JsonMember& m : j) {
    bool known = false;
    for (auto a : allowed)
      if (m.key == a) known = true;
    if (known) continue;
    std::string list;
    for (auto a : allowed) {
      if (!list.empty()) list += ", ";
      list += a;
    }
    errors.add(pointerJoin(where.str(), m.key), "unknown key \"" + std::string(m.key) + "\" (expected one of: " + list + ")");
  }
}

std::optional<float> readFloat(JsonValue j, const JsonPath& where, ErrorList& errors) {
  if (!j.isNumber()) {
    errors.add(where.str(), "expected a number" + got(j));
    return std::nullopt;
  }
  const double d = j.number();
  // Checked as a double, before narrowing: 1e39 is a fine double but exceeds FLT_MAX, about
  // 3.4e38.
  if (!std::isfinite(d) || std::abs(d) > double(FLT_MAX)) {
    errors.add(where.str(), "the number " + j.numberText() + " is out of range");
    return std::nullopt;
  }
  return float(d);
}

std::optional<Vec3> readVec3(JsonValue j, const JsonPath& where, ErrorList& errors) {
  return readVector<3>(j, where, errors);
}

std::optional<Quat> readRotation(JsonValue j, const JsonPath& where, ErrorList& errors) {
  // Only three elements count as Euler angles. Four bare numbers are not taken for a quaternion
  // and get the general message at the end.
  if (j.isArray() && j.size() == 3) {
    auto euler = readVector<3>(j, where, errors);
    if (!euler) return std::nullopt;
    return quatFromEulerDegrees(*euler);
  }
  const JsonObject members = j.members();
  // The object must hold this one key; any extra key also leads to the general message.
  if (members.size() == 1 && members.contains("quaternion")) {
    const JsonPath at(where, "quaternion");
    auto v = readVector<4>(members.find("quaternion"), at, errors);
    if (!v) return std::nullopt;
    const float len2 = glm::dot(*v, *v);
    // Normalising divides by the length, so a length below about 1e-6 is refused. The negated
    // comparison also catches NaN, and isfinite catches squares that overflow, as with components
    // of 1e20.
    if (!(len2 > 1e-12f) || !std::isfinite(len2)) {
      errors.add(at.str(), "a quaternion must not be zero");
      return std::nullopt;
    }
    // The constructor takes w first, hence element 3 in front. [0, 0, 0, 2] has squared length 4
    // and becomes the identity rotation.
    return glm::normalize(Quat((*v)[3], (*v)[0], (*v)[1], (*v)[2]));  // file order x, y, z, w
  }
  errors.add(where.str(), "expected a rotation: [x, y, z] in degrees or {\"quaternion\": [x, y, z, w]}" + got(j));
  return std::nullopt;
}

// A single number scales all axes alike: 2 gives (2, 2, 2). Zero and negative factors are
// accepted.
std::optional<Vec3> readScale(JsonValue j, const JsonPath& where, ErrorList& errors) {
  if (j.isNumber()) {
    auto f = readFloat(j, where, errors);
    if (!f) return std::nullopt;
    return Vec3(*f);
  }
  if (j.isArray()) return readVector<3>(j, where, errors);
  errors.add(where.str(), "expected a scale: a number or [x, y, z]" + got(j));
  return std::nullopt;
}

std::optional<std::string> readString(JsonValue j, const JsonPath& where, ErrorList& errors) {
  if (!j.isString()) {
    errors.add(where.str(), "expected a string" + got(j));
    return std::nullopt;
  }
  return j.string();
}

std::optional<bool> readBool(JsonValue j, const JsonPath& where, ErrorList& errors) {
  if (!j.isBoolean()) {
    errors.add(where.str(), "expected true or false" + got(j));
    return std::nullopt;
  }
  return j.boolean();
}

// Stricter than readInt: a number written as 3.0 is refused, and so are negatives. The sign is
// tested before the unsigned read, so a negative cannot turn into a huge index.
std::optional<size_t> readIndex(JsonValue j, const JsonPath& where, ErrorList& errors) {
  if (!j.isUnsigned() && !(j.isInteger() && j.integer() >= 0)) {
    errors.add(where.str(), "expected a whole number 0 or more" + got(j));
    return std::nullopt;
  }
  const uint64_t u = j.unsignedInteger();
  if (u > uint64_t(std::numeric_limits<int32_t>::max())) {
    errors.add(where.str(), "the index " + j.numberText() + " is out of range");
    return std::nullopt;
  }
  return size_t(u);
}

// Splits at slashes: "2/0" gives {2, 0}. Empty text succeeds with an empty list, which differs
// from nullopt for malformed text. A trailing slash, as in "2/", leaves an empty last part and
// fails.
std::optional<std::vector<size_t>> parseChildPath(std::string_view text) {
  std::vector<size_t> out;
  if (text.empty()) return out;
  size_t pos = 0;
  while (true) {
    const size_t slash = text.find('/', pos);
    const std::string_view part = text.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    // Plain decimal indices only: "27", not "027", "+1" or "".
    if (part.empty() || part.size() > 9 || (part.size() > 1 && part[0] == '0')) return std::nullopt;
    // At most nine digits get here, so v stays at or below 999999999 and cannot overflow.
    size_t v = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + size_t(c - '0');
    }
    out.push_back(v);
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  return out;
}

// An array is returned only if every element was read, but the loop runs to the end to report all
// bad ones. An empty JSON array is valid and gives no items.
std::optional<PendingValue> readFieldValue(JsonValue j, const FieldInfo& field, const JsonPath& where,
                                           const ValueContext& ctx) {
  if (field.kind != FieldKind::Array) return readOne(j, field.kind, field.referencedType, where, ctx);
  if (!j.isArray()) {
    ctx.errors.add(where.str(), std::string("expected an array of ") + fieldKindName(field.elementKind) + got(j));
    return std::nullopt;
  }
  PendingValue out;
  out.kind = PendingValue::Kind::Array;
  bool ok = true;
  size_t i = 0;
  for (JsonValue item : j.items()) {
    // Each item is a PendingValue with its own kind, so in an array of references a null becomes a
    // plain item beside Ref items.
    auto e = readOne(item, field.elementKind, field.referencedType, JsonPath(where, i++), ctx);
    if (e)
      out.items.push_back(std::move(*e));
    else
      ok = false;
  }
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace eng::content
