#include "platform/content/detail/json_text.h"

#include <set>
#include <string>
#include <vector>

namespace eng::content {

namespace {
using nlohmann::json;

// Follows the parser's events to know the JSON path of each object, so that a key
// given twice (which the parser would silently resolve to the last one) is reported.
class KeyWatch {
 public:
  explicit KeyWatch(ErrorList& errors) : errors_(errors) {}

  bool event(int /*depth*/, json::parse_event_t ev, json& parsed) {
    switch (ev) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        open(ev == json::parse_event_t::array_start);
        break;
      case json::parse_event_t::key:
        if (!frames_.empty()) {
          Frame& f = frames_.back();
          if (parsed.is_string())
            f.lastKey = parsed.get_ref<const std::string&>();
          else
            f.lastKey.clear();
          if (!f.keys.insert(f.lastKey).second)
            errors_.add(pathTo(frames_.size() - 1), "the key \"" + f.lastKey + "\" is given twice");
        }
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!frames_.empty()) frames_.pop_back();
        valueDone();
        break;
      case json::parse_event_t::value:
        valueDone();
        break;
    }
    return true;  // keep everything: dropping a container would also drop its end event
  }

  bool tooDeep() const { return tooDeep_; }

 private:
  struct Frame {
    bool array = false;
    size_t index = 0;
    std::string lastKey;
    std::set<std::string> keys;
  };

  // The JSON path of the container opened at `depth`, spelled out only for an error:
  // building it for every container would cost more than the parse.
  std::string pathTo(size_t depth) const {
    std::string path;
    for (size_t i = 0; i < depth; ++i) {
      const Frame& f = frames_[i];
      path = f.array ? pointerJoin(path, f.index) : pointerJoin(path, f.lastKey);
    }
    return path;
  }

  void open(bool array) {
    if (int(frames_.size()) >= kMaxJsonDepth && !tooDeep_) {
      tooDeep_ = true;
      errors_.add(pathTo(frames_.size()), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    Frame f;
    f.array = array;
    frames_.push_back(std::move(f));
  }

  void valueDone() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
  }

  ErrorList& errors_;
  std::vector<Frame> frames_;
  bool tooDeep_ = false;
};

std::string withoutExceptionPrefix(const std::string& what) {
  // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> "parse error at ..."
  if (!what.empty() && what[0] == '[') {
    const size_t close = what.find("] ");
    if (close != std::string::npos) return what.substr(close + 2);
  }
  return what;
}
}  // namespace

std::optional<json> parseSceneJson(std::string_view text, ErrorList& errors) {
  KeyWatch watch(errors);
  json parsed;
  try {
    parsed = json::parse(
        text.begin(), text.end(),
        [&watch](int depth, json::parse_event_t ev, json& j) { return watch.event(depth, ev, j); },
        /*allow_exceptions=*/true, /*ignore_comments=*/false);
  } catch (const json::exception& e) {
    errors.add("", "malformed JSON: " + withoutExceptionPrefix(e.what()));
    return std::nullopt;
  }
  // A key given twice is an error, but the rest of the file is still read for its own errors.
  if (watch.tooDeep()) return std::nullopt;
  return parsed;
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
