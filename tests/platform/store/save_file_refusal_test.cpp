// What is not a save, or may not be used as one, is an error that changes nothing: it is
// never taken for damage, moved aside or replaced.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>
#include <cstring>
#include <map>

#include "platform/store/save_path.h"
#include "platform/store/sqlite_store.h"
#include "tests/platform/store/child_process.h"
#include "tests/platform/store/raw_sqlite.h"
#include "tests/platform/store/scratch_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Every name in a folder (recursively) with its type and, for files, its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    // Looks at the link itself, not its target, so a link replaced by a file or folder shows as a
    // change.
    const fs::file_status st = it->symlink_status();
    std::string what = std::to_string(int(st.type()));
    // Only regular files are read: opening a FIFO that has no writer would block the test.
    if (st.type() == fs::file_type::regular) what += ":" + test::readBytes(it->path());
    out[fs::relative(it->path(), folder).string()] = what;
  }
  return out;
}

void makeSocket(const fs::path& p) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is a fixed array and strcpy also writes the closing zero, so the path must be
  // strictly shorter.
  ASSERT_LT(p.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, p.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << p;
  // Closing the descriptor does not remove the name: the socket file stays in the folder for the
  // test to find.
  close(fd);
}

// A good save with one key, closed.
void writeGoodSave(const fs::path& file, int32_t money = 110) {
  Log log;
  // The store closes when this function returns, before the log it was given is destroyed, so
  // callers find the file no longer in use.
  auto opened = SqliteStore::open(file, log);
  ASSERT_TRUE(opened) << opened.error();
  (*opened)->setInt("MoneyInt", money);
}

SqliteStoreResult openQuickly(const fs::path& file, Log& log) {
  SqliteStoreOptions options;
  // No waiting on a busy file, so a refusal comes back at once.
  options.busyTimeoutMs = 0;
  return SqliteStore::open(file, log, options);
}

TEST(SaveFileRefusal, WhatIsNotARegularFileIsAnErrorAndLeftAsItIs) {
  struct Case {
    const char* what;
    // Called with a fresh scratch folder for each case, and may put other things there besides the
    // save.
    std::function<fs::path(const fs::path& dir)> make;  // answers the path given as the save
    const char* says;
  } cases[] = {
      {"a folder with files", [](const fs::path& d) {
         fs::create_directory(d / "save.db");
         test::writeBytes(d / "save.db" / "inside", "x");
         return d / "save.db";
       }, "a folder"},
      {"an empty folder", [](const fs::path& d) { fs::create_directory(d / "save.db"); return d / "save.db"; }, "a folder"},
      {"a FIFO", [](const fs::path& d) { mkfifo((d / "save.db").c_str(), 0644); return d / "save.db"; }, "a FIFO"},
      {"a socket", [](const fs::path& d) { makeSocket(d / "save.db"); return d / "save.db"; }, "a socket"},
      {"a link to /dev/null", [](const fs::path& d) {
         fs::create_symlink("/dev/null", d / "save.db");
         return d / "save.db";
       }, "a character device"},
      {"a link that leads nowhere", [](const fs::path& d) {
         // The folder "gone" is missing too, so the snapshot would also show it if opening tried
         // to create the link's target.
         fs::create_symlink(d / "gone" / "save.db", d / "save.db");
         return d / "save.db";
       }, "leads nowhere"},
      {"a name ending in a slash", [](const fs::path& d) { return fs::path(d.string() + "/"); }, "names a folder"},
      {"an empty name", [](const fs::path&) { return fs::path(); }, "empty"},
      {"a folder in place of the WAL", [](const fs::path& d) {
         // The save itself is good here, so only the folder in the WAL's place can be the reason
         // for the refusal.
         writeGoodSave(d / "save.db");
         fs::create_directory(d / "save.db-wal");
         return d / "save.db";
       }, "save.db-wal' beside the save is a folder"},
      {"a FIFO in place of the rollback journal", [](const fs::path& d) {
         writeGoodSave(d / "save.db");
         mkfifo((d / "save.db-journal").c_str(), 0644);
         return d / "save.db";
       }, "save.db-journal' beside the save is a FIFO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDir dir;
    const fs::path save = c.make(dir.path());
    // An ASSERT inside a helper such as makeSocket returns only from that helper, so its failure
    // has to be noticed here.
    if (HasFatalFailure()) return;
    // Taken after the case is set up and before the open, so any difference later comes from the
    // open alone.
    const auto before = snapshot(dir.path());
    Log log;
    auto opened = openQuickly(save, log);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find(c.says), std::string::npos) << opened.error();
    EXPECT_EQ(snapshot(dir.path()), before) << "nothing made, moved or changed";
  }
}

