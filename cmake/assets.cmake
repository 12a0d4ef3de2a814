# Makes what the game cannot read straight from content/: sound files and the texts of each
# language. They land in a second content folder, next to the folder of the programs.
set(ZQ_ASSETS ${PROJECT_BINARY_DIR}/content)
file(MAKE_DIRECTORY ${ZQ_ASSETS}/sounds ${ZQ_ASSETS}/languages)
find_file(ZQ_SOUND_FONT TimGM6mb.sf2 PATHS /usr/share/sounds/sf2 /usr/share/soundfonts REQUIRED)

file(GLOB text_sources CONFIGURE_DEPENDS content/texts/*.yaml)
set(assets tw en fr)
list(TRANSFORM assets REPLACE ".+" "${ZQ_ASSETS}/languages/localizedText_\\0.json")
add_custom_command(OUTPUT ${assets}
    COMMAND zentor-texts ${ZQ_ASSETS}/languages ${text_sources}
    DEPENDS zentor-texts ${text_sources}
    COMMENT "Sorting the texts by language")

file(GLOB sound_sources CONFIGURE_DEPENDS content/sounds/*.abc content/sounds/*.sox)
foreach(source ${sound_sources})
    cmake_path(GET source FILENAME name)
    set(stamp ${ZQ_ASSETS}/sounds/${name}.rendered)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-sounds ${source} ${ZQ_ASSETS}/sounds ${ZQ_SOUND_FONT}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${source} scripts/make-sounds
        COMMENT "Rendering ${name}")
    list(APPEND assets ${stamp})
endforeach()

add_custom_target(assets ALL DEPENDS ${assets})
add_dependencies(game assets)
