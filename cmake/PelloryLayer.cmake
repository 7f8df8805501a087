# pellory_library(NAME DIR <dir> [EXCLUDE <regex>] [LINKS <targets>...])
# A library made of every .cpp below DIR (recursively). Headers are included by their path from
# the repository root: #include "engine/task/CTaskManager.h". A folder with no sources yet becomes
# an interface library, so later work only adds files.
function(pellory_library name)
  cmake_parse_arguments(ARG "" "DIR;EXCLUDE" "LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.c)
  if(ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# pellory_test(NAME DIR <dir> LINKS <targets>... [RESOURCE_LOCK <name>])
# One GoogleTest executable of every .cpp below DIR, registered with CTest. Tests run in the
# built data folder; their main (tests/support/TestMain.cpp) selects the headless video and
# dummy audio drivers. Tests that share a RESOURCE_LOCK never run at the same time (the
# launcher's tests share one X display, whose keyboard focus they would take from each other).
function(pellory_test name)
  cmake_parse_arguments(ARG "" "DIR;RESOURCE_LOCK" "LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    PELLORY_DATA_DIR="${PELLORY_DATA_DIR}"
    PELLORY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PELLORY_TEST_TMP="${CMAKE_BINARY_DIR}/test-tmp")
  if(TARGET pellory_data)
    add_dependencies(${name} pellory_data)
  endif()
  set(properties)
  if(ARG_RESOURCE_LOCK)
    set(properties PROPERTIES RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PELLORY_DATA_DIR}
    DISCOVERY_MODE PRE_TEST
    ${properties})
endfunction()
