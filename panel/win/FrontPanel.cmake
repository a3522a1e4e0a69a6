# The front panel window and its about box, on the panel's core; linked
# into Etheron.exe and into the window tests.
if(NOT TARGET etheron_front_panel)
  add_library(etheron_front_panel STATIC
    ${CMAKE_CURRENT_LIST_DIR}/FrontPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AboutDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Tone_win.cpp)
  target_link_libraries(etheron_front_panel PUBLIC etheron_panel_core etheron_audio_win etheron_prop etheron_ui
                                                   etheron_tuner etheron_common version)
  target_include_directories(etheron_front_panel PUBLIC ${CMAKE_SOURCE_DIR})
endif()
