# The game itself: one library per subsystem folder, each built from every source of its folder (new
# files need no edit here) and linked only to the folders below it, so a subsystem can use what lies
# to its left and never what lies to its right:
#   levelgen <- foundation <- match <- targets <- vehicles <- menus <- services <- editor
# The include-direction check (tests/tree/include_direction.cmake) keeps the headers the same way.
#
# The level generator (levelgen/) is the lowest: it turns a level description into a scene's objects
# and needs nothing of the engine but its result type and JSON, so the shipped levels' tool, the
# tests and the game itself (which builds the levels its players make) all link the same code. The
# level editor (editor/) is the highest: it makes levels that play through everything below it.
file(GLOB levelgen_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/levelgen/*.cpp)
add_library(stickdrive_levelgen STATIC ${levelgen_sources})
target_include_directories(stickdrive_levelgen PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(stickdrive_levelgen PUBLIC stickdrive_options nlohmann_json::nlohmann_json)

set(STICKDRIVE_GAME_SUBSYSTEMS foundation match targets vehicles menus services editor)

set(below stickdrive_runtime stickdrive_replay stickdrive_levelgen)
foreach(subsystem ${STICKDRIVE_GAME_SUBSYSTEMS})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${subsystem}/*.cpp)
  add_library(stickdrive_${subsystem} STATIC ${sources})
  target_include_directories(stickdrive_${subsystem} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(stickdrive_${subsystem} PUBLIC stickdrive_options ${below})
  set(below stickdrive_${subsystem})
endforeach()

# The whole game, registered with the engine: what the app, the tools, the tests and the benchmarks link.
add_subdirectory(game)
