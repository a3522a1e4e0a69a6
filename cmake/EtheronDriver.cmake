# etheron_driver_beside(target): the simulated card's hwiodrv.dll beside the
# target's build, where a program or a test loads it by its bare name. A copy
# made after the target's link would go stale when only the card changes
# (nothing relinks then), and a test would drive yesterday's card; this copy
# follows the library itself. One copy per build folder, whichever target
# asks first.
function(etheron_driver_beside target)
  file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  string(MAKE_C_IDENTIFIER "driver_beside_${folder}" copy)
  if(NOT TARGET ${copy})
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/hwiodrv.dll
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:hwiodrv> ${CMAKE_CURRENT_BINARY_DIR}
      DEPENDS hwiodrv
      COMMENT "The simulated card beside ${folder}")
    add_custom_target(${copy} DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/hwiodrv.dll)
  endif()
  add_dependencies(${target} ${copy})
endfunction()
