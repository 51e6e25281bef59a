# The browser build's dependencies: the same targets the desktop build finds through pkg-config and
# CMake packages, made here from the libraries and headers that scripts/web built and copied into
# QT_WEB_PREFIX (outside the clone). Nothing is taken from /usr/include: its glibc headers would
# mix with emscripten's own C library.

if(NOT QT_WEB_PREFIX OR NOT EXISTS "${QT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "QT_WEB_PREFIX must name the folder scripts/web builds the libraries into")
endif()

function(quarterturn_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(arg_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}")
  endif()
  set(libs)
  foreach(lib ${arg_LIBS})
    # By path: emcc turns -lSDL2 and -lSDL2_mixer into its own download-only ports.
    list(APPEND libs "${QT_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  if(libs)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
  endif()
  if(arg_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${arg_OPTIONS}")
  endif()
endfunction()

quarterturn_web_library(nlohmann_json::nlohmann_json INCLUDES "${QT_WEB_PREFIX}/include")
quarterturn_web_library(glm::glm INCLUDES "${QT_WEB_PREFIX}/include")
# One thread: the services run their worker's tasks on the main thread.
quarterturn_web_library(Threads::Threads)
quarterturn_web_library(PkgConfig::BULLET INCLUDES "${QT_WEB_PREFIX}/include/bullet"
  LIBS BulletDynamics BulletCollision LinearMath)
quarterturn_web_library(PkgConfig::SDL2 INCLUDES "${QT_WEB_PREFIX}/include/SDL2" LIBS SDL2)
quarterturn_web_library(PkgConfig::SDL2_MIXER INCLUDES "${QT_WEB_PREFIX}/include/SDL2"
  LIBS SDL2_mixer SDL2)
# WebGL 2 is GLES 3.0; emscripten's GLES3 headers declare every call the renderer makes.
quarterturn_web_library(PkgConfig::EPOXY INCLUDES "${CMAKE_SOURCE_DIR}/web/include")
set(QT_STB_INCLUDE_DIR "${QT_WEB_PREFIX}/include/stb")

# What emscripten's C++ library (LLVM 13) lacks of C++20 comes from web/include, ahead of it.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include/std")
# The coroutines above are the experimental ones under their final names; and clang has no
# -Wshadow=local, which the desktop's compiler takes.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine
  -Wno-unknown-warning-option)
add_link_options(-fwasm-exceptions)

# The game's data is packed into the page's data file under this folder.
set(QT_ASSETS_DIR "/assets")

# Links `target` as the page's script: the js and wasm, the data file with the assets and the
# subset fonts (QT_WEB_FONT_DIR, made by scripts/web) at the paths the desktop build reads them
# from, and the page's platform code (web/platform.js).
function(quarterturn_web_page target)
  if(NOT QT_WEB_FONT_DIR)
    message(FATAL_ERROR "QT_WEB_FONT_DIR must name the folder of the subset fonts")
  endif()
  set(fonts /usr/share/fonts/truetype/dejavu)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sENVIRONMENT=web
    -sINITIAL_MEMORY=67108864 -sALLOW_MEMORY_GROWTH=1
    # The file system stays reachable from the page (Module.FS): its tests read the saves.
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS
    # What SDL's audio and event code calls into, which its port would have added.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/platform.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${QT_WEB_FONT_DIR}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${QT_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  # A changed asset or font makes a new data file.
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*" "${QT_WEB_FONT_DIR}/*.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${packed}
    "${CMAKE_SOURCE_DIR}/web/platform.js" "${CMAKE_SOURCE_DIR}/web/library-functions.json")
endfunction()

# Most of a source's compile time here goes into the same big headers (nlohmann-json above all):
# each layer parses them once. Only the browser build does this; the desktop build keeps proving
# that every file includes what it uses.
function(quarterturn_web_precompile)
  foreach(target ${ARGN})
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      target_precompile_headers(${target} PRIVATE <nlohmann/json.hpp> <glm/glm.hpp>
        <glm/gtc/quaternion.hpp> <functional> <map> <memory> <string> <unordered_map> <vector>)
    endif()
  endforeach()
endfunction()
