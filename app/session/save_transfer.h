#pragma once
#include <filesystem>
#include <iosfwd>

namespace app {

// Reading a save out as JSON, or putting one in from JSON, instead of playing.
struct SaveTransferRequest {
  std::filesystem::path save;        // the save; the user's data folder's when empty
  std::filesystem::path exportTo;    // --export-save: write every key of the save here
  std::filesystem::path importFrom;  // --import-save: replace the save with this file's keys
  bool quiet = false;                // only errors on `err`
};

inline bool saveTransferAsked(const SaveTransferRequest& r) { return !r.exportTo.empty() || !r.importFrom.empty(); }

// Runs the export or the import under the save's lock (a save in use is refused) and
// answers the exit code: 0 done, 1 not done, with why on `err`. An export writes its file
// whole or not at all and never repairs or changes the save. An import is checked against
// the game's key catalogue before anything is touched; a file that does not fit changes
// nothing. A good one replaces the save in one transaction, the save before it kept as
// the backup.
int runSaveTransfer(const SaveTransferRequest& request, std::ostream& err);

}  // namespace app
