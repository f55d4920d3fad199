/*
 * Appends JSON straight to one string, with no tree in between. A stack with one flag per open
 * container, plus a flag for a key awaiting its value, decides where commas go. Nesting is not
 * checked, so callers must pair each begin with its end and give each key one value.
 */
#include "app/protocol/json_writer.h"

#include <charconv>
#include <cmath>

#include "platform/base/utf8.h"

namespace protocol {

namespace {

void appendEscaped(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        ++i;
        continue;
      case '\\':
        out += "\\\\";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 0xF];
      ++i;
      continue;
    }
    // Length 0 marks a malformed sequence. Only one byte is then skipped, so reading resumes at
    // the very next byte and valid text after it is kept.
    const size_t len = c < 0x80 ? 1 : eng::utf8SequenceLength(s, i);
    if (len == 0) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    out.append(s.substr(i, len));
    i += len;
  }
  out += '"';
}

template <class T>
void appendNumber(std::string& out, T x) {
  // Without a precision argument to_chars gives the shortest round-trip form, which fits well
  // within 64 bytes for the number types used here.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, x);
  out.append(buf, res.ptr);
}

// A float keeps a decimal point even when whole ("2.0"), as the scene-file helpers write it,
// so that one value reads the same in every answer.
template <class T>
void appendFloat(std::string& out, T x) {
  // The search starts at this number, so a point earlier in the output does not count. 2 becomes
  // "2.0", while 1e+30 stays as it is.
  const size_t start = out.size();
  appendNumber(out, x);
  if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
}

}  // namespace

void JsonWriter::beforeValue() {
  // The comma was settled when the key was written. For {"a":1,"b":2}, key "a" clears the empty
  // flag, 1 adds nothing, and key "b" adds the comma.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!empty_.empty()) {
    if (!empty_.back()) out_ += ',';
    empty_.back() = false;
  }
}

JsonWriter& JsonWriter::beginObject() {
  // Must run before the push, since the new object counts as a value of the container around it.
  beforeValue();
  out_ += '{';
  empty_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  out_ += '}';
  empty_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  beforeValue();
  out_ += '[';
  empty_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  out_ += ']';
  empty_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  beforeValue();
  appendEscaped(out_, name);
  out_ += ':';
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::value(bool b) {
  beforeValue();
  out_ += b ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::value(int64_t i) {
  beforeValue();
  appendNumber(out_, i);
  return *this;
}

JsonWriter& JsonWriter::value(uint64_t i) {
  beforeValue();
  appendNumber(out_, i);
  return *this;
}

JsonWriter& JsonWriter::value(float f) {
  // Returns before beforeValue() because null() calls it too; a second call after a key would put
  // a comma before the null.
  if (!std::isfinite(f)) return null();
  beforeValue();
  appendFloat(out_, f);
  return *this;
}

JsonWriter& JsonWriter::value(double d) {
  if (!std::isfinite(d)) return null();
  beforeValue();
  appendFloat(out_, d);
  return *this;
}

JsonWriter& JsonWriter::value(std::string_view s) {
  beforeValue();
  appendEscaped(out_, s);
  return *this;
}

JsonWriter& JsonWriter::null() {
  beforeValue();
  out_ += "null";
  return *this;
}

// The text is neither escaped nor checked, so it must be one complete JSON value.
JsonWriter& JsonWriter::raw(std::string_view json) {
  beforeValue();
  out_.append(json);
  return *this;
}

std::string jsonQuoted(std::string_view text) {
  std::string out;
  appendEscaped(out, text);
  return out;
}

std::string jsonError(std::string_view message) {
  JsonWriter w;
  w.beginObject().field("error", message).endObject();
  return w.take();
}

}  // namespace protocol
