# Every library is a Debian package; nothing is vendored or downloaded.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(CLI11 REQUIRED)

find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
add_library(commando_stb INTERFACE)
target_include_directories(commando_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

if(COMMANDO_TESTS)
  find_package(GTest REQUIRED)
endif()
if(COMMANDO_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Bullet ships float and double builds: the float one through pkg-config only.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# librecast-dev has no pkg-config or CMake files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(commando_recast INTERFACE)
target_include_directories(commando_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(commando_recast INTERFACE
  ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

# The window: SDL2, OpenGL 3.3 and Dear ImGui (Debian's libimgui.a holds its SDL2 and OpenGL3
# backends; its pkg-config file brings stb, which the library is built against). Only the windowed
# executable needs them, so a machine without them still builds the tests and the headless runner.
find_package(SDL2 CONFIG QUIET)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL QUIET COMPONENTS OpenGL)
pkg_check_modules(IMGUI QUIET IMPORTED_TARGET imgui)
if(TARGET SDL2::SDL2 AND TARGET OpenGL::GL AND IMGUI_FOUND)
  set(COMMANDO_WINDOW_FOUND ON)
else()
  set(COMMANDO_WINDOW_FOUND OFF)
  message(STATUS "SDL2, OpenGL or Dear ImGui missing: building without the window")
endif()
