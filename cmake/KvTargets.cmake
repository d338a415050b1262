# Helpers that turn a list of source folders into one library target per layer.
# Sources are gathered from the named folders (not recursively), so a backend
# folder such as port/plat/sdl can be given to its own target.

function(kv_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# kv_precompile_common(<target>)
# With KV_PRECOMPILE_COMMON (the debug preset, which CI builds) the standard
# headers nearly every source starts with are read once per target, from a precompiled
# header: they are most of a small source's compile time. Other builds compile every
# source on its own, so a source that forgets an include of its own is still caught there.
set(KV_COMMON_HEADERS <algorithm> <array> <cstddef> <cstdint> <cstring> <functional> <memory>
    <optional> <string> <string_view> <utility> <vector>)
function(kv_precompile_common target)
  if(NOT KV_PRECOMPILE_COMMON)
    return()
  endif()
  # A precompiled header costs about three sources' worth of compiling.
  get_target_property(sources ${target} SOURCES)
  list(LENGTH sources count)
  if(count LESS 4)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${KV_COMMON_HEADERS})
endfunction()

# kv_layer(NAME <target> DIRS <folders...> DEPS <targets...> [PRIVATE_DEPS <targets...>]
#          [EXCLUDE <files...>])
# EXCLUDE names sources of the folders (relative to the current folder) that another
# target compiles, so that no source is compiled twice.
function(kv_layer)
  cmake_parse_arguments(L "" "NAME" "DIRS;DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  kv_sources(srcs ${L_DIRS})
  foreach(file IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(srcs)
    add_library(${L_NAME} STATIC ${srcs})
    target_include_directories(${L_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${L_NAME} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
    kv_precompile_common(${L_NAME})
  else()
    add_library(${L_NAME} INTERFACE)
    target_include_directories(${L_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${L_NAME} INTERFACE ${L_DEPS})
  endif()
endfunction()

# kv_tests(NAME <executable> DIRS <folders...> LIBS <targets...>)
# Lower layers' tests link only their own layer, so unfinished game code never stops them
# building; the game's tests name kv_test_support (the headless game harness) in LIBS.
# One GoogleTest executable per layer; each test suite becomes a CTest test, found when
# CTest starts (cmake/KvSuiteTests.cmake).
function(kv_tests)
  cmake_parse_arguments(T "" "NAME" "DIRS;LIBS" ${ARGN})
  kv_sources(srcs ${T_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${T_NAME} ${srcs})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} kv_test_paths GTest::gtest GTest::gmock GTest::gtest_main)
  # Nearly every test source starts by reading the test framework's headers: read once per
  # program.
  target_precompile_headers(${T_NAME} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint>
                            <functional> <string> <vector>)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_suites.cmake)
  string(CONCAT content
    "set(KV_TEST_NAME [==[${T_NAME}]==])\n"
    "set(KV_TEST_EXECUTABLE [==[$<TARGET_FILE:${T_NAME}>]==])\n"
    "set(KV_TEST_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "set(KV_TEST_ENVIRONMENT [==[KV_SOURCE_DIR=${PROJECT_SOURCE_DIR}]==])\n"
    "set(KV_TEST_TIMEOUT ${KV_SUITE_TIMEOUT})\n"
    "include([==[${PROJECT_SOURCE_DIR}/cmake/KvSuiteTests.cmake]==])\n")
  file(GENERATE OUTPUT ${include_file} CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
