#include "platform/content/detail/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/base/utf8.h"

namespace eng::content {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isTokenChar(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || c == 'E' || c == '.' || c == '+' || c == '-';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Four hex digits at text[pos], or -1.
int hex4(std::string_view text, size_t pos) {
  if (pos + 4 > text.size()) return -1;
  int v = 0;
  for (size_t i = 0; i < 4; ++i) {
    const int d = hexValue(text[pos + i]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// Only asked for the text of a malformed file: the JSON library's own account of the first
// mistake, line and column included, as scene errors have always given it.
class ParseErrorText : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return ++depth_ <= kMaxJsonDepth; }
  bool start_array(std::size_t) override { return ++depth_ <= kMaxJsonDepth; }
  bool end_object() override { return --depth_, true; }
  bool end_array() override { return --depth_, true; }
  bool key(string_t&) override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> "parse error at ..."
    message = e.what();
    if (!message.empty() && message[0] == '[') {
      const size_t close = message.find("] ");
      if (close != std::string::npos) message = message.substr(close + 2);
    }
    return false;
  }
  std::string message;

 private:
  int depth_ = 0;
};

std::string lineAndColumn(std::string_view text, size_t pos) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < pos && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// One pass over the text: every token checked as the JSON grammar has it, every value
// counted, nesting and keys given twice watched, and each array and object's end noted.
// The paths in its errors are built only when an error is found.
class JsonTextChecker {
 public:
  JsonTextChecker(std::string_view text, JsonText& out, ErrorList& errors)
      : text_(text), out_(out), errors_(errors) {}

  bool run() {
    out_.text_ = text_;
    if (text_.size() >= std::numeric_limits<uint32_t>::max()) return malformed();
    // A UTF-8 byte order mark may open the text.
    if (!text_.empty() && (unsigned char)text_[0] == 0xEF) {
      if (text_.substr(0, 3) != "\xEF\xBB\xBF") return malformed();
      pos_ = 3;
    }
    bool wantValue = true;
    for (;;) {
      if (wantValue) {
        pos_ = skipSpace(pos_);
        if (frames_.empty()) out_.rootOffset_ = uint32_t(pos_);
        const Step step = valueHere();
        if (step == Step::Stop) return false;
        if (step == Step::Opened) {
          pos_ = skipSpace(pos_);
          const Frame& f = frames_.back();
          if (pos_ < text_.size() && text_[pos_] == (f.array ? ']' : '}')) {
            close();
          } else if (f.array) {
            continue;
          } else {
            if (!memberKey()) return false;
            continue;
          }
        }
      }
      // Just past a value (or a container just closed).
      pos_ = skipSpace(pos_);
      // The JSON library has always taken a NUL byte there for the end of the text.
      if (frames_.empty()) return pos_ == text_.size() || text_[pos_] == '\0' ? true : malformed();
      const Frame& f = frames_.back();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        pos_ = skipSpace(pos_ + 1);
        if (!f.array && !memberKey()) return false;
        wantValue = true;
        continue;
      }
      if (pos_ < text_.size() && text_[pos_] == (f.array ? ']' : '}')) {
        close();
        wantValue = false;
        continue;
      }
      return malformed();
    }
  }

  // Whether the file went wrong as JSON (not at a limit).
  bool wasMalformed() const { return malformed_; }

 private:
  enum class Step { Scalar, Opened, Stop };

  struct Frame {
    bool array = false;
    uint32_t container = 0;
    uint32_t count = 0;  // values placed in it so far
    // The key read last (objects), for the paths of errors inside its value.
    uint32_t keyPos = 0, keyEnd = 0;
    bool keyEscaped = false;
    size_t keysBegin = 0;  // its keys in keys_, until there are too many to compare one by one
    std::unique_ptr<std::unordered_set<std::string_view>> keySet;
  };
  static constexpr size_t kKeysComparedOneByOne = 16;

  size_t skipSpace(size_t pos) const {
    while (pos < text_.size() && isSpace(text_[pos])) ++pos;
    return pos;
  }

  bool malformed() {
    malformed_ = true;
    ParseErrorText account;
    (void)nlohmann::json::sax_parse(text_.begin(), text_.end(), &account, nlohmann::detail::input_format_t::json,
                                    /*strict=*/true, /*ignore_comments=*/false);
    if (account.message.empty()) account.message = "parse error at " + lineAndColumn(text_, pos_);
    errors_.add("", "malformed JSON: " + account.message);
    return false;
  }

  // Counts one more value, and puts it in the open container.
  bool place() {
    if (++values_ > kMaxJsonValues) {
      errors_.add(pathTo(frames_.size()), "the file holds more than " + std::to_string(kMaxJsonValues) + " JSON values");
      return false;
    }
    if (!frames_.empty()) ++frames_.back().count;
    return true;
  }

  Step valueHere() {
    if (pos_ >= text_.size()) return malformed(), Step::Stop;
    const char c = text_[pos_];
    if (c == '{' || c == '[') {
      if (frames_.size() >= size_t(kMaxJsonDepth)) {
        errors_.add(pathTo(frames_.size()), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return Step::Stop;  // nothing deeper is read
      }
      if (!place()) return Step::Stop;
      Frame f;
      f.array = c == '[';
      f.container = uint32_t(out_.containers_.size());
      f.keysBegin = keys_.size();
      out_.containers_.emplace_back();
      frames_.push_back(std::move(f));
      ++pos_;
      return Step::Opened;
    }
    size_t end = 0;
    if (c == '"') {
      bool escaped = false;
      end = checkString(pos_, escaped);
    } else if (c == '-' || isDigit(c)) {
      end = checkNumber(pos_);
    } else {
      for (std::string_view word : {"true", "false", "null"})
        if (text_.substr(pos_, word.size()) == word) end = pos_ + word.size();
    }
    if (end == 0) return malformed(), Step::Stop;
    if (!place()) return Step::Stop;
    pos_ = end;
    return Step::Scalar;
  }

  void close() {
    Frame& f = frames_.back();
    JsonText::Container& entry = out_.containers_[f.container];
    entry.close = uint32_t(pos_);
    entry.next = uint32_t(out_.containers_.size());
    entry.count = f.count;
    keys_.resize(f.keysBegin);
    frames_.pop_back();
    ++pos_;
  }

  // A member's key and its colon; pos_ is then at the member's value.
  bool memberKey() {
    if (pos_ >= text_.size() || text_[pos_] != '"') return malformed();
    bool escaped = false;
    const size_t end = checkString(pos_, escaped);
    if (end == 0) return malformed();
    Frame& f = frames_.back();
    f.keyPos = uint32_t(pos_);
    f.keyEnd = uint32_t(end);
    f.keyEscaped = escaped;
    if (escaped) out_.escapedKeys_.emplace(uint32_t(pos_), decodeJsonString(text_, uint32_t(pos_)));
    const std::string_view key = out_.keyAt(uint32_t(pos_), uint32_t(end), escaped);
    if (seenBefore(f, key))
      errors_.add(pathTo(frames_.size() - 1), "the key \"" + std::string(key) + "\" is given twice");
    pos_ = skipSpace(end);
    if (pos_ >= text_.size() || text_[pos_] != ':') return malformed();
    ++pos_;
    return true;
  }

  bool seenBefore(Frame& f, std::string_view key) {
    if (f.keySet) return !f.keySet->insert(key).second;
    for (size_t i = f.keysBegin; i < keys_.size(); ++i)
      if (keys_[i] == key) return true;
    keys_.push_back(key);
    if (keys_.size() - f.keysBegin > kKeysComparedOneByOne) {
      f.keySet = std::make_unique<std::unordered_set<std::string_view>>(keys_.begin() + long(f.keysBegin), keys_.end());
      keys_.resize(f.keysBegin);
    }
    return false;
  }

  // Offset past the string at `pos`, or 0 when it is not a well-formed JSON string.
  size_t checkString(size_t pos, bool& escaped) const {
    ++pos;
    while (pos < text_.size()) {
      const unsigned char c = (unsigned char)text_[pos];
      if (c == '"') return pos + 1;
      if (c < 0x20) return 0;
      if (c < 0x80 && c != '\\') {
        ++pos;
        continue;
      }
      if (c >= 0x80) {
        const size_t n = utf8SequenceLength(text_, pos);
        if (n == 0) return 0;
        pos += n;
        continue;
      }
      escaped = true;
      if (++pos >= text_.size()) return 0;
      switch (text_[pos]) {
        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': ++pos; break;
        case 'u': {
          const int cp = hex4(text_, pos + 1);
          if (cp < 0 || (cp >= 0xDC00 && cp <= 0xDFFF)) return 0;
          pos += 5;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate needs its low one at once.
            if (text_.substr(pos, 2) != "\\u") return 0;
            const int low = hex4(text_, pos + 2);
            if (low < 0xDC00 || low > 0xDFFF) return 0;
            pos += 6;
          }
          break;
        }
        default: return 0;
      }
    }
    return 0;
  }

  // Offset past the number at `pos`, or 0 when it is malformed or beyond a double.
  size_t checkNumber(size_t pos) const {
    const size_t start = pos;
    bool whole = true;
    if (text_[pos] == '-') ++pos;
    if (pos < text_.size() && text_[pos] == '0') {
      ++pos;
    } else if (pos < text_.size() && isDigit(text_[pos])) {
      while (pos < text_.size() && isDigit(text_[pos])) ++pos;
    } else {
      return 0;
    }
    if (pos < text_.size() && text_[pos] == '.') {
      whole = false;
      if (++pos >= text_.size() || !isDigit(text_[pos])) return 0;
      while (pos < text_.size() && isDigit(text_[pos])) ++pos;
    }
    if (pos < text_.size() && (text_[pos] == 'e' || text_[pos] == 'E')) {
      whole = false;
      ++pos;
      if (pos < text_.size() && (text_[pos] == '+' || text_[pos] == '-')) ++pos;
      if (pos >= text_.size() || !isDigit(text_[pos])) return 0;
      while (pos < text_.size() && isDigit(text_[pos])) ++pos;
    }
    const std::string_view token = text_.substr(start, pos - start);
    if (whole && jsonWholeNumberFits(token)) return pos;
    return std::isfinite(jsonNumberValue(token)) ? pos : 0;
  }

  // The JSON path of the container opened at `depth`, spelled out only for an error.
  std::string pathTo(size_t depth) const {
    std::string path;
    for (size_t i = 0; i < depth; ++i) {
      const Frame& f = frames_[i];
      if (f.array) {
        // Below the innermost frame, the count already holds the open child.
        const bool holdsOpenChild = i + 1 < frames_.size();
        path = pointerJoin(path, size_t(holdsOpenChild ? f.count - 1 : f.count));
      } else {
        path = pointerJoin(path, f.keyEnd ? out_.keyAt(f.keyPos, f.keyEnd, f.keyEscaped) : std::string_view());
      }
    }
    return path;
  }

  std::string_view text_;
  JsonText& out_;
  ErrorList& errors_;
  size_t pos_ = 0;
  size_t values_ = 0;
  std::vector<Frame> frames_;
  std::vector<std::string_view> keys_;  // keys of the open objects, innermost last
  bool malformed_ = false;
};

std::unique_ptr<JsonText> parseSceneJson(std::string_view text, ErrorList& errors) {
  auto out = std::make_unique<JsonText>();
  JsonTextChecker checker(text, *out, errors);
  if (!checker.run()) return nullptr;
  return out;
}

JsonValue JsonText::valueAt(uint32_t pos, uint32_t nextContainer) const {
  pos = skipSpace(pos);
  return JsonValue(this, pos, nextContainer);
}

uint32_t JsonText::skipSpace(uint32_t pos) const {
  while (pos < text_.size() && isSpace(text_[pos])) ++pos;
  return pos;
}

uint32_t JsonText::endOfString(uint32_t pos, bool& escaped) const {
  ++pos;
  for (;;) {
    const char c = text_[pos];
    if (c == '"') return pos + 1;
    if (c == '\\') {
      escaped = true;
      pos += 2;  // a checked text has something after every backslash; \uXXXX's digits are never a quote
    } else {
      ++pos;
    }
  }
}

uint32_t JsonText::endOf(JsonValue v, uint32_t& nextContainer) const {
  const char c = text_[v.offset_];
  if (c == '{' || c == '[') {
    const Container& entry = containers_[v.container_];
    nextContainer = entry.next;
    return entry.close + 1;
  }
  if (c == '"') {
    bool escaped = false;
    return endOfString(v.offset_, escaped);
  }
  // A number or a literal: what follows it is never a letter, a digit or a sign.
  uint32_t pos = v.offset_;
  while (pos < text_.size() && isTokenChar(text_[pos])) ++pos;
  return pos;
}

std::string_view JsonText::keyAt(uint32_t pos, uint32_t end, bool escaped) const {
  if (!escaped) return text_.substr(pos + 1, end - pos - 2);
  return escapedKeys_.at(pos);
}

std::string decodeJsonString(std::string_view text, uint32_t pos) {
  std::string out;
  ++pos;
  for (;;) {
    const char c = text[pos];
    if (c == '"') return out;
    if (c != '\\') {
      out += c;
      ++pos;
      continue;
    }
    const char e = text[pos + 1];
    pos += 2;
    switch (e) {
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        uint32_t cp = uint32_t(hex4(text, pos));
        pos += 4;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          const uint32_t low = uint32_t(hex4(text, pos + 2));
          pos += 6;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, cp);
        break;
      }
      default: out += e; break;  // " \ /
    }
  }
}

}  // namespace eng::content
