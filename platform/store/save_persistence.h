#pragma once
#include <string>

namespace eng {

// Where the save folder lives on a file system in memory (a browser's, copied to its
// IndexedDB), what the store writes outlives the page only once copied; the copy runs
// in the background, after the call. Called after every commit that wrote something; on a
// disk there is nothing to do.
void persistSaves();

// Why the last such copy failed, until one works again; empty on a disk. The store counts
// it as its commit's failure: the player's progress has not reached lasting storage.
std::string persistenceTrouble();

// Pages the save's write-ahead journal may hold before SQLite folds it into the file.
// Where every changed file is copied whole after a commit, a short journal keeps the
// copy small; on a disk, SQLite's own default.
int journalPagesBetweenCheckpoints();

}  // namespace eng
