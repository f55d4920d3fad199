/*
 * Writes store entries as JSON in the order given. The outer object is assembled by hand because
 * one layout needs line breaks, while each entry's value comes from a JsonWriter.
 */
#include "app/protocol/store_entries_json.h"

#include "app/protocol/json_writer.h"

namespace protocol {
namespace {

// {"type":"int","value":110}
std::string entryJson(const eng::StoreValue& value) {
  // Whatever is not an int32_t is read as a float; std::get throws if it holds neither.
  JsonWriter w;
  w.beginObject().field("type", eng::storeTypeName(value)).key("value");
  if (auto* i = std::get_if<int32_t>(&value))
    w.value(*i);
  else
    w.value(std::get<float>(value));
  w.endObject();
  return w.take();
}

}  // namespace

std::string storeEntriesJson(const std::vector<eng::StoreEntry>& entries, StoreJsonLayout layout) {
  const bool lines = layout == StoreJsonLayout::KeyALine;
  std::string out = lines ? "{\"keys\": {" : "{\"keys\":{";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += ',';
    if (lines) out += "\n  ";
    out += jsonQuoted(entries[i].key);
    out += lines ? ": " : ":";
    out += entryJson(entries[i].value);
  }
  // An empty store keeps its braces together, as {"keys": {}}.
  if (lines && !entries.empty()) out += '\n';
  out += "}}";
  if (lines) out += '\n';
  return out;
}

}  // namespace protocol
