/*
 * Reads store entries from JSON as a stream of parser callbacks, where returning false stops the
 * parse. Two fields track the position: depth_ is 1 in the file's object, 2 inside "keys" and 3 in
 * one key's description, and member_ says which value is expected next. key() sets that
 * expectation, the value callbacks test it, and end_object() turns the gathered type and value
 * into an entry. The first failure leaves its message in error, which readStoreJson returns in
 * place of the entries.
 */
#include "platform/content/store_json.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/services/log_text.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// Walks the text once without building a tree (so no depth of nesting costs anything),
// stopping at the first thing that does not fit.
class StoreJsonReader : public nlohmann::json_sax<Json> {
 public:
  std::vector<StoreEntry> entries;
  std::string error;

  bool null() override { return number(std::nullopt, true); }
  bool boolean(bool) override { return refuse("a true or false"); }
  bool number_integer(number_integer_t v) override { return number(double(v), false, v); }
  bool number_unsigned(number_unsigned_t v) override {
    // Too large for int64_t, so it is passed on without a whole part: usable as a "float", refused
    // as an "int".
    if (v > uint64_t(std::numeric_limits<int64_t>::max())) return number(double(v), false);
    return number(double(v), false, int64_t(v));
  }
  // Numbers written with a fraction or exponent arrive here and get no whole part, so 2.0 is
  // refused for an "int".
  bool number_float(number_float_t v, const string_t&) override { return number(v, false); }
  bool binary(binary_t&) override { return refuse("binary data"); }
  bool start_array(std::size_t) override { return refuse("a list"); }
  bool end_array() override { return refuse("a list"); }

  bool string(string_t& s) override {
    if (depth_ != 3 || member_ != Member::Type) return refuse("a text");
    if (s != "int" && s != "float") return fail(where() + "type must be \"int\" or \"float\"");
    type_ = s;
    return true;
  }

  bool start_object(std::size_t) override {
    ++depth_;
    if (depth_ == 1) return true;
    if (depth_ == 2 && member_ == Member::Keys) return true;
    if (depth_ == 3) {
      // Clears what the previous key left, so a missing member is noticed instead of inherited.
      type_.reset();
      value_.reset();
      seenValue_ = false;
      return true;
    }
    // Takes the count back so that refuse() words the error for the place holding the object: an
    // object given as "type" reaches depth 4, returns to 3 and is reported against "type".
    --depth_;
    return refuse("an object");
  }

  bool key(string_t& k) override {
    if (depth_ == 1) {
      if (k != "keys") return fail("unknown member " + quotedForLog(k) + " (only \"keys\" may be there)");
      if (sawKeys_) return fail("\"keys\" comes twice");
      sawKeys_ = true;
      member_ = Member::Keys;
      return true;
    }
    if (depth_ == 2) {
      if (!names_.insert(k).second) return fail("the key " + quotedForLog(k) + " comes twice");
      current_ = k;
      member_ = Member::None;
      return true;
    }
    // depth 3: one key's description
    if (k == "type" && !type_) {
      member_ = Member::Type;
      return true;
    }
    if (k == "value" && !seenValue_) {
      member_ = Member::Value;
      return true;
    }
    // The first "type" and "value" were taken above, so either name here is a repeat.
    if (k == "type" || k == "value") return fail(where() + "\"" + k + "\" comes twice");
    return fail(where() + "unknown member " + quotedForLog(k) + " (only \"type\" and \"value\")");
  }

  bool end_object() override {
    // The members may come in either order, so the value is judged against its type only once the
    // description closes.
    if (depth_ == 3) {
      if (!type_) return fail(where() + "has no \"type\"");
      if (!seenValue_) return fail(where() + "has no \"value\"");
      if (!finishEntry()) return false;
    }
    if (depth_ == 2) member_ = Member::None;
    if (depth_ == 1 && !sawKeys_) return fail("no \"keys\" object");
    --depth_;
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    // nlohmann's text already names the line and column.
    if (error.empty()) error = "not JSON at byte " + std::to_string(position) + ": " + e.what();
    return false;
  }

 private:
  enum class Member { None, Keys, Type, Value };

  struct Number {
    std::optional<double> real;  // empty: null
    // Empty for null, for a number with a fraction or exponent, and for one beyond int64_t.
    std::optional<int64_t> whole;
  };

  bool fail(std::string message) {
    error = std::move(message);
    return false;
  }

  // Words the error by position, innermost first; the last line is for depth 0, as when the file
  // is a list.
  bool refuse(const char* what) {
    if (depth_ == 3 && member_ == Member::Value) return fail(where() + "\"value\" must be a number, not " + what);
    if (depth_ == 3 && member_ == Member::Type) return fail(where() + "\"type\" must be \"int\" or \"float\", not " + what);
    if (depth_ == 2) return fail(where() + "must be an object with \"type\" and \"value\", not " + std::string(what));
    if (depth_ == 1) return fail("\"keys\" must be an object, not " + std::string(what));
    return fail(std::string("the file must be an object {\"keys\": {...}}, not ") + what);
  }

  bool number(std::optional<double> real, bool isNull, std::optional<int64_t> whole = std::nullopt) {
    if (depth_ != 3 || member_ != Member::Value) return refuse(isNull ? "null" : "a number");
    value_ = Number{real, whole};
    seenValue_ = true;
    return true;
  }

  bool finishEntry() {
    // end_object() has already made sure that both type_ and value_ are set.
    const Number& n = *value_;
    if (*type_ == "int") {
      // Null has no whole part either, so it is refused here and accepted only for a "float".
      if (!n.whole) return fail(where() + "an \"int\" value must be a whole number");
      if (*n.whole < std::numeric_limits<int32_t>::min() || *n.whole > std::numeric_limits<int32_t>::max())
        return fail(where() + "the value " + std::to_string(*n.whole) + " does not fit in a 32-bit int");
      entries.push_back({current_, StoreValue{int32_t(*n.whole)}});
      return true;
    }
    if (!n.real) {
      entries.push_back({current_, StoreValue{std::numeric_limits<float>::quiet_NaN()}});
      return true;
    }
    // Tested as a double before narrowing, since converting an out-of-range double to float is
    // undefined: 1e39 is finite but refused.
    if (!std::isfinite(*n.real) || std::fabs(*n.real) > FLT_MAX)
      return fail(where() + "the value does not fit in a float");
    entries.push_back({current_, StoreValue{float(*n.real)}});
    return true;
  }

  std::string where() const { return "key " + quotedForLog(current_) + ": "; }

  int depth_ = 0;
  Member member_ = Member::None;
  bool sawKeys_ = false;
  std::set<std::string, std::less<>> names_;
  std::string current_;
  std::optional<std::string> type_;
  std::optional<Number> value_;
  bool seenValue_ = false;
};

}  // namespace

Result<std::vector<StoreEntry>> readStoreJson(std::string_view text) {
  StoreJsonReader reader;
  // The final argument asks for strict parsing, so anything but whitespace after the closing brace
  // is an error.
  const bool whole = Json::sax_parse(text.begin(), text.end(), &reader, nlohmann::detail::input_format_t::json, true);
  if (!whole) return fail(reader.error.empty() ? std::string("not JSON") : reader.error);
  return std::move(reader.entries);
}

}  // namespace eng
