# The asset generators, built for the host and run by the build: icons and interface images
# (ot_icongen) and every sound of the game (ot_soundgen), written into ${OT_GENERATED_ASSETS}.
set(OT_ICON_NAMES shotgun rpg gun fireball fu_yellow_thunder grenade plasma ninja_dart fu_yellow_tushi gatlin
                  UI/joystick_base UI/joystick_knob UI/button UI/slot_frame UI/cooldown UI/white UI/coin
                  Effects/beam Effects/particle Icons/oldtown_64 Icons/oldtown_128 Icons/oldtown_256
                  Town/asphalt Town/paving Town/grass)
set(OT_SOUND_NAMES bgm bgm_game button click get_gold zombie_groan hit shotgun pistol rpg_launch gatling_loop plasma_hum
                   explosion grenade_bounce dart_throw thunder bite earth_wall footstep zombie_shuffle)

add_executable(ot_icongen ${CMAKE_CURRENT_SOURCE_DIR}/IconGen.cpp ${CMAKE_CURRENT_SOURCE_DIR}/IconCanvas.cpp
                          ${CMAKE_CURRENT_SOURCE_DIR}/StbWrite.cpp)
target_link_libraries(ot_icongen PRIVATE ot_options ot_stb)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/StbWrite.cpp PROPERTIES COMPILE_OPTIONS "-w")

add_executable(ot_soundgen ${CMAKE_CURRENT_SOURCE_DIR}/SoundGen.cpp ${CMAKE_CURRENT_SOURCE_DIR}/Synth.cpp)
target_link_libraries(ot_soundgen PRIVATE ot_options)

set(OT_ICON_FILES)
foreach(n IN LISTS OT_ICON_NAMES)
    list(APPEND OT_ICON_FILES ${OT_GENERATED_ASSETS}/Textures/${n}.png)
endforeach()
set(OT_SOUND_FILES)
foreach(n IN LISTS OT_SOUND_NAMES)
    list(APPEND OT_SOUND_FILES ${OT_GENERATED_ASSETS}/Sounds/${n}.wav)
endforeach()

add_custom_command(OUTPUT ${OT_ICON_FILES}
                   COMMAND ot_icongen ${OT_GENERATED_ASSETS}
                   DEPENDS ot_icongen
                   COMMENT "Drawing icons and interface images")
add_custom_command(OUTPUT ${OT_SOUND_FILES}
                   COMMAND ot_soundgen ${OT_GENERATED_ASSETS}
                   DEPENDS ot_soundgen
                   COMMENT "Synthesising sounds")
add_custom_target(ot_generated_assets ALL DEPENDS ${OT_ICON_FILES} ${OT_SOUND_FILES})
