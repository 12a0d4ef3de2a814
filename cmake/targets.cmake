# Makes the library NAME from every source file under the current folder.
#
# Components register themselves from their own files, which a linker would drop from an archive
# as unused. So a floor is a set of object files that everything above it links whole.
function(zq_add_floor name)
    cmake_parse_arguments(FLOOR "" "" "PUBLIC;PRIVATE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${FLOOR_PUBLIC} PRIVATE ${FLOOR_PRIVATE})
    target_sources(${name} INTERFACE $<TARGET_OBJECTS:${name}>)
endfunction()

# Makes the program NAME from every source file under FOLDER and links it with the rest.
function(zq_add_program name folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()
