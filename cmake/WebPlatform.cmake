# The browser build (emscripten): the libraries come from the wasm prefix the web toolchain
# made (scripts/web-toolchain.sh), never from the host's /usr, whose C headers would shadow
# emscripten's own. Only the game's page is built; tests, benchmarks and tools stay native.
set(GAME_WASM_PREFIX "$ENV{WASM_PREFIX}" CACHE PATH "The wasm prefix with SDL2, Bullet, SQLite, ImGui and the header libraries")
if(NOT GAME_WASM_PREFIX)
  set(GAME_WASM_PREFIX /opt/wasm CACHE PATH "" FORCE)
endif()
if(NOT EXISTS ${GAME_WASM_PREFIX}/include)
  message(FATAL_ERROR "no wasm prefix at ${GAME_WASM_PREFIX} (build inside scripts/web-toolchain.sh run)")
endif()
# Ahead of emscripten's own sysroot, which has an SDL2 package of its ports that cannot be fetched.
list(PREPEND CMAKE_FIND_ROOT_PATH ${GAME_WASM_PREFIX})
list(PREPEND CMAKE_PREFIX_PATH ${GAME_WASM_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${GAME_WASM_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

set(GAME_TESTS OFF CACHE BOOL "" FORCE)
set(GAME_BENCH OFF CACHE BOOL "" FORCE)

# The game throws and catches C++ exceptions (the protocol's errors, JSON): wasm needs them
# asked for when compiling and linking.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# ImGui's renderer sources, for the ES build of it under our names.
set(IMGUI_BACKEND_SOURCES ${GAME_WASM_PREFIX}/share/imgui/backends CACHE PATH "" FORCE)
set(IMGUI_BACKEND_HEADERS ${GAME_WASM_PREFIX}/include/imgui/backends CACHE PATH "" FORCE)
