# Test and benchmark targets for both builds.
#   etheron_test(NAME SOURCES... LIBRARIES... [LABELS extra...] [LOCKS name...]
#                [BENCH place] [TIMEOUT s] [PROPERTIES ...])
# A test binary built natively carries the label "native", one built for
# Windows the label "wine" and runs through the Wine bench.
#   LOCKS        CTest resource locks: tests holding one name take turns.
#                Under Wine four of them are a slot of the bench instead,
#                of which a run has several (scripts/wine-bench-env.sh): a
#                test holding etheron_instance, etheron_registry, wine_sound
#                or wine_mixer gets a slot alone, its own default and app
#                prefixes and its own PulseAudio with its sinks and mixer;
#                the wrapper points the test at them, so its code never
#                knows which. etheron_installer is an installer slot: a
#                prefix-installer of the slot's own, made anew every run.
#   CASE_LOCKS regex name...  further locks for the cases whose names match
#                (a lock only the cases that need it hold keeps the others
#                out of its queue).
#   BENCH place  where under Wine the test runs, with the lock that place
#                needs (without it: the default prefix, shared by all):
#     app   the prefix of the tests that start Etheron.exe: its registry
#           (the "Directory" every start writes), desktop and named objects
#           no other test sees; lock etheron_instance, since the program's
#           mutex and window titles are machine-wide in a prefix.
#     x11   the prefix on the virtual display, for pictures; lock
#           etheron_x11_screen: one screen, and that prefix's mutex, window
#           titles and registry, for all who run there.
#     name  a prefix of its own (wine-bench/prefix-<name>, its own
#           wineserver, desktop, foreground, named objects and registry).
#     x11-name  a prefix of its own on the virtual display (a picture at a
#           DPI of its registry's), with the x11 lock: the screen is one.

include(GoogleTest)

if(ETHERON_WINDOWS)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set(ETHERON_GTEST_MAIN GTest::gtest_main GTest::gmock)
  set(ETHERON_TEST_LABEL wine)
  # Tests keep their standard error from the desktop that Wine may start for
  # them (see the script).
  set(ETHERON_WINE_TEST_RUN ${CMAKE_SOURCE_DIR}/tests/support/wine-test-run)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ETHERON_WINE_TEST_RUN};${ETHERON_BENCH_DIR})
  # The slots of this machine, read by every later ctest in this build tree.
  execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/wine-bench ${ETHERON_BENCH_DIR}
    slots ${ETHERON_BENCH_DIR}/slots.json COMMAND_ERROR_IS_FATAL ANY)
  set(CTEST_RESOURCE_SPEC_FILE ${ETHERON_BENCH_DIR}/slots.json)
else()
  find_package(GTest REQUIRED)
  set(ETHERON_GTEST_MAIN GTest::gtest_main GTest::gmock)
  set(ETHERON_TEST_LABEL native)
endif()

# etheron_slot_groups(LOCKS_VAR GROUPS_VAR): the locks a slot of the bench
# stands in for leave LOCKS_VAR, and GROUPS_VAR asks for a slot if any did.
set(ETHERON_SLOT_LOCKS etheron_instance etheron_registry wine_sound wine_mixer)
function(etheron_slot_groups locks_var groups_var)
  set(locks ${${locks_var}})
  set(groups "")
  if(ETHERON_WINDOWS)
    foreach(lock IN LISTS ETHERON_SLOT_LOCKS)
      if(lock IN_LIST locks)
        set(groups bench:1)
      endif()
    endforeach()
    if("etheron_installer" IN_LIST locks)
      list(APPEND groups installer:1)
    endif()
    list(REMOVE_ITEM locks ${ETHERON_SLOT_LOCKS} etheron_installer)
    list(JOIN groups "," groups)
  endif()
  set(${locks_var} ${locks} PARENT_SCOPE)
  set(${groups_var} "${groups}" PARENT_SCOPE)
endfunction()

# etheron_claim(LOCKS_VAR CLAIM_VAR): the properties that give a case the
# locks of LOCKS_VAR, its slot standing in for those it can.
function(etheron_claim locks_var claim_var)
  set(locks ${${locks_var}})
  etheron_slot_groups(locks groups)
  set(claim "")
  if(locks)
    string(APPEND claim " RESOURCE_LOCK \"${locks}\"")
  endif()
  if(groups)
    string(APPEND claim " RESOURCE_GROUPS \"${groups}\"")
  endif()
  set(${claim_var} "${claim}" PARENT_SCOPE)
endfunction()

function(etheron_test name)
  cmake_parse_arguments(T "" "TIMEOUT;BENCH" "SOURCES;LIBRARIES;LABELS;LOCKS;CASE_LOCKS;PROPERTIES" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(environment "")
  if(T_BENCH STREQUAL "app")
    list(APPEND T_LOCKS etheron_instance)
  elseif(T_BENCH MATCHES "^x11")
    list(APPEND T_LOCKS etheron_x11_screen)
    set(environment WINE_BENCH_DISPLAY=x11)
  endif()
  add_executable(${name} ${T_SOURCES})
  if(T_BENCH AND NOT T_BENCH STREQUAL "x11" AND ETHERON_WINDOWS)
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
      ${ETHERON_WINE_TEST_RUN} ${ETHERON_BENCH_DIR} --prefix ${T_BENCH})
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBRARIES} ${ETHERON_GTEST_MAIN})
  if(ETHERON_WINDOWS)
    target_link_libraries(${name} PRIVATE etheron_test_watcher)
  endif()
  target_compile_definitions(${name} PRIVATE
    ETHERON_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ETHERON_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES TIMEOUT ${T_TIMEOUT} ${T_PROPERTIES})
  # Properties whose values are lists do not survive discovery's argument
  # passing (only the first item would be kept); they are set on the
  # discovered tests afterwards, from a file CTest reads after discovery's.
  set(labels ${ETHERON_TEST_LABEL} ${T_LABELS})
  set(after ${CMAKE_CURRENT_BINARY_DIR}/${name}_list_properties.cmake)
  file(WRITE ${after} "foreach(t IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${labels}\")\n")
  # Each case's locks and slots are set once: a second RESOURCE_GROUPS
  # would ask for a second slot beside the first.
  etheron_claim(T_LOCKS claim)
  if(T_CASE_LOCKS)
    list(POP_FRONT T_CASE_LOCKS pattern)
    list(APPEND T_CASE_LOCKS ${T_LOCKS})
    etheron_claim(T_CASE_LOCKS case_claim)
    file(APPEND ${after} "  if(\"\${t}\" MATCHES \"${pattern}\")\n"
      "    set_tests_properties(\"\${t}\" PROPERTIES${case_claim})\n")
    if(claim)
      file(APPEND ${after} "  else()\n    set_tests_properties(\"\${t}\" PROPERTIES${claim})\n")
    endif()
    file(APPEND ${after} "  endif()\n")
  elseif(claim)
    file(APPEND ${after} "  set_tests_properties(\"\${t}\" PROPERTIES${claim})\n")
  endif()
  if(environment)
    file(APPEND ${after} "  set_tests_properties(\"\${t}\" PROPERTIES ENVIRONMENT \"${environment}\")\n")
  endif()
  file(APPEND ${after} "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${after})
endfunction()

# Native benchmarks use Google Benchmark; under Wine a plain timing harness
# (benchmarks/harness) stands in, since there is no Windows build of it here.
function(etheron_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT ETHERON_BENCHMARKS)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBRARIES})
  if(NOT ETHERON_WINDOWS)
    find_package(benchmark REQUIRED)
    target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
  endif()
endfunction()
