/*
 * Gives each haptic kind a printable name; values outside the enum become "?".
 */
#include "platform/services/haptics.h"

namespace eng {

const char* hapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection: return "Selection";
    case HapticKind::Success: return "Success";
  }
  return "?";
}

}  // namespace eng
