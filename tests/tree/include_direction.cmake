# Fails when a source file includes a header of a folder it must not know:
#   - platform/ (the engine) includes only platform/;
#   - a game folder includes platform/ and the game folders to its left, never to its right:
#       levelgen <- foundation <- match <- targets <- vehicles <- menus <- services <- editor
#     (levelgen/, the level generator, is the lowest: the shipped levels' tool and the game share it;
#     editor/, the level editor and the player's own levels, the highest: its levels play through
#     everything below it)
#   - game/ (the whole game's registration) sits above them all, and game/autopilot/ (the autopilot,
#     which reads the game's vehicles) above that: the rest of game/ never includes the autopilot;
#   - scenarios/ (worlds shared by tests and benchmarks) includes only platform/ and itself;
#   - app/, tools/, bench/ and fuzz/ may include any of these but not the tests;
#   - tests/ may include anything.
# An include naming a top-level folder of the tree that none of these rules knows fails too, so a new
# folder gets its place in the direction before anything includes it.
#
#   cmake -DSOURCE_DIR=<top of the tree> -P include_direction.cmake
#   cmake -DSELF_TEST_DIR=<scratch folder> -P include_direction.cmake   (shows the check catches faults)
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/tree_check_support.cmake)

set(game_direction levelgen foundation match targets vehicles menus services editor)
set(shipped_folders platform ${game_direction} game game/autopilot scenarios app tools bench fuzz)
set(known_folders ${shipped_folders} tests)

# The folder of the rules that `path` (a file or a header, from the top of the tree) belongs to: its
# top-level folder, or game/autopilot.
function(folder_of path)
  if(path MATCHES "^game/autopilot/")
    set(FOLDER game/autopilot PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*$" "" top "${path}")
    set(FOLDER ${top} PARENT_SCOPE)
  endif()
endfunction()

# The folders a file in `folder` may include, in ALLOWED.
function(allowed_includes folder)
  if(folder STREQUAL "platform")
    set(allowed platform)
  elseif(folder IN_LIST game_direction)
    list(FIND game_direction ${folder} rank)
    list(SUBLIST game_direction 0 ${rank} lower)
    set(allowed platform ${lower} ${folder})
  elseif(folder STREQUAL "game")
    set(allowed platform ${game_direction} game)
  elseif(folder STREQUAL "game/autopilot")
    set(allowed platform ${game_direction} game game/autopilot)
  elseif(folder STREQUAL "scenarios")
    set(allowed platform scenarios)
  elseif(folder MATCHES "^(app|tools|bench|fuzz)$")
    set(allowed ${shipped_folders})
  else()
    set(allowed ${known_folders})
  endif()
  set(ALLOWED ${allowed} PARENT_SCOPE)
endfunction()

# Appends one line per wrong include under `root` to VIOLATIONS.
function(check_tree root)
  set(violations "")
  foreach(folder ${known_folders})
    allowed_includes(${folder})
    file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${root}
      ${root}/${folder}/*.cpp ${root}/${folder}/*.hpp ${root}/${folder}/*.h ${root}/${folder}/*.c)
    foreach(source ${sources})
      folder_of(${source})
      if(NOT FOLDER STREQUAL folder)
        continue()  # checked under its own folder's rules
      endif()
      file(STRINGS ${root}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
      foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" header "${line}")
        if(header MATCHES "(^|/)\\.\\.(/|$)")
          list(APPEND violations "${source}: includes \"${header}\" (name headers from the top of the tree)")
          continue()
        endif()
        if(NOT header MATCHES "/")
          continue()  # a header beside the file
        endif()
        folder_of(${header})
        set(top ${FOLDER})
        if(top IN_LIST ALLOWED)
          continue()
        endif()
        if(top IN_LIST known_folders)
          string(REPLACE ";" ", " shown "${ALLOWED}")
          list(APPEND violations "${source}: includes \"${header}\", but ${folder}/ may include only ${shown}")
        elseif(IS_DIRECTORY ${root}/${top})
          list(APPEND violations "${source}: includes \"${header}\" from ${top}/, a folder with no place in the direction")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(VIOLATIONS ${violations} PARENT_SCOPE)
endfunction()

if(DEFINED SELF_TEST_DIR)
  set(root ${SELF_TEST_DIR}/include_direction_tree)
  file(REMOVE_RECURSE ${root})
  write_fixture(${root} platform/core/good.hpp "#pragma once" "#include <vector>" "#include \"platform/core/other.hpp\"")
  write_fixture(${root} platform/render/bad.cpp "#include \"match/score.hpp\"")
  write_fixture(${root} match/upward.cpp "#include \"foundation/keys.hpp\"" "  #  include \"menus/shop.hpp\"")
  write_fixture(${root} menus/downward.cpp "#include \"match/score.hpp\"" "#include \"sibling.hpp\"")
  write_fixture(${root} foundation/angle.cpp "#include <vehicles/car.hpp>")
  write_fixture(${root} services/dotdot.cpp "#include \"../menus/shop.hpp\"")
  write_fixture(${root} levelgen/terrain.cpp "#include \"levelgen/terrain.hpp\"" "#include \"foundation/keys.hpp\"")
  write_fixture(${root} foundation/levels.cpp "#include \"levelgen/terrain.hpp\"")
  write_fixture(${root} services/editing.cpp "#include \"editor/draft.hpp\"")
  write_fixture(${root} editor/draft.cpp "#include \"services/a.hpp\"" "#include \"levelgen/terrain.hpp\"")
  write_fixture(${root} game/all.cpp "#include \"services/a.hpp\"" "#include \"foundation/b.hpp\"")
  write_fixture(${root} game/session.cpp "#include \"game/all.hpp\"" "#include \"game/autopilot/pilot.hpp\"")
  write_fixture(${root} game/autopilot/pilot.cpp "#include \"game/all.hpp\"" "#include \"vehicles/car.hpp\"")
  write_fixture(${root} vehicles/driven.cpp "#include \"game/autopilot/pilot.hpp\"")
  write_fixture(${root} tools/tool.cpp "#include \"services/a.hpp\"" "#include \"app/options.hpp\"")
  write_fixture(${root} app/main.cpp "#include \"tests/support/scratch.hpp\"")
  write_fixture(${root} bench/b.cpp "#include \"scenarios/physics/busy.hpp\"" "#include \"tests/physics/busy.hpp\"")
  write_fixture(${root} scenarios/s.hpp "#include \"platform/physics/world.hpp\"" "#include \"match/score.hpp\"")
  write_fixture(${root} tests/t.cpp "#include \"tests/support/scratch.hpp\"" "#include \"services/a.hpp\"")
  file(MAKE_DIRECTORY ${root}/killer)
  write_fixture(${root} targets/unknown.cpp "#include \"killer/mode.hpp\"" "#include \"box2d/box2d.h\"")
  check_tree(${root})
  file(REMOVE_RECURSE ${root})
  set(expected
    "platform/render/bad.cpp" "match/upward.cpp" "foundation/angle.cpp" "services/dotdot.cpp" "levelgen/terrain.cpp"
    "services/editing.cpp" "app/main.cpp" "targets/unknown.cpp" "bench/b.cpp" "scenarios/s.hpp" "game/session.cpp"
    "vehicles/driven.cpp")
  expect_violations("include check" "wrong include" ${expected})
  return()
endif()

if(NOT DEFINED SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<top of the tree> -P include_direction.cmake")
endif()
check_tree(${SOURCE_DIR})
report_violations("include(s) against the folder direction" "every include follows the folder direction")
