/*
 * Copies a player's save out to a JSON file, or replaces it with the contents of one, and reports
 * the outcome as text and an exit code. Both directions find the save in the same way and open it
 * through the same store class. An export opens it with repair and backup turned off, while an
 * import checks the whole file first, then backs up the present save, and then replaces its
 * entries. Helpers return errors as results, and runSaveTransfer alone prints them.
 */
#include "app/session/save_transfer.h"

#include <ostream>
#include <system_error>

#include "app/protocol/store_entries_json.h"
#include "core/save_key_catalogue.h"
#include "platform/content/store_json.h"
#include "platform/store/atomic_file.h"
#include "platform/store/save_path.h"
#include "platform/store/sqlite_store.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// An exported save of the game is a few kilobytes; anything this big is not one.
constexpr std::uintmax_t kLargestImport = 16u << 20;

using SavePath = eng::Result<fs::path>;

// A path where nothing exists yet is accepted, since an import may create the save; an export
// makes its own check. Something else at that path, such as a folder, is refused.
SavePath resolveSave(const fs::path& overridePath) {
  eng::SavePathInputs inputs = eng::savePathInputsFromEnvironment();
  inputs.overridePath = overridePath;
  auto path = eng::resolveSavePath(inputs);
  if (!path) return eng::fail("save: " + path.error());
  std::error_code ec;
  if (fs::exists(*path, ec) && !fs::is_regular_file(*path, ec))
    return eng::fail("save " + path->string() + ": not a file");
  return *path;
}

// The export must not land on the save or one of the files that belong to it.
bool belongsToSave(const fs::path& file, const fs::path& save) {
  // Two tests are needed. equivalent() sees through links but fails when either file is missing,
  // and the export target often is. The comparison of paths also works for missing files, so for a
  // save "game.db" the target "game.db-wal" is refused even when no such file is there.
  std::error_code ec;
  if (fs::equivalent(file, save, ec)) return true;
  const fs::path a = fs::weakly_canonical(file, ec);
  const fs::path b = fs::weakly_canonical(save, ec);
  for (const char* suffix : {"", "-wal", "-shm", "-journal", ".backup"})
    if (a == fs::path(b.string() + suffix)) return true;
  return false;
}

eng::Result<std::unique_ptr<eng::SqliteStore>> openSave(const fs::path& save, eng::Log& log,
                                                         const eng::SqliteStoreOptions& options) {
  auto opened = eng::SqliteStore::open(save, log, options);
  if (!opened) return eng::fail(opened.error());
  return std::move(*opened);
}

// The checks come before the store is opened, since opening could create a save where there was
// none, and before the target is written.
eng::Result<std::string> exportSave(const SaveTransferRequest& r, eng::Log& log) {
  auto save = resolveSave(r.save);
  if (!save) return eng::fail(save.error());
  std::error_code ec;
  if (!fs::exists(*save, ec)) return eng::fail("there is no save at " + save->string());
  if (belongsToSave(r.exportTo, *save)) return eng::fail(r.exportTo.string() + " is the save itself");
  eng::SqliteStoreOptions options;
  options.repairDamage = false;  // a damaged save stays exactly as it is for whoever looks at it
  options.keepBackup = false;
  auto store = openSave(*save, log, options);
  if (!store) return eng::fail(store.error());
  const auto entries = (*store)->entries();
  const std::string json = protocol::storeEntriesJson(entries, protocol::StoreJsonLayout::KeyALine);
  // The JSON is complete in memory before the target is touched, so a failure while reading the
  // save leaves an earlier export alone.
  if (auto written = eng::replaceFileAtomically(r.exportTo, json); !written) return eng::fail(written.error());
  return "exported " + std::to_string(entries.size()) + " keys of " + save->string() + " to " + r.exportTo.string();
}

eng::Result<std::string> importSave(const SaveTransferRequest& r, eng::Log& log) {
  std::error_code ec;
  if (!fs::is_regular_file(r.importFrom, ec)) return eng::fail(r.importFrom.string() + " is not a file");
  // Checked before the file is read into memory. Exactly 16 MiB still passes. If the size cannot
  // be read, file_size returns the largest possible number, so that file is refused here too.
  if (fs::file_size(r.importFrom, ec) > kLargestImport)
    return eng::fail(r.importFrom.string() + " is far too big for a save");
  auto text = eng::readWholeFile(r.importFrom);
  if (!text) return eng::fail(text.error());
  auto entries = eng::readStoreJson(*text);
  if (!entries) return eng::fail(r.importFrom.string() + ": " + entries.error());
  // Checked before the save is even opened, which may make or mend it.
  if (auto fits = eng::checkEntries(*entries, game::keys::catalogueProblem); !fits)
    return eng::fail(r.importFrom.string() + " is not a save of this game: " + fits.error());

  auto save = resolveSave(r.save);
  if (!save) return eng::fail(save.error());
  // Default options, unlike the export, which turns off repair and the backup.
  auto store = openSave(*save, log, {});
  if (!store) return eng::fail(store.error());
  // The backup must succeed before anything is replaced: it is the way back to the old save, and
  // without it the import stops here.
  if (auto kept = (*store)->refreshBackup(); !kept)
    return eng::fail("cannot keep the save as it is now as its backup: " + kept.error());
  // The store gets the same catalogue check that the entries passed above.
  if (auto replaced = (*store)->replaceAll(*entries, game::keys::catalogueProblem); !replaced)
    return eng::fail(replaced.error());
  return "imported " + std::to_string(entries->size()) + " keys from " + r.importFrom.string() + " into " +
         save->string() + "; the save before is kept as " + eng::backupPathOf(*save).string();
}

}  // namespace

// Returns 0 on success and 1 on failure, as a process exit code. Quiet drops the log's warnings
// and the closing message, but the error line is still written.
int runSaveTransfer(const SaveTransferRequest& request, std::ostream& err) {
  eng::Log log;
  if (!request.quiet)
    log.addSink([&err](const eng::LogEntry& e) { err << '[' << eng::logLevelName(e.level) << "] " << e.message << '\n'; },
                eng::LogLevel::Warning);
  // An export target decides the direction, so it wins if both paths are set. With neither set the
  // import runs and fails, as an empty path is not a file.
  const bool exporting = !request.exportTo.empty();
  auto done = exporting ? exportSave(request, log) : importSave(request, log);
  if (!done) {
    err << (exporting ? "cannot export the save: " : "cannot import the save (it is left as it was): ") << done.error()
        << '\n';
    return 1;
  }
  if (!request.quiet) err << *done << '\n';
  return 0;
}

}  // namespace app
