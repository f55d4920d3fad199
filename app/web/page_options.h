#pragma once
#include <vector>

#include "platform/base/result.h"
#include "platform/store/settings_store.h"

namespace app {

// What the page's address asks for (page.js turns `?store=K=V,K=V&frames=N` into the
// arguments --store K=V ... --frames N): a given game state, and a picture of a given
// moment. Without either, the player's game as usual.
struct PageOptions {
  // The save in memory starts with these; the player's save in IndexedDB is not touched.
  std::vector<eng::StoreEntry> storeValues;
  // Fixed frames of 1/60 s to draw, then hold the last picture: the moment a desktop
  // screenshot of as many frames shows. 0: play on.
  int framesThenHold = 0;
};

using PageOptionsResult = eng::Result<PageOptions>;
PageOptionsResult parsePageOptions(int argc, char** argv);

}  // namespace app
