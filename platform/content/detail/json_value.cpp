/*
 * Reads values on demand from JSON text that has already been checked. A value is an offset into
 * that text plus a container index, and the getters scan its token again at each call. The scans
 * do not validate, so they rely on parseSceneJson having accepted the text. Stepping past a value
 * goes through endOf, which jumps over an array or object by its noted end and moves the container
 * index past those nested inside. Numbers are sorted by their token: whole and within 64 bits, or
 * else read as a double.
 */
#include "platform/content/detail/json_value.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/base/decimal_text.h"
#include "platform/content/detail/json_text.h"

namespace eng::content {

namespace {

bool isWholeToken(std::string_view token) { return token.find_first_of(".eE") == std::string_view::npos; }

}  // namespace

// The short path does not look at the characters, so callers rule out a point or exponent first.
// For longer tokens the sign picks the range: 18446744073709551615 fits, one more does not, and
// with a minus sign the limit is -9223372036854775808.
bool jsonWholeNumberFits(std::string_view token) {
  // Eighteen characters, a minus sign included, are always within 64 bits.
  if (!token.empty() && token.size() <= 18) return true;
  const char* first = token.data();
  const char* last = first + token.size();
  if (token.empty()) return false;
  if (token[0] == '-') {
    int64_t v = 0;
    const auto r = std::from_chars(first, last, v);
    return r.ec == std::errc() && r.ptr == last;
  }
  uint64_t v = 0;
  const auto r = std::from_chars(first, last, v);
  return r.ec == std::errc() && r.ptr == last;
}

double jsonNumberValue(std::string_view token) {
  // parseDecimal, not from_chars: the browser build's library reads no floating point with it.
  if (const auto v = eng::parseDecimal(token)) return *v;
  // Out of a double's range: strtod says how (infinite past the top, zero or subnormal
  // below), as the JSON library has it, the token's point made the locale's own as it does.
  char small[64];
  std::string large;
  char* text = small;
  // strtod needs a terminated string and the token is only a view, so it is copied: up to 63
  // characters into the array, longer ones to the heap.
  if (token.size() >= sizeof small) {
    large.assign(token);
    text = large.data();
  } else {
    token.copy(small, token.size());
    small[token.size()] = '\0';
  }
  const char point = *std::localeconv()->decimal_point;
  if (point != '.')
    for (size_t i = 0; i < token.size(); ++i)
      if (text[i] == '.') text[i] = point;
  return std::strtod(text, nullptr);
}

std::string_view JsonValue::token() const {
  uint32_t unused = 0;
  return text_->text_.substr(offset_, text_->endOf(*this, unused) - offset_);
}

JsonKind JsonValue::kind() const {
  switch (text_->text_[offset_]) {
    case '{': return JsonKind::Object;
    case '[': return JsonKind::Array;
    case '"': return JsonKind::String;
    case 't':
    case 'f': return JsonKind::Boolean;
    case 'n': return JsonKind::Null;
    default: break;
  }
  // 12 is Unsigned, -12 is Integer; 1.0, 1e3 and a whole number beyond 64 bits are Float.
  const std::string_view number = token();
  if (!isWholeToken(number) || !jsonWholeNumberFits(number)) return JsonKind::Float;
  return number[0] == '-' ? JsonKind::Integer : JsonKind::Unsigned;
}

bool JsonValue::isNumber() const {
  const JsonKind k = kind();
  return k == JsonKind::Integer || k == JsonKind::Unsigned || k == JsonKind::Float;
}

bool JsonValue::isInteger() const {
  const JsonKind k = kind();
  return k == JsonKind::Integer || k == JsonKind::Unsigned;
}

bool JsonValue::boolean() const { return text_->text_[offset_] == 't'; }

std::string JsonValue::string() const {
  bool escaped = false;
  const uint32_t end = text_->endOfString(offset_, escaped);
  if (!escaped) return std::string(text_->text_.substr(offset_ + 1, end - offset_ - 2));
  return decodeJsonString(text_->text_, offset_);
}

bool JsonValue::emptyString() const { return text_->text_[offset_ + 1] == '"'; }

// Whole numbers read as the JSON library keeps them (int64 with a minus sign, uint64
// without) and then converted, as its getters convert them.
int64_t JsonValue::integer() const {
  const std::string_view number = token();
  if (!isWholeToken(number) || !jsonWholeNumberFits(number)) return int64_t(jsonNumberValue(number));
  // This and unsignedInteger() hand over to each other only for the opposite sign, so the calls
  // end after one step. Changing either sign test could make them recurse without end.
  if (number[0] != '-') return int64_t(unsignedInteger());
  int64_t v = 0;
  std::from_chars(number.data(), number.data() + number.size(), v);
  return v;
}

uint64_t JsonValue::unsignedInteger() const {
  const std::string_view number = token();
  if (!isWholeToken(number) || !jsonWholeNumberFits(number)) return uint64_t(jsonNumberValue(number));
  if (number[0] == '-') return uint64_t(integer());
  uint64_t v = 0;
  std::from_chars(number.data(), number.data() + number.size(), v);
  return v;
}

double JsonValue::number() const {
  const std::string_view number = token();
  if (!isWholeToken(number) || !jsonWholeNumberFits(number)) return jsonNumberValue(number);
  return number[0] == '-' ? double(integer()) : double(unsignedInteger());
}

// Gives the value rather than the file's spelling: 1e2 comes out as 100.0.
std::string JsonValue::numberText() const {
  switch (kind()) {
    case JsonKind::Integer: return std::to_string(integer());
    case JsonKind::Unsigned: return std::to_string(unsignedInteger());
    default: return nlohmann::json(number()).dump();
  }
}

// An array's count is ready from the check, but an object's noted count includes repeated keys, so
// its members are built and merged first: {"a":1,"a":2} has size 1.
size_t JsonValue::size() const {
  switch (kind()) {
    case JsonKind::Array: return text_->containers_[container_].count;
    case JsonKind::Object: return members().size();
    default: return 0;
  }
}

JsonItems JsonValue::items() const {
  JsonItems out;
  if (!isArray()) return out;
  const uint32_t count = text_->containers_[container_].count;
  if (count == 0) return out;
  // Containers are numbered in the order they open, so the first one inside this array has the
  // next index.
  out.first_.nextContainer_ = container_ + 1;
  out.first_.value_ = text_->valueAt(offset_ + 1, container_ + 1);
  out.first_.left_ = count;
  return out;
}

JsonItems::iterator& JsonItems::iterator::operator++() {
  // The count ends the walk, before a comma is looked for where the closing bracket stands.
  if (--left_ == 0) {
    value_ = JsonValue();
    return *this;
  }
  const JsonText& text = *value_.text_;
  // endOf must run while value_ is still the old element, since it also moves nextContainer_. In
  // [[1],[2]] the first inner array is container 1, and stepping past it gives 2 for the second.
  const uint32_t end = text.skipSpace(text.endOf(value_, nextContainer_));
  value_ = text.valueAt(end + 1, nextContainer_);  // past the comma
  return *this;
}

namespace {
constexpr size_t kSortedByInsertion = 24;
}  // namespace

JsonObject JsonValue::members() const {
  JsonObject out;
  if (!isObject()) return out;
  const JsonText& text = *text_;
  const uint32_t count = text.containers_[container_].count;
  out.members_.reserve(count);
  uint32_t pos = offset_ + 1, nextContainer = container_ + 1;
  for (uint32_t i = 0; i < count; ++i) {
    pos = text.skipSpace(pos);
    bool escaped = false;
    const uint32_t keyEnd = text.endOfString(pos, escaped);
    const std::string_view key = text.keyAt(pos, keyEnd, escaped);
    // The value takes nextContainer as it stands; only then may endOf advance it for the following
    // member. For {"a":1} at offset 0, the key ends at 4, the value is at 5 and pos finishes at 7.
    const JsonValue value = text.valueAt(text.skipSpace(keyEnd) + 1, nextContainer);  // past the colon
    pos = text.skipSpace(text.endOf(value, nextContainer)) + 1;                         // past the comma
    out.members_.push_back(JsonMember{key, value});
  }
  // In key order, as a map of them would give them; of two equal keys the later stays.
  auto& m = out.members_;
  const auto keyLess = [](const JsonMember& a, const JsonMember& b) { return a.key < b.key; };
  if (m.size() <= kSortedByInsertion) {
    // Most objects hold a handful of members: an insertion sort (stable too) needs no buffer,
    // where stable_sort allocates one at every call.
    for (size_t i = 1; i < m.size(); ++i)
      for (size_t j = i; j > 0 && keyLess(m[j], m[j - 1]); --j) std::swap(m[j], m[j - 1]);
  } else {
    std::stable_sort(m.begin(), m.end(), keyLess);
  }
  // Sorting kept equal keys in file order, so the last of each run is the latest: a:1, b:2, a:3
  // sorts to a:1, a:3, b:2 and leaves a:3, b:2.
  size_t kept = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    if (i + 1 < m.size() && m[i + 1].key == m[i].key) continue;
    m[kept++] = m[i];
  }
  m.resize(kept);
  return out;
}

// Builds and sorts the whole member list at each call; for several lookups in one object, keep the
// result of members() and search that.
JsonValue JsonValue::find(std::string_view key) const { return members().find(key); }

JsonValue JsonObject::find(std::string_view key) const {
  // The binary search depends on the key order members() leaves. An absent key gives a default
  // JsonValue.
  auto it = std::lower_bound(members_.begin(), members_.end(), key,
                             [](const JsonMember& m, std::string_view k) { return m.key < k; });
  return it != members_.end() && it->key == key ? it->value : JsonValue();
}

const char* jsonKindName(JsonValue j) {
  switch (j.kind()) {
    case JsonKind::Null: return "null";
    case JsonKind::Object: return "an object";
    case JsonKind::Array: return "an array";
    case JsonKind::String: return "a string";
    case JsonKind::Boolean: return "a boolean";
    case JsonKind::Integer:
    case JsonKind::Unsigned: return "an integer";
    case JsonKind::Float: return "a number";
  }
  return "something else";
}

}  // namespace eng::content
