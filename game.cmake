# The game itself: one library from the subsystem folders, registered with the engine by the app.
file(GLOB_RECURSE STICKDRIVE_GAME_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/foundation/*.cpp
  ${PROJECT_SOURCE_DIR}/vehicles/*.cpp
  ${PROJECT_SOURCE_DIR}/targets/*.cpp
  ${PROJECT_SOURCE_DIR}/match/*.cpp
  ${PROJECT_SOURCE_DIR}/menus/*.cpp
  ${PROJECT_SOURCE_DIR}/services/*.cpp)
add_library(stickdrive_game STATIC ${STICKDRIVE_GAME_SOURCES})
target_include_directories(stickdrive_game PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(stickdrive_game PUBLIC stickdrive_options stickdrive_runtime)
