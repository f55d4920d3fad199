#include "platform/store/browser_save_folder.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

#include "platform/store/save_persistence.h"

namespace eng {

EM_JS_DEPS(browserSaveFolder, "$stringToUTF8,$lengthBytesUTF8");

namespace {

// The one mount waiting for the browser: the page mounts its save folder once.
std::function<void(Result<void>)>& pendingMount() {
  static std::function<void(Result<void>)> ready;
  return ready;
}

std::function<void(const std::string&)>& copyTroubleListener() {
  static std::function<void(const std::string&)> listener;
  return listener;
}

// Why the last copy to IndexedDB failed; empty while copies work.
std::string& copyTrouble() {
  static std::string reason;
  return reason;
}

// Each commit is copied whole, the journal with it: 16 pages keep that under 70 KB.
constexpr int kJournalPages = 16;

// Mounts and reads back; answers through saveFolderRead(ok, reason).
EM_JS(void, mountAndReadSaveFolder, (const char* folder), {
  const path = UTF8ToString(folder);
  const answer = (error) => Module.saveFolderTell(_saveFolderRead, error);
  try {
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    answer(e);
    return;
  }
  FS.syncfs(true, (error) => answer(error));
});

// Hands an error's text (or none) to one of the entry points below.
EM_JS(void, defineSaveFolderTell, (), {
  Module.saveFolderTell = (entry, error) => {
    const text = error ? String(error.message || error) : "";
    const length = lengthBytesUTF8(text) + 1;
    const reason = _malloc(length);
    stringToUTF8(text, reason, length);
    entry(error ? 0 : 1, reason);
    _free(reason);
  };
});

// One copy to IndexedDB at a time; commits meanwhile ask for one more after it, which
// then takes all of them. Only a change between failing and working is told.
EM_JS(void, copySaveFolderOut, (), {
  const sync = Module.saveFolderSync || (Module.saveFolderSync = {running: false, again: false, failing: false});
  if (sync.running) {
    sync.again = true;
    return;
  }
  const run = () => {
    sync.running = true;
    FS.syncfs(false, (error) => {
      if (!!error !== sync.failing) Module.saveFolderTell(_saveFolderCopied, error);
      sync.failing = !!error;
      sync.running = false;
      if (sync.again) {
        sync.again = false;
        run();
      }
    });
  };
  run();
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void saveFolderRead(int ok, const char* reason) {
  auto ready = std::exchange(pendingMount(), nullptr);
  if (!ready) return;
  if (ok) {
    ready({});
    return;
  }
  const std::string why = std::string("the browser's storage cannot be used (") + reason + ")";
  // The game still plays, on files in memory; the player is told, as for a full disk, that
  // nothing of it will outlive the page.
  copyTrouble() = why;
  ready(fail(why));
}

extern "C" EMSCRIPTEN_KEEPALIVE void saveFolderCopied(int ok, const char* reason) {
  copyTrouble() = ok ? std::string() : "the browser's storage refused it: " + std::string(reason);
  if (copyTroubleListener()) copyTroubleListener()(copyTrouble());
}

std::string persistenceTrouble() { return copyTrouble(); }

void onSaveCopyTrouble(std::function<void(const std::string& reason)> listener) {
  copyTroubleListener() = std::move(listener);
}

int journalPagesBetweenCheckpoints() { return kJournalPages; }

void mountBrowserSaveFolder(const std::filesystem::path& folder, std::function<void(Result<void>)> ready) {
  defineSaveFolderTell();
  pendingMount() = std::move(ready);
  mountAndReadSaveFolder(folder.c_str());
}

// Before the mount (or without one) the copy finds no folder of IndexedDB's and ends at once.
void persistSaves() { copySaveFolderOut(); }

}  // namespace eng
