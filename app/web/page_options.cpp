#include "app/web/page_options.h"

#include <charconv>
#include <string>
#include <string_view>

#include "app/session/game_session.h"

namespace app {

// Only page.js writes these arguments, so a plain reader does (CLI11 would add a quarter
// of a megabyte to the page for two options).
PageOptionsResult parsePageOptions(int argc, char** argv) {
  PageOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (i + 1 >= argc) return eng::fail(std::string(name) + " needs a value");
    const std::string_view value = argv[++i];
    if (name == "--store") {
      auto parsed = parseStoreValue(value);
      if (!parsed) return eng::fail("store " + parsed.error());
      options.storeValues.push_back(*parsed);
    } else if (name == "--frames") {
      int frames = 0;
      const auto res = std::from_chars(value.data(), value.data() + value.size(), frames);
      if (res.ec != std::errc() || res.ptr != value.data() + value.size() || frames < 1 || frames > 100000)
        return eng::fail("frames must be a whole number from 1 to 100000, not '" + std::string(value) + "'");
      options.framesThenHold = frames;
    } else {
      return eng::fail("unknown option " + std::string(name));
    }
  }
  return options;
}

}  // namespace app
