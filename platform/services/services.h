#pragma once

namespace eng {

class Log;
class SettingsStore;
class Haptics;
class OsServices;

// What a scene reaches of the outside world. Owned by the shell (desktop,
// headless runner or test); a missing entry falls back to a quiet default.
struct Services {
  Log* log = nullptr;
  SettingsStore* store = nullptr;
  Haptics* haptics = nullptr;
  OsServices* os = nullptr;
};

}  // namespace eng
