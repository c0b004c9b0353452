# The asset generators, built for the host and run by the build: icons and interface images
# (ot_icongen) and every sound of the game (ot_soundgen), written into ${OT_GENERATED_ASSETS}.
# The names of the icons and sounds live in one place each: the generators' own tables
# (tools/IconGen.cpp, tools/SoundGen.cpp). The build tracks a stamp per generator, so a new entry
# there is all it takes.

add_executable(ot_icongen ${CMAKE_CURRENT_SOURCE_DIR}/IconGen.cpp ${CMAKE_CURRENT_SOURCE_DIR}/IconCanvas.cpp
                          ${CMAKE_CURRENT_SOURCE_DIR}/StbWrite.cpp)
target_link_libraries(ot_icongen PRIVATE ot_options ot_stb)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/StbWrite.cpp PROPERTIES COMPILE_OPTIONS "-w")

add_executable(ot_soundgen ${CMAKE_CURRENT_SOURCE_DIR}/SoundGen.cpp ${CMAKE_CURRENT_SOURCE_DIR}/Synth.cpp)
target_link_libraries(ot_soundgen PRIVATE ot_options)

set(OT_ICON_STAMP ${OT_GENERATED_ASSETS}/Textures/.generated)
set(OT_SOUND_STAMP ${OT_GENERATED_ASSETS}/Sounds/.generated)
add_custom_command(OUTPUT ${OT_ICON_STAMP}
                   COMMAND ot_icongen ${OT_GENERATED_ASSETS}
                   COMMAND ${CMAKE_COMMAND} -E touch ${OT_ICON_STAMP}
                   DEPENDS ot_icongen
                   COMMENT "Drawing icons and interface images")
add_custom_command(OUTPUT ${OT_SOUND_STAMP}
                   COMMAND ot_soundgen ${OT_GENERATED_ASSETS}
                   COMMAND ${CMAKE_COMMAND} -E touch ${OT_SOUND_STAMP}
                   DEPENDS ot_soundgen
                   COMMENT "Synthesising sounds")
add_custom_target(ot_generated_assets ALL DEPENDS ${OT_ICON_STAMP} ${OT_SOUND_STAMP})
