#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log;

// What the game asks of the operating system.
class OsServices {
 public:
  virtual ~OsServices() = default;
  virtual bool isAndroid() const = 0;
  // Opens an http or https address in the system browser. Anything else is
  // refused. Failures are logged, never fatal; the answer says whether it was started.
  virtual bool openWebPage(std::string_view url) = 0;
};

// Accepts only http:// and https:// addresses without control characters or spaces.
bool isSafeWebAddress(std::string_view url);
// The same, logging a refusal on `log` (when there is one): what every opener checks first.
bool admitWebAddress(std::string_view url, Log* log);

// The system's own opener for a shell that plays for a person: the desktop's, or in a
// browser a new tab (window.open).
std::unique_ptr<OsServices> systemOs(Log* log);

// The desktop form: `xdg-open URL` started directly (no shell), URL as one argument. Each
// opener is waited for in the background, so none is left behind as a zombie however
// often the page is opened. Tests name another opener program.
class DesktopOs : public OsServices {
 public:
  explicit DesktopOs(Log* log, std::string opener = "xdg-open") : log_(log), opener_(std::move(opener)) {}
  bool isAndroid() const override { return false; }
  bool openWebPage(std::string_view url) override;

 private:
  Log* log_;
  std::string opener_;
};

// For tests and the headless runner: records what would have been opened.
class FakeOs : public OsServices {
 public:
  explicit FakeOs(bool android = false) : android_(android) {}
  bool isAndroid() const override { return android_; }
  void setAndroid(bool on) { android_ = on; }
  bool openWebPage(std::string_view url) override;
  const std::vector<std::string>& openedPages() const { return opened_; }

 private:
  bool android_;
  std::vector<std::string> opened_;
};

}  // namespace eng
