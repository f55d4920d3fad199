#include "app/protocol/store_entries_json.h"

#include "app/protocol/json_writer.h"

namespace protocol {

std::string storeEntriesJson(const std::vector<eng::StoreEntry>& entries) {
  JsonWriter w;
  w.beginObject().key("keys").beginObject();
  for (const eng::StoreEntry& e : entries) {
    w.key(e.key).beginObject().field("type", eng::storeTypeName(e.value)).key("value");
    if (auto* i = std::get_if<int32_t>(&e.value))
      w.value(*i);
    else
      w.value(std::get<float>(e.value));
    w.endObject();
  }
  w.endObject().endObject();
  return w.take();
}

}  // namespace protocol
