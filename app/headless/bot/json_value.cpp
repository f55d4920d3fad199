/*
 * Reads JSON text into a tree of values by recursive descent, then lets callers walk that tree
 * without checking each step. The parser keeps one position that moves forward through the text,
 * and each rule fills the value handed to it and returns false on the first mistake, which ends
 * the whole parse. The accessors never fail: a wrong kind or a missing key gives a shared empty
 * value or the caller's fallback.
 */
#include "app/headless/bot/json_value.h"

#include <cmath>
#include <cstdlib>

#include "platform/base/utf8.h"

namespace bot {

namespace {
// The accessors return references, so what they return for "nothing there" must outlive the call.
const JsonValue kNull;
const std::vector<JsonValue> kNoItems;
const std::string kNoText;
// Bounds the recursion, so deeply nested text fails instead of exhausting the stack. The outermost
// value is depth 0, so 65 nested empty arrays parse, but an item inside the innermost does not.
constexpr int kMaxDepth = 64;
}  // namespace

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : s_(text) {}

  std::optional<JsonValue> document() {
    JsonValue v;
    if (!value(v, 0)) return std::nullopt;
    space();
    // Text left after the value, as in `1 2`, makes the whole parse fail.
    if (at_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  void space() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
  }
  // Skips blanks even when the character doesn't match, so a failed try may still move the
  // position.
  bool eat(char c) {
    space();
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool word(std::string_view w) {
    if (s_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  bool value(JsonValue& v, int depth) {
    if (depth > kMaxDepth) return false;
    space();
    if (at_ >= s_.size()) return false;
    const char c = s_[at_];
    if (c == '{') return object(v, depth);
    if (c == '[') return array(v, depth);
    if (c == '"') {
      v.kind_ = JsonValue::Kind::String;
      return string(v.text_);
    }
    if (word("true")) {
      v.kind_ = JsonValue::Kind::Bool;
      v.bool_ = true;
      return true;
    }
    if (word("false")) {
      v.kind_ = JsonValue::Kind::Bool;
      return true;
    }
    // A fresh value is already Null, so there is nothing to set.
    if (word("null")) return true;
    return numberValue(v);
  }

  bool object(JsonValue& v, int depth) {
    ++at_;
    v.kind_ = JsonValue::Kind::Object;
    if (eat('}')) return true;
    do {
      space();
      std::string key;
      if (!string(key) || !eat(':')) return false;
      JsonValue member;
      if (!value(member, depth + 1)) return false;
      // A repeated key keeps its last value: `{"a":1,"a":2}` reads as 2.
      v.members_.insert_or_assign(std::move(key), std::move(member));
    } while (eat(','));
    return eat('}');
  }

  bool array(JsonValue& v, int depth) {
    ++at_;
    v.kind_ = JsonValue::Kind::Array;
    if (eat(']')) return true;
    do {
      JsonValue item;
      // After a comma a value must follow, so `[1,]` fails here.
      if (!value(item, depth + 1)) return false;
      v.items_.push_back(std::move(item));
    } while (eat(','));
    return eat(']');
  }

  bool numberValue(JsonValue& v) {
    // strtod needs a terminated string, which a view doesn't promise, hence the copy, capped so
    // that each number doesn't copy the rest of the text.
    const std::string rest(s_.substr(at_, 64));
    char* end = nullptr;
    const double d = std::strtod(rest.c_str(), &end);
    // strtod also takes `inf` and `nan`, and overflows to infinity on `1e999`; all are refused.
    if (end == rest.c_str() || !std::isfinite(d)) return false;
    at_ += size_t(end - rest.c_str());
    v.kind_ = JsonValue::Kind::Number;
    v.number_ = d;
    return true;
  }

  bool string(std::string& out) {
    if (at_ >= s_.size() || s_[at_] != '"') return false;
    ++at_;
    while (at_ < s_.size()) {
      const char c = s_[at_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= s_.size()) return false;
      const char e = s_[at_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (at_ + 4 > s_.size()) return false;
          const std::string hex(s_.substr(at_, 4));
          char* end = nullptr;
          const unsigned long code = std::strtoul(hex.c_str(), &end, 16);
          // All four digits must be hex: `00g1` stops after two and fails.
          if (end != hex.c_str() + 4) return false;
          at_ += 4;
          eng::appendUtf8(out, uint32_t(code));  // surrogate pairs are not needed by the bot
          break;
        }
        default: out += e;  // \" \\ \/
      }
    }
    return false;
  }

  std::string_view s_;
  size_t at_ = 0;
};

std::optional<JsonValue> JsonValue::parse(std::string_view text) { return JsonParser(text).document(); }

// Lookups can be chained: a missing key gives the null value, and indexing that gives it again.
const JsonValue& JsonValue::operator[](std::string_view key) const {
  if (kind_ != Kind::Object) return kNull;
  auto it = members_.find(key);
  return it == members_.end() ? kNull : it->second;
}

bool JsonValue::has(std::string_view key) const { return kind_ == Kind::Object && members_.contains(key); }

const std::vector<JsonValue>& JsonValue::items() const { return kind_ == Kind::Array ? items_ : kNoItems; }

long long JsonValue::integer(long long fallback) const {
  // Rounds to nearest, halves away from zero: 2.5 gives 3, -2.5 gives -3.
  return kind_ == Kind::Number ? static_cast<long long>(std::llround(number_)) : fallback;
}

const std::string& JsonValue::text() const { return kind_ == Kind::String ? text_ : kNoText; }

}  // namespace bot
