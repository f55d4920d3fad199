#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// Ad types as the network's bit mask.
inline constexpr int32_t kAdInterstitial = 3;
inline constexpr int32_t kAdRewardedVideo = 128;

// What a rewarded video tells its listener. Every call comes on the main thread, at the
// start of a frame, whatever thread the network itself works on.
class RewardedVideoListener {
 public:
  virtual ~RewardedVideoListener() = default;
  virtual void onRewardedVideoLoaded(bool /*precache*/) {}
  virtual void onRewardedVideoFailedToLoad() {}
  virtual void onRewardedVideoShown() {}
  // Watched to the end; the amount and currency are the network's own reward figures.
  virtual void onRewardedVideoFinished(double /*amount*/, std::string_view /*currency*/) {}
  virtual void onRewardedVideoClosed(bool /*finished*/) {}
  virtual void onRewardedVideoShowFailed() {}
  virtual void onRewardedVideoExpired() {}
  virtual void onRewardedVideoClicked() {}
};

class InterstitialListener {
 public:
  virtual ~InterstitialListener() = default;
  virtual void onInterstitialLoaded(bool /*precache*/) {}
  virtual void onInterstitialFailedToLoad() {}
  virtual void onInterstitialShown() {}
  virtual void onInterstitialShowFailed() {}
  virtual void onInterstitialClicked() {}
  virtual void onInterstitialClosed() {}
  virtual void onInterstitialExpired() {}
};

// The advertising network as the game uses it. Listeners are not owned; whoever sets one
// clears it again before it goes.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // Adverts play silently while the device's calls are muted.
  virtual void muteVideosWhenCallsMuted(bool mute) = 0;
  // Starts the network with the application's key and the ad types it will show; a key
  // that is not well formed is refused (logged) and the network stays off.
  virtual bool start(std::string_view applicationKey, int32_t adTypes) = 0;
  virtual void setRewardedVideoListener(RewardedVideoListener* listener) = 0;
  virtual void setInterstitialListener(InterstitialListener* listener) = 0;
  virtual bool canShow(int32_t adType) const = 0;
  // Shows an ad of the type; one that cannot be shown reports a failed show.
  virtual void show(int32_t adType) = 0;
  // Hands the callbacks that arrived since the last call to the listeners. Called by the
  // frame loop's input phase (see AdCallbackSystem); `now` is the game clock in seconds.
  virtual void deliverCallbacks(double now) = 0;
};

// An application key is exactly 48 lowercase hexadecimal characters.
inline constexpr size_t kAdApplicationKeyLength = 48;
bool isWellFormedAdKey(std::string_view key);
// Why a key is refused, for the log (never with the key in it); empty when it is fine.
std::string adKeyRefusal(std::string_view key);
// What may be shown of a key in a log line: at most its first four characters (those that
// are hexadecimal digits, none of a short key), then an ellipsis.
std::string adKeyHint(std::string_view key);

}  // namespace eng
