// The game's executable: the window when there is a display, else (or with --headless) the
// run without one. A window run is handed over to game-window beside it, which links the
// window's libraries (SDL2, OpenGL, the renderer); this one never loads them.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/game_main.h"

namespace {

std::filesystem::path windowProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (error ? std::filesystem::path(".") : self.parent_path()) / "game-window";
}

int execWindowProgram(char** argv, const app::DesktopOptions&, const app::CommonOptions&) {
  const std::filesystem::path program = windowProgram();
  const std::string path = program.string();
  argv[0] = const_cast<char*>(path.c_str());
  execv(path.c_str(), argv);
  std::fprintf(stderr, "game: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
  return app::kNoWindow;  // as when no window could be opened: run without one
}

}  // namespace

int main(int argc, char** argv) { return app::gameMain(argc, argv, execWindowProgram); }
