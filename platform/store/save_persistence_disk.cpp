#include "platform/store/save_persistence.h"

namespace eng {

// The file system is the disk: a commit is durable when SQLite says so.
void persistSaves() {}

std::string persistenceTrouble() { return {}; }

int journalPagesBetweenCheckpoints() { return 1000; }

}  // namespace eng
