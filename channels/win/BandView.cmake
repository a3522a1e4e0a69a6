# The band view window, the list's survey line and the playlist export,
# linked into Etheron.exe.
add_library(etheron_band_view STATIC ${CMAKE_CURRENT_LIST_DIR}/BandView.cpp ${CMAKE_CURRENT_LIST_DIR}/SurveyLine.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/PlaylistExport.cpp)
target_link_libraries(etheron_band_view PUBLIC etheron_front_panel etheron_channels etheron_panel_core etheron_prop
                                               etheron_ui etheron_tuner comdlg32)
target_include_directories(etheron_band_view PUBLIC ${CMAKE_SOURCE_DIR})
# The list window uses them.
target_link_libraries(etheron_channels_win PUBLIC etheron_band_view)
