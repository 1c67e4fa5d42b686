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
