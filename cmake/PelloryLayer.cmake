# Headers are included by their path from the repository root: #include "engine/task/CTaskManager.h".
# The build keeps the layer rule (arrows point down only): each target compiles against its own
# include root, a folder in the build tree holding links to only the source folders it may see,
# so an upward include fails to compile. Include roots are private to each target; a target that
# links a library sees that library's headers through its own root.

# pellory_include_root(TARGET <target> SEES <folders or files>...)
# Makes the include root of TARGET under build/<preset>/layers/ (links to the folders given,
# relative to the repository root; folders that do not exist yet are left out) and compiles
# TARGET against it. The folders are kept in the target's property PELLORY_SEES.
function(pellory_include_root)
  cmake_parse_arguments(ARG "" "TARGET" "SEES" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${ARG_TARGET})
  # Drop the links of an earlier configure (only the links; never what they point to).
  file(GLOB_RECURSE old LIST_DIRECTORIES true ${root}/*)
  foreach(f ${old})
    if(IS_SYMLINK ${f})
      file(REMOVE ${f})
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${root})
  foreach(s ${ARG_SEES})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${s})
      get_filename_component(parent ${root}/${s} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${s} ${root}/${s} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${ARG_TARGET} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${ARG_TARGET} INTERFACE ${root})
  else()
    target_include_directories(${ARG_TARGET} PRIVATE ${root})
  endif()
  set_property(TARGET ${ARG_TARGET} PROPERTY PELLORY_SEES ${ARG_SEES})
  set_property(TARGET ${ARG_TARGET} PROPERTY PELLORY_INCLUDE_ROOT ${root})
endfunction()

# pellory_library(NAME DIR <dir> SEES <folders>... [EXCLUDE <regex>] [SOURCES <files>...]
#                 [LINKS <targets>...])
# A library made of every .cpp below DIR (recursively), or of the SOURCES given, compiled against
# an include root of the folders in SEES (its own and the layers below). A folder with no sources
# yet becomes an interface library, so later work only adds files.
function(pellory_library name)
  cmake_parse_arguments(ARG "" "DIR;EXCLUDE" "SEES;SOURCES;LINKS" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.c)
  endif()
  if(ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
  pellory_include_root(TARGET ${name} SEES ${ARG_SEES})
endfunction()

# pellory_program(NAME SOURCES <files>... LINKS <targets>... [SEES <folders>...])
# An executable compiled against the include root of its first library (or of SEES when given).
function(pellory_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;SEES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  if(NOT ARG_SEES)
    list(GET ARG_LINKS 0 first)
    get_target_property(ARG_SEES ${first} PELLORY_SEES)
  endif()
  pellory_include_root(TARGET ${name} SEES ${ARG_SEES})
endfunction()

# pellory_test(NAME DIR <dir> LINKS <targets>... [SEES <folders>...] [RESOURCE_LOCK <name>]
#              [TIMEOUT <seconds>])
# One GoogleTest executable of every .cpp below DIR, registered with CTest, compiled against the
# include root of its first library (or of SEES) and tests/ (for support/ and the layer's own
# test helpers). Tests run in the built data folder; their main (tests/support/TestMain.cpp)
# selects the headless video and dummy audio drivers. Tests that share a RESOURCE_LOCK never run
# at the same time (the launcher's tests share one X display, whose keyboard focus they would
# take from each other). TIMEOUT replaces the test preset's limit for tests that run the program
# in real time.
function(pellory_test name)
  cmake_parse_arguments(ARG "" "DIR;RESOURCE_LOCK;TIMEOUT" "LINKS;SEES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock)
  if(NOT ARG_SEES)
    list(GET ARG_LINKS 0 first)
    get_target_property(ARG_SEES ${first} PELLORY_SEES)
  endif()
  pellory_include_root(TARGET ${name} SEES ${ARG_SEES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    PELLORY_DATA_DIR="${PELLORY_DATA_DIR}"
    PELLORY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PELLORY_TEST_TMP="${CMAKE_BINARY_DIR}/test-tmp")
  if(TARGET pellory_data)
    add_dependencies(${name} pellory_data)
  endif()
  set(properties)
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  if(ARG_TIMEOUT)
    list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(properties)
    list(PREPEND properties PROPERTIES)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PELLORY_DATA_DIR}
    DISCOVERY_MODE PRE_TEST
    ${properties})
endfunction()
