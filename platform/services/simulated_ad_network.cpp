/*
 * Plays the life of a rewarded video on game time: a wait, ready, shown, finished, closed, then
 * the next wait. Showing and reporting change the state at once but only queue the listener's
 * callbacks. deliverCallbacks sets the clock, moves the timers and empties the queue, so it has to
 * run every frame. The mutex guards the queue alone, not the rest of the state.
 */
#include "platform/services/simulated_ad_network.h"

#include "platform/services/event_lines.h"
#include "platform/services/log.h"

namespace eng {

namespace {
// What a finished video reports as its reward; the game pays its own rewards.
constexpr double kRewardAmount = 1;
constexpr std::string_view kRewardCurrency = "reward";
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(Log* log, SimulatedAdSettings settings) : log_(log), settings_(settings) {}

bool SimulatedAdNetwork::start(std::string_view applicationKey, int32_t adTypes) {
  if (off_) return false;
  if (const std::string refusal = adKeyRefusal(applicationKey); !refusal.empty()) {
    // The key itself is never written out, not even a bad one.
    if (log_) log_->error("ad network: " + refusal + "; adverts stay off");
    // Lasting: the check at the top turns away later calls, even with a good key.
    off_ = true;
    return false;
  }
  if (started_) return true;
  started_ = true;
  if (log_)
    log_->info("ad network: started with the key " + adKeyHint(applicationKey) + " for ad types " +
               std::to_string(adTypes));
  return true;
}

bool SimulatedAdNetwork::canShow(int32_t adType) const {
  return (adType & kAdRewardedVideo) != 0 && serving() && ready_ && !shownAt_;
}

void SimulatedAdNetwork::show(int32_t adType) {
  // Logged at once, while outcomes are logged on delivery, so the request comes first.
  logEvent("request");
  if (!canShow(adType)) {
    // Posted directly because reportShowFailed also ends the video, and a second request must not
    // cut off the one playing.
    post("failed", [](RewardedVideoListener& l) { l.onRewardedVideoShowFailed(); });
    return;
  }
  ready_ = false;
  shownAt_ = now_;
  finished_ = false;
  post("shown", [](RewardedVideoListener& l) { l.onRewardedVideoShown(); });
}

std::optional<SimulatedAdNetwork::Playback> SimulatedAdNetwork::playing() const {
  if (!shownAt_) return std::nullopt;
  return Playback{now_ - *shownAt_, settings_.videoSeconds, finished_};
}

void SimulatedAdNetwork::deliverCallbacks(double now) {
  now_ = now;
  if (!settings_.manual) {
    if (serving() && !ready_ && !shownAt_) {
      // The wait counts from the first frame that finds nothing ready: at 2 with readySeconds 5,
      // the video loads at 7.
      if (!readyAt_) readyAt_ = now + settings_.readySeconds;
      if (now >= *readyAt_) {
        readyAt_.reset();
        makeReady();
      }
    }
    // Finishing leaves the video on screen; shownAt_ stays set until it is closed or fails.
    if (shownAt_ && !finished_ && now - *shownAt_ >= settings_.videoSeconds) reportFinished();
  }
  std::vector<Pending> due;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock but called after it is released, because a listener that calls
    // show() gets back to post(), which locks the same mutex.
    due.swap(pending_);
  }
  // A listener that asks for more while it hears these gets its answers next frame.
  for (auto& p : due) {
    if (p.what) logEvent(p.what);
    if (rewarded_) p.callback(*rewarded_);
  }
}

void SimulatedAdNetwork::closeVideo() {
  if (shownAt_) reportClosed();
}

void SimulatedAdNetwork::makeReady() {
  ready_ = true;
  post(nullptr, [](RewardedVideoListener& l) { l.onRewardedVideoLoaded(false); });
}

void SimulatedAdNetwork::makeUnready() { ready_ = false; }

void SimulatedAdNetwork::reportFinished() {
  finished_ = true;
  post("finished", [](RewardedVideoListener& l) { l.onRewardedVideoFinished(kRewardAmount, kRewardCurrency); });
}

void SimulatedAdNetwork::reportClosed() {
  // Copied now, since endVideo clears the flag before the callback runs.
  const bool finished = finished_;
  post("closed", [finished](RewardedVideoListener& l) { l.onRewardedVideoClosed(finished); });
  endVideo();
}

void SimulatedAdNetwork::reportShowFailed() {
  post("failed", [](RewardedVideoListener& l) { l.onRewardedVideoShowFailed(); });
  endVideo();
}

void SimulatedAdNetwork::endVideo() {
  shownAt_.reset();
  finished_ = false;
  if (!settings_.manual) readyAt_ = now_ + settings_.readySeconds;
}

void SimulatedAdNetwork::post(const char* what, Callback callback) {
  std::lock_guard lock(mutex_);
  pending_.push_back({what, std::move(callback)});
}

void SimulatedAdNetwork::logEvent(const char* what) const {
  if (log_) log_->debug(std::string(kAdLinePrefix) + what);
}

}  // namespace eng
