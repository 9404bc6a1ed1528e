# Project-wide compile options, applied through the stickdrive_options interface target.
add_library(stickdrive_options INTERFACE)
target_compile_options(stickdrive_options INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
  # Keep floating point results identical between builds: physics runs must replay exactly.
  -ffp-contract=off)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(stickdrive_options INTERFACE -Wshadow=local)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports false overlaps, overflows and uninitialised reads inside libstdc++'s strings,
  # vectors and variants once inlined at -O2 and above (fixed in later releases).
  target_compile_options(stickdrive_options INTERFACE -Wno-restrict -Wno-stringop-overflow -Wno-maybe-uninitialized)
endif()
if(STICKDRIVE_WERROR)
  target_compile_options(stickdrive_options INTERFACE -Werror)
endif()
if(STICKDRIVE_SANITIZE)
  target_compile_options(stickdrive_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(stickdrive_options INTERFACE -fsanitize=address,undefined)
endif()
if(STICKDRIVE_FUZZ)
  # Every library carries libFuzzer's coverage hooks and the sanitizers; undefined behaviour stops
  # the run like a crash, so the fuzzer keeps the input that caused it.
  target_compile_options(stickdrive_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer
    # clang 14 cannot emit the function-type check in coroutines built with coverage hooks.
    -fno-sanitize=function)
  target_link_options(stickdrive_options INTERFACE -fsanitize=address,undefined)
endif()

# Helper: a platform library from the sources of its folder.
function(stickdrive_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  add_library(stickdrive_${name} STATIC ${ARG_SOURCES})
  target_include_directories(stickdrive_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(stickdrive_${name} PUBLIC stickdrive_options ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
endfunction()

# Helper: one GoogleTest executable per area, registered with CTest (ARGS: what its run is given,
# such as a filter that leaves a test to an entry of its own).
function(stickdrive_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;ARGS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(test_${name} ${ARG_SOURCES})
  target_link_libraries(test_${name} PRIVATE stickdrive_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(TARGET stickdrive_test_support)
    target_link_libraries(test_${name} PRIVATE stickdrive_test_support)
  endif()
  target_compile_definitions(test_${name} PRIVATE
    STICKDRIVE_CONTENT_DIR="${STICKDRIVE_SOURCE_CONTENT_DIR}"
    STICKDRIVE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND test_${name} ${ARG_ARGS})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()
