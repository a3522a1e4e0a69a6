# The band view window, linked into Etheron.exe.
add_library(etheron_band_view STATIC ${CMAKE_CURRENT_LIST_DIR}/BandView.cpp)
target_link_libraries(etheron_band_view PUBLIC etheron_front_panel etheron_channels etheron_panel_core etheron_prop
                                               etheron_ui etheron_tuner)
target_include_directories(etheron_band_view PUBLIC ${CMAKE_SOURCE_DIR})
