# Every library comes from Debian: the packages in scripts/packages.txt, and the source packages in
# scripts/sources.txt, which are built here.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(benchmark REQUIRED)
find_package(Boost REQUIRED)
find_package(CLI11 REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(spdlog REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(yaml-cpp REQUIRED)

pkg_check_modules(DBus REQUIRED IMPORTED_TARGET dbus-1)
pkg_check_modules(Fontconfig REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(Gles REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(Sdl REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer SDL2_ttf)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

find_library(SQLITECPP_LIBRARY SQLiteCpp REQUIRED)

# Sets VARIABLE to the folder where scripts/setup unpacked the source package NAME of sources.txt.
# A new version there configures the build again, so that no build goes on compiling the old one.
function(zq_source_package name variable)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/scripts/sources.txt)
    file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/sources.txt line REGEX "^${name} ")
    string(REPLACE " " "-" folder "${line}")
    set(folder ${PROJECT_SOURCE_DIR}/build/sources/${folder})
    if(NOT line OR NOT EXISTS ${folder}.unpacked)
        message(FATAL_ERROR "No source of ${name} in ${folder}: run scripts/setup")
    endif()
    set(${variable} ${folder} PARENT_SCOPE)
endfunction()

# fmt is built here, by whichever compiler builds the project: Debian's shared library is gcc's, and
# clang's programs do not link with it. spdlog is read from its headers, in the two files that log.
zq_source_package(fmtlib fmt_source)
add_library(fmt STATIC ${fmt_source}/src/format.cc ${fmt_source}/src/os.cc)
target_include_directories(fmt SYSTEM PUBLIC ${fmt_source}/include)
target_compile_options(fmt PRIVATE -w)
set_target_properties(spdlog::spdlog_header_only PROPERTIES
    INTERFACE_LINK_LIBRARIES "Threads::Threads;fmt")

# Recast makes the mesh that units walk on and Detour walks them over it, so their rounding decides a
# battle. Built here, they follow this project's floating-point rules on every processor; a packaged
# build follows its packager's, and fuses multiplies and adds where the processor has the instruction.
zq_source_package(recastnavigation recast_source)
foreach(part Recast Detour)
    file(GLOB part_sources ${recast_source}/${part}/Source/*.cpp)
    add_library(${part} STATIC ${part_sources})
    target_include_directories(${part} SYSTEM PUBLIC ${recast_source}/${part}/Include)
    # Their warnings are not ours to mend; the floating-point options still apply.
    target_compile_options(${part} PRIVATE -w)
endforeach()
