# Builds for 64-bit ARM Linux against the Debian libraries that scripts/compare-processors unpacks
# into build/aarch64/sysroot. The compiler comes from the command line: Debian's aarch64-linux-gnu-g++,
# or clang++ with CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu. Programs that the build runs, such as
# the text sorter, run under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
get_filename_component(ZQ_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../build/aarch64/sysroot ABSOLUTE)
set(CMAKE_SYSROOT ${ZQ_SYSROOT})

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${ZQ_SYSROOT})

set(ENV{PKG_CONFIG_SYSROOT_DIR} ${ZQ_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    ${ZQ_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${ZQ_SYSROOT}/usr/share/pkgconfig)
