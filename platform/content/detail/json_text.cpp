#include "platform/content/detail/json_text.h"

#include <string>
#include <vector>

namespace eng::content {

namespace {
using nlohmann::json;

// Builds the tree from the parser's events, and knows the JSON path of each container on
// the way: a key given twice (which the tree would silently resolve to the last one) is
// reported, and nesting or values past their limits stop the parse there, so that a file
// of a million `[` costs no more than one of 256.
class SceneJsonBuilder : public nlohmann::json_sax<json> {
 public:
  explicit SceneJsonBuilder(ErrorList& errors) : errors_(errors) {}

  bool null() override { return value(json(nullptr)); }
  bool boolean(bool b) override { return value(json(b)); }
  bool number_integer(number_integer_t n) override { return value(json(n)); }
  bool number_unsigned(number_unsigned_t n) override { return value(json(n)); }
  bool number_float(number_float_t x, const string_t& /*text*/) override { return value(json(x)); }
  bool string(string_t& s) override { return value(json(std::move(s))); }
  bool binary(binary_t& b) override { return value(json::binary(std::move(b))); }

  bool start_object(std::size_t /*elements*/) override { return open(json::object(), false); }
  bool start_array(std::size_t /*elements*/) override { return open(json::array(), true); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& k) override {
    Frame& f = frames_.back();
    f.lastKey = k;
    // The object itself knows the keys it has so far.
    if (f.container->contains(k))
      errors_.add(pathTo(frames_.size() - 1), "the key \"" + k + "\" is given twice");
    // The later of two equal keys wins, as it would in a plain parse.
    slot_ = &(*f.container)[k];
    return true;
  }

  bool parse_error(std::size_t /*position*/, const std::string& /*lastToken*/,
                   const nlohmann::detail::exception& e) override {
    errors_.add("", "malformed JSON: " + withoutExceptionPrefix(e.what()));
    malformed_ = true;
    return false;
  }

  bool complete() const { return !malformed_ && !tooDeep_ && !tooMany_; }
  json take() { return std::move(root_); }

 private:
  struct Frame {
    json* container = nullptr;
    bool array = false;
    size_t index = 0;
    std::string lastKey;
  };

  static std::string withoutExceptionPrefix(const std::string& what) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> "parse error at ..."
    if (!what.empty() && what[0] == '[') {
      const size_t close = what.find("] ");
      if (close != std::string::npos) return what.substr(close + 2);
    }
    return what;
  }

  // Where the next value goes: the root, the end of the open array, or the key just read.
  // Null once the file holds too many values: the parse stops there.
  json* place(json&& v) {
    if (++values_ > kMaxJsonValues) {
      if (!tooMany_)
        errors_.add(pathTo(frames_.size()), "the file holds more than " + std::to_string(kMaxJsonValues) +
                                                " JSON values");
      tooMany_ = true;
      return nullptr;
    }
    if (frames_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& f = frames_.back();
    if (f.array) {
      f.container->push_back(std::move(v));
      ++f.index;
      return &f.container->back();
    }
    *slot_ = std::move(v);
    return slot_;
  }

  bool value(json&& v) { return place(std::move(v)) != nullptr; }

  bool open(json&& empty, bool array) {
    if (frames_.size() >= size_t(kMaxJsonDepth)) {
      tooDeep_ = true;
      errors_.add(pathTo(frames_.size()), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      return false;  // stops the parse: nothing deeper is read
    }
    Frame f;
    f.container = place(std::move(empty));
    if (!f.container) return false;
    f.array = array;
    frames_.push_back(std::move(f));
    return true;
  }

  bool close() {
    frames_.pop_back();
    return true;
  }

  // The JSON path of the container opened at `depth`, spelled out only for an error:
  // building it for every container would cost more than the parse.
  std::string pathTo(size_t depth) const {
    std::string path;
    for (size_t i = 0; i < depth; ++i) {
      const Frame& f = frames_[i];
      // Below the innermost frame, an array's index has already moved past the open child.
      const bool holdsOpenChild = i + 1 < frames_.size();
      path = f.array ? pointerJoin(path, holdsOpenChild ? f.index - 1 : f.index) : pointerJoin(path, f.lastKey);
    }
    return path;
  }

  ErrorList& errors_;
  json root_;
  json* slot_ = nullptr;
  std::vector<Frame> frames_;
  size_t values_ = 0;
  bool malformed_ = false;
  bool tooDeep_ = false;
  bool tooMany_ = false;
};

}  // namespace

std::optional<json> parseSceneJson(std::string_view text, ErrorList& errors) {
  SceneJsonBuilder builder(errors);
  (void)json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                        /*strict=*/true, /*ignore_comments=*/false);
  // A key given twice is an error, but the rest of the file is still read for its own errors.
  if (!builder.complete()) return std::nullopt;
  return builder.take();
}

const char* jsonKindName(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::binary: return "binary data";
    case json::value_t::discarded: return "nothing";
  }
  return "something else";
}

}  // namespace eng::content
