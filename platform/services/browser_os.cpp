// In a browser the page itself is the system: a web page opens in a new tab.
#include <emscripten/emscripten.h>

#include <string>

#include "platform/services/log.h"
#include "platform/services/os_services.h"

namespace eng {

namespace {

// noopener: the policy's tab gets no handle on the game's page. window.open answers null
// when a pop-up blocker stops it (or with noopener, always in some browsers), so the
// answer cannot tell a blocked tab from an opened one; only a throw is a failure.
EM_JS(int, openBrowserTab, (const char* url), {
  try {
    window.open(UTF8ToString(url), "_blank", "noopener");
    return 1;
  } catch (e) {
    console.warn("could not open a tab: " + e);
    return 0;
  }
});

class BrowserOs final : public OsServices {
 public:
  explicit BrowserOs(Log* log) : log_(log) {}
  bool isAndroid() const override { return false; }
  bool openWebPage(std::string_view url) override {
    if (!admitWebAddress(url, log_)) return false;
    const std::string address(url);
    if (openBrowserTab(address.c_str())) return true;
    if (log_) log_->warn("the browser did not open a tab for " + address);
    return false;
  }

 private:
  Log* log_;
};

}  // namespace

std::unique_ptr<OsServices> systemOs(Log* log) { return std::make_unique<BrowserOs>(log); }

}  // namespace eng
