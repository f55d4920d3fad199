#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

// Builds one line of JSON text. Numbers are written in their shortest form that reads
// back exactly (so two runs print the same bytes), floats always with a decimal point or
// an exponent; NaN and infinities, which JSON cannot hold, are written as null. Text is escaped, and bytes that are not
// UTF-8 are replaced by U+FFFD so that every line parses.
class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  // Inside an object: the name of the next value.
  JsonWriter& key(std::string_view name);

  JsonWriter& value(bool b);
  JsonWriter& value(int32_t i) { return value(int64_t(i)); }
  JsonWriter& value(int64_t i);
  JsonWriter& value(uint64_t i);
  JsonWriter& value(float f);
  JsonWriter& value(double d);
  JsonWriter& value(std::string_view s);
  JsonWriter& value(const char* s) { return value(std::string_view(s)); }
  JsonWriter& value(const std::string& s) { return value(std::string_view(s)); }
  JsonWriter& null();
  // A value that is already JSON text (a fragment made by another writer).
  JsonWriter& raw(std::string_view json);

  // key(name).value(v), for the common case.
  template <class T>
  JsonWriter& field(std::string_view name, const T& v) {
    key(name);
    return value(v);
  }

  const std::string& str() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void beforeValue();

  std::string out_;
  // One entry per open object or array: whether it holds nothing yet.
  std::vector<bool> empty_;
  bool afterKey_ = false;
};

// The text as a JSON string literal, quotes included.
std::string jsonQuoted(std::string_view text);

// {"error": "<message>"}
std::string jsonError(std::string_view message);

}  // namespace protocol
