#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bot {

// One value of a protocol answer, read back by the bot. Only what the runner writes is
// needed: objects, arrays, strings, numbers, true/false and null.
class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  // The value of `text`, or nothing when it is not one whole JSON value.
  static std::optional<JsonValue> parse(std::string_view text);

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isObject() const { return kind_ == Kind::Object; }
  bool isArray() const { return kind_ == Kind::Array; }

  // Read leniently: a missing key or a value of another kind reads as the fallback, so a
  // section the scene lacks simply reads as empty.
  const JsonValue& operator[](std::string_view key) const;
  bool has(std::string_view key) const;
  const std::vector<JsonValue>& items() const;
  double number(double fallback = 0) const { return kind_ == Kind::Number ? number_ : fallback; }
  long long integer(long long fallback = 0) const;
  bool boolean(bool fallback = false) const { return kind_ == Kind::Bool ? bool_ : fallback; }
  const std::string& text() const;

 private:
  friend class JsonParser;
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string text_;
  std::vector<JsonValue> items_;
  std::map<std::string, JsonValue, std::less<>> members_;
};

}  // namespace bot
