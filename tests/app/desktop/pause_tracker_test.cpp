#include "app/desktop/pause_tracker.h"

#include <gtest/gtest.h>

using app::PauseReason;
using app::PauseTracker;

// The scene hears one pause when the first reason comes and one resume when the last
// goes, however the reasons overlap; it sleeps only while nothing can be seen.
TEST(PauseTracker, ReportsOnlyTheEdgesOfOverlappingReasons) {
  struct Step {
    PauseReason reason;
    bool on;
    std::optional<bool> reported;
    bool sleeping;
  };
  const Step steps[] = {
      {PauseReason::Unfocused, true, true, false},    // focus lost: paused, still drawn
      {PauseReason::Minimised, true, std::nullopt, true},
      {PauseReason::Unfocused, false, std::nullopt, true},
      {PauseReason::Minimised, true, std::nullopt, true},  // repeated notice
      {PauseReason::Minimised, false, false, false},       // restored: resumed
      {PauseReason::Minimised, false, std::nullopt, false},
      {PauseReason::Background, true, true, true},
      {PauseReason::Hidden, true, std::nullopt, true},
      {PauseReason::Background, false, std::nullopt, true},
      {PauseReason::Hidden, false, false, false},
      {PauseReason::Covered, true, true, true},
      {PauseReason::Unfocused, true, std::nullopt, true},
      {PauseReason::Covered, false, std::nullopt, false},  // uncovered but not focused: drawn, paused
      {PauseReason::ZeroSize, true, std::nullopt, true},
      {PauseReason::Unfocused, false, std::nullopt, true},
      {PauseReason::ZeroSize, false, false, false},
  };
  PauseTracker t;
  EXPECT_FALSE(t.paused());
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    EXPECT_EQ(t.set(s.reason, s.on), s.reported);
    EXPECT_EQ(t.sleeping(), s.sleeping);
  }
  EXPECT_FALSE(t.paused());
}
