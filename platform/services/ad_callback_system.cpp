/*
 * Hands the ad network the scene clock's seconds once per input call, or does nothing without a
 * network.
 */
#include "platform/services/ad_callback_system.h"

#include "platform/scene/scene.h"
#include "platform/services/ad_network.h"

namespace eng {

void AdCallbackSystem::input() {
  if (AdNetwork* ads = scene_.services().ads) ads->deliverCallbacks(scene_.clock().seconds());
}

}  // namespace eng
