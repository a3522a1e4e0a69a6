# Test and benchmark targets for both builds.
#   etheron_test(NAME SOURCES... LIBRARIES... [LABELS extra...] [PROPERTIES ...])
# A test binary built natively carries the label "native", one built for
# Windows the label "wine" and runs through the Wine bench.

include(GoogleTest)

if(ETHERON_WINDOWS)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set(ETHERON_GTEST_MAIN GTest::gtest_main GTest::gmock)
  set(ETHERON_TEST_LABEL wine)
else()
  find_package(GTest REQUIRED)
  set(ETHERON_GTEST_MAIN GTest::gtest_main GTest::gmock)
  set(ETHERON_TEST_LABEL native)
endif()

function(etheron_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBRARIES;LABELS;PROPERTIES" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBRARIES} ${ETHERON_GTEST_MAIN})
  target_compile_definitions(${name} PRIVATE
    ETHERON_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ETHERON_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${ETHERON_TEST_LABEL};${T_LABELS}" TIMEOUT ${T_TIMEOUT} ${T_PROPERTIES})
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
