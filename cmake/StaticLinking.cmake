# Static Bullet and SQLite, and the C++ runtime linked into the executables a headless run
# starts: a run then maps only the C library, and the dynamic loader has next to nothing to
# look up before main() (with Debian's shared Bullet that was most of a start's own work).
# Bullet's archives come from scripts/static-bullet.sh (Debian ships none); without them the
# build links Debian's shared libraries as before.
if(EMSCRIPTEN)
  return()
endif()

set(GAME_STATIC_BULLET_DIR "${PROJECT_SOURCE_DIR}/build/static-bullet" CACHE PATH
    "Folder whose lib/ holds Bullet's static archives (made by scripts/static-bullet.sh)")
set(GAME_STATIC_BULLET OFF)
set(_static_bullet "")
foreach(_lib BulletDynamics BulletCollision LinearMath)
  if(EXISTS "${GAME_STATIC_BULLET_DIR}/lib/lib${_lib}.a")
    list(APPEND _static_bullet "${GAME_STATIC_BULLET_DIR}/lib/lib${_lib}.a")
  endif()
endforeach()
list(LENGTH _static_bullet _found)
if(_found EQUAL 3)
  set(GAME_STATIC_BULLET ON)
  set(BULLET_LIBRARIES ${_static_bullet})
  message(STATUS "Bullet: static archives in ${GAME_STATIC_BULLET_DIR}/lib")
else()
  message(STATUS "Bullet: Debian's shared libraries (scripts/static-bullet.sh builds static ones)")
endif()

# Debian's libsqlite3-dev ships the archive beside the shared library.
get_target_property(_sqlite SQLite::SQLite3 IMPORTED_LOCATION)
if(_sqlite)
  string(REGEX REPLACE "\\.so(\\.[0-9.]*)?$" ".a" _sqlite_static "${_sqlite}")
  if(EXISTS "${_sqlite_static}" AND NOT _sqlite_static STREQUAL _sqlite)
    set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${_sqlite_static}")
    set_property(TARGET SQLite::SQLite3 APPEND PROPERTY INTERFACE_LINK_LIBRARIES m)
  endif()
endif()

# The C++ runtime inside an executable only pays when nothing else it loads brings the shared
# one along, as Debian's Bullet would.
function(game_static_runtime target)
  if(GAME_STATIC_BULLET AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
