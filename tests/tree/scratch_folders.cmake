# Fails when a source makes a scratch folder of its own: it names the system's temporary folder
# (temp_directory_path, TMPDIR, a "/tmp" path) or makes a folder there (mkdtemp). Every scratch folder,
# a test's, a benchmark's, a tool's or the program's, comes from the engine's one maker
# (platform/core/temp_folder), which gives each a name no other folder has and removes it, also after
# permissions were taken away inside it; tests take theirs from tests/support's ScratchFolder, which
# names each after its test. Comments are not looked at.
#
#   cmake -DSOURCE_DIR=<top of the tree> -P scratch_folders.cmake
#   cmake -DSELF_TEST_DIR=<scratch folder> -P scratch_folders.cmake   (shows the check catches faults)
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/tree_check_support.cmake)

# What gives a scratch folder away, and what to say about it.
set(scratch_patterns "temp_directory_path" "mkdtemp[ \t]*\\(" "TMPDIR" "\"/tmp(/|\")")
set(scratch_names "temp_directory_path" "mkdtemp" "TMPDIR" "a /tmp path")

set(scanned_folders platform foundation match targets vehicles menus services game scenarios app tools bench fuzz
  tests)
set(the_maker platform/core/temp_folder.cpp)

# Appends one line per file and pattern under `root` to VIOLATIONS.
function(check_tree root)
  set(violations "")
  set(globs "")
  foreach(folder ${scanned_folders})
    list(APPEND globs ${root}/${folder}/*.cpp ${root}/${folder}/*.hpp ${root}/${folder}/*.h ${root}/${folder}/*.c)
  endforeach()
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${root} ${globs})
  list(LENGTH scratch_patterns pattern_count)
  math(EXPR last "${pattern_count} - 1")
  foreach(source ${sources})
    if(source STREQUAL the_maker)
      continue()
    endif()
    # One list entry a line: the characters CMake's lists treat specially are put aside first.
    file(READ ${root}/${source} text)
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<open>" text "${text}")
    string(REPLACE "]" "<close>" text "${text}")
    string(REPLACE "\\" "<backslash>" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    foreach(i RANGE ${last})
      list(GET scratch_patterns ${i} pattern)
      list(GET scratch_names ${i} name)
      set(number 0)
      foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        string(REGEX REPLACE "^[ \t]*//.*$" "" code "${line}")
        string(REGEX REPLACE "[ \t]//[^\"]*$" "" code "${code}")
        if(code MATCHES "${pattern}")
          list(APPEND violations "${source}:${number}: uses ${name} (make scratch folders with engine::TempFolder, in a test with tests/support's ScratchFolder)")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(VIOLATIONS ${violations} PARENT_SCOPE)
endfunction()

if(DEFINED SELF_TEST_DIR)
  set(root ${SELF_TEST_DIR}/scratch_folders_tree)
  file(REMOVE_RECURSE ${root})
  write_fixture(${root} platform/core/temp_folder.cpp "path_ = fs::temp_directory_path() / name" "mkdtemp(p)")
  write_fixture(${root} tests/support/scratch_folder.cpp "auto made = engine::TempFolder::make(label)")
  write_fixture(${root} tests/prefs/own_folder.cpp "  dir_ = fs::temp_directory_path() / \"x\"")
  write_fixture(${root} tests/replay/mkd.cpp "char dir[] = \"/tmp/stickdrive-XXXXXX\"" "mkdtemp(dir)")
  write_fixture(${root} tests/host/env.hpp "const char* t = std::getenv(\"TMPDIR\")")
  write_fixture(${root} tests/ui/bare_tmp.cpp "fs::path p(\"/tmp\")")
  write_fixture(${root} tests/ui/good.cpp "ScratchFolder scratch{\"ui\"}" "std::FILE* f = std::tmpfile()"
    "const char* t = \"/tmpl\"")
  write_fixture(${root} tests/ui/comment.cpp "// not temp_directory_path: ScratchFolder" "int x = 1  // nor /tmp")
  write_fixture(${root} bench/own.cpp "fs::path d = fs::temp_directory_path()")
  write_fixture(${root} tools/golden/run.cpp "" "  if (!::mkdtemp(pattern.data())) return")
  write_fixture(${root} app/replay.cpp "engine::TempFolder::make(\"replay\")")
  check_tree(${root})
  file(REMOVE_RECURSE ${root})
  # mkd.cpp holds two faults: its /tmp path and its mkdtemp.
  set(expected "tests/prefs/own_folder.cpp:1" "tests/replay/mkd.cpp:1" "tests/replay/mkd.cpp:2" "tests/host/env.hpp:1"
    "tests/ui/bare_tmp.cpp:1" "bench/own.cpp:1" "tools/golden/run.cpp:2")
  expect_violations("scratch folder check" "scratch folder" ${expected})
  return()
endif()

if(NOT DEFINED SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<top of the tree> -P scratch_folders.cmake")
endif()
check_tree(${SOURCE_DIR})
report_violations("scratch folder(s) made outside TempFolder" "every scratch folder comes from TempFolder")
