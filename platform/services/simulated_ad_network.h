#pragma once
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ad_network.h"

namespace eng {

class Log;

struct SimulatedAdSettings {
  // Serve videos although the network was never started (platforms where it is not
  // started at all): the desktop game, so that a player can take the offers.
  bool servesWithoutStart = false;
  // Nothing happens by itself: videos become ready, end, close and fail only when told
  // (the headless runner's commands). Otherwise the times below drive it.
  bool manual = false;
  double readySeconds = 5;   // game seconds from start (or first use) and after each video
  double videoSeconds = 15;  // length of one rewarded video
};

// Our own advertising network: rewarded videos that load, play and report as a real
// network's do, with no server behind them. Interstitials are never served.
class SimulatedAdNetwork : public AdNetwork {
 public:
  SimulatedAdNetwork(Log* log, SimulatedAdSettings settings);

  void muteVideosWhenCallsMuted(bool mute) override { mutedWithCalls_ = mute; }
  bool start(std::string_view applicationKey, int32_t adTypes) override;
  void setRewardedVideoListener(RewardedVideoListener* listener) override { rewarded_ = listener; }
  void setInterstitialListener(InterstitialListener* listener) override { interstitial_ = listener; }
  bool canShow(int32_t adType) const override;
  void show(int32_t adType) override;
  void deliverCallbacks(double now) override;

  // Turns the network off for good: a malformed application key found at start-up.
  void switchOff() { off_ = true; }

  // The video on screen, for the shell that draws it.
  struct Playback {
    double elapsed = 0;  // game seconds since it was shown
    double length = 0;
    bool finished = false;  // watched to the end
  };
  std::optional<Playback> playing() const;
  // The player closes the video (before its end: no reward).
  void closeVideo();

  // By hand, whatever state the network is in: each sends its callback, which reaches
  // the listener at the start of the next frame, exactly as a real network may send them.
  void makeReady();
  void makeUnready();
  void reportFinished();
  void reportClosed();
  void reportShowFailed();

  bool started() const { return started_; }
  bool off() const { return off_; }
  bool ready() const { return ready_; }
  bool mutedWithCalls() const { return mutedWithCalls_; }

 private:
  using Callback = std::function<void(RewardedVideoListener&)>;
  void post(const char* what, Callback callback);
  bool serving() const { return !off_ && (started_ || settings_.servesWithoutStart); }
  void endVideo();
  void logEvent(const char* what) const;

  Log* log_;
  SimulatedAdSettings settings_;
  RewardedVideoListener* rewarded_ = nullptr;
  InterstitialListener* interstitial_ = nullptr;
  bool started_ = false;
  bool off_ = false;
  bool mutedWithCalls_ = false;
  bool ready_ = false;
  std::optional<double> readyAt_;  // timed: when the next video is loaded
  std::optional<double> shownAt_;  // a video is on screen since then
  bool finished_ = false;          // the one on screen was watched to the end
  double now_ = 0;

  // Callbacks may be sent from any thread; they are handed out on the main thread.
  struct Pending {
    const char* what;
    Callback callback;
  };
  mutable std::mutex mutex_;
  std::vector<Pending> pending_;
};

}  // namespace eng
