# Every library comes from Debian: the packages in scripts/packages.txt, and the source packages in
# scripts/sources.txt, which are built here.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(benchmark REQUIRED)
find_package(Boost REQUIRED)
find_package(CLI11 REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(spdlog REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(yaml-cpp REQUIRED)

# fmt and spdlog are compiled from their headers by the compiler that builds the project: Debian's
# shared libraries of them are built by gcc, and clang's programs do not link with them.
set_target_properties(spdlog::spdlog_header_only PROPERTIES
    INTERFACE_LINK_LIBRARIES "Threads::Threads;fmt::fmt-header-only")

pkg_check_modules(DBus REQUIRED IMPORTED_TARGET dbus-1)
pkg_check_modules(Fontconfig REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(Gles REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(Sdl REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer SDL2_ttf)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

find_library(SQLITECPP_LIBRARY SQLiteCpp REQUIRED)

# Recast makes the mesh that units walk on and Detour walks them over it, so their rounding decides a
# battle. Built here, they follow this project's floating-point rules on every processor; a packaged
# build follows its packager's, and fuses multiplies and adds where the processor has the instruction.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/sources.txt recast_line REGEX "^recastnavigation ")
string(REPLACE " " "-" recast_folder "${recast_line}")
set(ZQ_RECAST_SOURCE ${PROJECT_SOURCE_DIR}/build/sources/${recast_folder}
    CACHE PATH "The unpacked source package of Recast and Detour")
if(NOT EXISTS ${ZQ_RECAST_SOURCE}/Detour/Source/DetourNavMesh.cpp)
    message(FATAL_ERROR "No source of Recast and Detour in ${ZQ_RECAST_SOURCE}: run scripts/setup")
endif()
foreach(part Recast Detour)
    file(GLOB part_sources ${ZQ_RECAST_SOURCE}/${part}/Source/*.cpp)
    add_library(${part} STATIC ${part_sources})
    target_include_directories(${part} SYSTEM PUBLIC ${ZQ_RECAST_SOURCE}/${part}/Include)
    # Their warnings are not ours to mend; the floating-point options still apply.
    target_compile_options(${part} PRIVATE -w)
endforeach()
