#pragma once

namespace eng {

// The files SQLite keeps beside a save, named by adding these to its name. They belong to
// the save: whatever is done to it (checking, keeping aside) is done to them too.
inline constexpr const char* kSaveSideFileSuffixes[] = {"-wal", "-shm", "-journal"};

}  // namespace eng