// Run as root, opening /dev/null as a save once made it a regular file.
TEST(SaveFileRefusal, ADeviceNamedAsTheSaveStaysADevice) {
  Log log;
  auto opened = openQuickly("/dev/null", log);
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().find("a character device"), std::string::npos) << opened.error();
  struct stat st {};
  // Asks the file system again by path, as the device could have been replaced under the same
  // name.
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_FALSE(fs::exists("/dev/null-wal"));
}

TEST(SaveFileRefusal, AFolderNamedAsTheSaveIsNeverMade) {
  test::ScratchDir dir;
  // Three ways to write a path that ends in a folder and not in a file name.
  for (const char* name : {"newdir/", "newdir/.", "newdir/.."}) {
    SCOPED_TRACE(name);
    auto resolved = resolveSavePath({dir / name, "", ""});
    ASSERT_FALSE(resolved);
    EXPECT_NE(resolved.error().find("names a folder"), std::string::npos) << resolved.error();
    // The refusal has to come before any missing parent folder is created.
    EXPECT_FALSE(fs::exists(dir / "newdir"));
  }
}

// Permission problems say nothing about the save's contents: the file stays where it is,
// as it is. Run as "nobody" so that the modes hold under root too.
TEST(SaveFileRefusal, PermissionErrorsAreNotDamage) {
  struct Case {
    const char* what;
    // Each case takes away one permission and leaves the other mode wide open, so only one thing
    // can be the reason for the error.
    mode_t fileMode;
    mode_t folderMode;
    const char* says;
  } cases[] = {
      {"a save the game may not write", 0444, 0777, "may not be written"},
      {"a save the game may not read", 0000, 0777, "may not be read"},
      {"a folder the game may not write in", 0666, 0555, "may not write in the save folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDir dir;
    const fs::path folder = dir / "data";
    fs::create_directory(folder);
    const fs::path save = folder / "save.db";
    // Written while the folder and file still have their ordinary modes; the chmod calls below
    // would get in its way.
    writeGoodSave(save);
    ASSERT_EQ(chmod(save.c_str(), c.fileMode), 0);
    // The outer folder must let "nobody" through, or every case would fail there and not at the
    // mode being tested.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
    const auto before = snapshot(folder);
    const std::string says = c.says;
    const int code = test::runInChild([&] {
      // Has to come before the open, since root is not held back by mode bits.
      if (!test::becomeUnprivileged()) return test::kChildSkipped;
      Log log;
      auto opened = openQuickly(save, log);
      // A failed EXPECT in the child would not reach the parent's test result, so each check has
      // an exit code of its own.
      if (opened) return 1;
      if (opened.error().find(says) == std::string::npos) return 2;
      if (opened.error().find("left as it is") == std::string::npos) return 3;
      return 0;
    });
    // Put back before the skip and the checks, whichever way the case ends: without write
    // permission on the folder its contents could not be removed.
    chmod(folder.c_str(), 0755);
    if (code == test::kChildSkipped) GTEST_SKIP() << "cannot become an unprivileged user";
    EXPECT_EQ(code, 0) << "1: opened, 2: wrong reason, 3: not said to be left alone";
    EXPECT_EQ(snapshot(folder), before);
  }
}

TEST(SaveFileRefusal, AReadOnlyFileSystemIsNotDamage) {
  test::ScratchDir dir;
  const fs::path mountPoint = dir / "ro";
  fs::create_directory(mountPoint);
  const fs::path save = mountPoint / "save.db";
  // The mount exists only in the child's namespace and goes when the child ends, so all the work
  // on it, snapshots included, happens in there.
  const int code = test::runInChild([&] {
    // Mounted writable at first, because a good save has to be made before the file system is
    // turned read-only.
    if (!test::mountScratchFileSystem(mountPoint, "size=1m")) return test::kChildSkipped;
    {
      Log log;
      auto opened = SqliteStore::open(save, log);
      // The codes start at 10 and stay clear of kChildSkipped, so a failed check is not taken for
      // a skip.
      if (!opened) return 10;
      (*opened)->setInt("MoneyInt", 110);
    }
    // The block above has closed the store by now; Linux refuses to remount read-only while a file
    // is open for writing.
    if (mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return 11;
    const auto before = snapshot(mountPoint);
    Log log;
    auto opened = openQuickly(save, log);
    if (opened) return 12;
    if (opened.error().find("read-only file system") == std::string::npos) return 13;
    // Compared in the child, as the parent sees only the empty folder under the mount.
    if (snapshot(mountPoint) != before) return 14;
    return 0;
  });
  if (code == test::kChildSkipped) GTEST_SKIP() << "no file system of our own here (needs root)";
  EXPECT_EQ(code, 0) << "first failed check in the child";
}

}  // namespace
}  // namespace eng
