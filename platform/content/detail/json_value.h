#pragma once
// Internal to platform/content: values of a checked JSON text, read where they stand in
// the text. Nothing is copied out until a reader asks for a value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::content {

class JsonText;

enum class JsonKind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

class JsonObject;
class JsonItems;

// One value in a JsonText (which must outlive it). A default-made value is "missing":
// what find() gives for a key the object does not have.
class JsonValue {
 public:
  JsonValue() = default;
  explicit operator bool() const { return text_ != nullptr; }

  JsonKind kind() const;
  bool isNull() const { return kind() == JsonKind::Null; }
  bool isBoolean() const { return kind() == JsonKind::Boolean; }
  bool isString() const { return kind() == JsonKind::String; }
  bool isArray() const { return kind() == JsonKind::Array; }
  bool isObject() const { return kind() == JsonKind::Object; }
  bool isNumber() const;
  // A whole number that fits 64 bits, signed or not (JSON's "-0" and "7", not "7.0").
  bool isInteger() const;
  // A whole number written without a minus sign that fits 64 bits unsigned.
  bool isUnsigned() const { return kind() == JsonKind::Unsigned; }
  bool isFloat() const { return kind() == JsonKind::Float; }

  bool boolean() const;
  std::string string() const;  // escapes decoded
  // Whether the string is empty, without decoding it.
  bool emptyString() const;
  int64_t integer() const;         // whole numbers as int64, floats truncated
  uint64_t unsignedInteger() const;
  double number() const;
  // A number as the JSON library writes it back ("1.5", "1e+39", "3000000000"), for messages.
  std::string numberText() const;

  // Items of an array, members of an object; 0 for anything else. An object's size counts
  // a key given twice once.
  size_t size() const;
  JsonItems items() const;
  // Members in key order; of a key given twice, the later value.
  JsonObject members() const;
  // An object's value under `key`, or a missing value.
  JsonValue find(std::string_view key) const;

 private:
  friend class JsonText;
  friend class JsonItems;
  friend class JsonObject;
  JsonValue(const JsonText* text, uint32_t offset, uint32_t container)
      : text_(text), offset_(offset), container_(container) {}
  std::string_view token() const;  // a number's text

  const JsonText* text_ = nullptr;
  uint32_t offset_ = 0;     // the value's first character in the text
  uint32_t container_ = 0;  // arrays and objects: its entry in the text's index
};

// Walks the values of an array in order.
class JsonItems {
 public:
  class iterator {
   public:
    JsonValue operator*() const { return value_; }
    iterator& operator++();
    bool operator!=(const iterator& other) const { return left_ != other.left_; }

   private:
    friend class JsonItems;
    friend class JsonValue;
    JsonValue value_;
    uint32_t nextContainer_ = 0;  // the index entry of the next array or object to come
    uint32_t left_ = 0;           // values still to come, this one included
  };
  iterator begin() const { return first_; }
  iterator end() const { return iterator(); }

 private:
  friend class JsonValue;
  iterator first_;
};

struct JsonMember {
  std::string_view key;  // decoded
  JsonValue value;
};

class JsonObject {
 public:
  JsonObject() = default;
  auto begin() const { return members_.begin(); }
  auto end() const { return members_.end(); }
  size_t size() const { return members_.size(); }
  bool empty() const { return members_.empty(); }
  JsonValue find(std::string_view key) const;
  bool contains(std::string_view key) const { return bool(find(key)); }

 private:
  friend class JsonValue;
  std::vector<JsonMember> members_;
};

// "a string", "an array", ... for messages.
const char* jsonKindName(JsonValue j);

// Number tokens as the JSON library reads them: a whole number ("-12", "7") is an integer
// when it fits 64 bits (signed with a minus, unsigned without), anything else a double
// (too big for one: infinite).
bool jsonWholeNumberFits(std::string_view token);
double jsonNumberValue(std::string_view token);

}  // namespace eng::content
