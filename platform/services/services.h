#pragma once
#include <string>

namespace eng {

class Log;
class SettingsStore;
class Haptics;
class Audio;
class OsServices;
class AdNetwork;

// What a scene reaches of the outside world. Owned by the shell (desktop,
// headless runner or test); a missing entry falls back to a quiet default.
struct Services {
  Log* log = nullptr;
  SettingsStore* store = nullptr;
  Haptics* haptics = nullptr;
  Audio* audio = nullptr;
  OsServices* os = nullptr;
  AdNetwork* ads = nullptr;        // none: no adverts at all
  std::string adApplicationKey{};  // the build's key for the ad network; never shown whole
};

}  // namespace eng
