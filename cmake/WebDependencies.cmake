# The browser build's dependencies: SDL2, Box2D, SQLite, FreeType, SDL2_ttf and SDL2_mixer built for
# WebAssembly by tools/setup-web.sh from Debian's source packages, under STICKDRIVE_WEB_PREFIX. They
# get the same target names as the desktop's packages, so the engine's build files stay as they are.
# Each library is linked by the full path of its archive: emcc would map -lSDL2_mixer and friends to
# its own downloadable ports, and the host's /usr/include must never be searched.
if(NOT STICKDRIVE_WEB_PREFIX OR NOT EXISTS "${STICKDRIVE_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "the browser build needs the libraries of tools/setup-web.sh: set STICKDRIVE_WEB_PREFIX "
                      "to the folder it prints (`make web` does)")
endif()

function(stickdrive_web_library target archive)
  set(file "${STICKDRIVE_WEB_PREFIX}/lib/${archive}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} is missing: run tools/setup-web.sh again")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()

set(web_include "${STICKDRIVE_WEB_PREFIX}/include")
stickdrive_web_library(stickdrive_web_sdl2 libSDL2.a "${web_include}/SDL2")
stickdrive_web_library(stickdrive_web_freetype libfreetype.a "${web_include}/freetype2")
stickdrive_web_library(box2d::box2d libbox2d.a "${web_include}")
stickdrive_web_library(SQLite::SQLite3 libsqlite3.a "${web_include}")
stickdrive_web_library(stickdrive_web_sdl2_ttf libSDL2_ttf.a "${web_include}/SDL2")
stickdrive_web_library(stickdrive_web_sdl2_mixer libSDL2_mixer.a "${web_include}/SDL2")
set_target_properties(stickdrive_web_sdl2_ttf PROPERTIES INTERFACE_LINK_LIBRARIES "stickdrive_web_freetype;stickdrive_web_sdl2")
set_target_properties(stickdrive_web_sdl2_mixer PROPERTIES INTERFACE_LINK_LIBRARIES stickdrive_web_sdl2)
add_library(PkgConfig::SDL2 ALIAS stickdrive_web_sdl2)
add_library(PkgConfig::SDL2_TTF ALIAS stickdrive_web_sdl2_ttf)
add_library(PkgConfig::SDL2_MIXER ALIAS stickdrive_web_sdl2_mixer)

# No threads in the browser build: the store's writer and the host transport have forms of their own.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Header-only libraries, copied from their Debian packages so that no system include folder is used.
set(header_dir "${CMAKE_BINARY_DIR}/web-headers")
file(COPY /usr/include/nlohmann DESTINATION "${header_dir}")
file(MAKE_DIRECTORY "${header_dir}/stb")
file(COPY /usr/include/stb/stb_image_write.h DESTINATION "${header_dir}/stb")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${header_dir}")
set(STB_INCLUDE_DIR "${header_dir}/stb")

# What the toolchain's C++ library (libc++ 13) lacks of C++20 and the engine uses.
add_compile_options(-fexceptions -include "${PROJECT_SOURCE_DIR}/platform/web/compat/cxx20_gaps.hpp"
  -isystem "${PROJECT_SOURCE_DIR}/platform/web/compat/include")
add_link_options(-fexceptions)
