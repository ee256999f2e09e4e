# The browser build (emscripten's toolchain): the same libraries under the names the desktop
# build finds, made from what scripts/web/deps.sh built into ZF_WEB_DEPS, and the page.
if(NOT ZF_WEB_DEPS OR NOT EXISTS "${ZF_WEB_DEPS}/.complete")
  message(FATAL_ERROR "ZF_WEB_DEPS must name the folder scripts/web/deps.sh prints")
endif()
set(ZF_WEB_DIR ${CMAKE_SOURCE_DIR}/src/frontend/web)

# Coroutines' symmetric transfer needs tail calls; the game reports errors by exceptions; no
# thread may start in a page built without -pthread.
# libc++ 13 has coroutines only under std::experimental (compat/coroutine brings them into
# std); clang 14 warns that it finds them there.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)
add_compile_definitions(ZF_NO_THREADS)
include_directories(SYSTEM ${ZF_WEB_DIR}/compat)

function(zf_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${ZF_WEB_DEPS}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${ZF_WEB_DEPS}/include;${ZF_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
function(zf_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ZF_WEB_DEPS}/include"
    INTERFACE_COMPILE_DEFINITIONS "${ARGN}")
endfunction()

zf_web_library(zf_web_z libz.a)
zf_web_library(zf_web_freetype libfreetype.a)
zf_web_library(SQLite::SQLite3 libsqlite3.a)
zf_web_library(PkgConfig::PNG libpng16.a zf_web_z)
zf_web_library(SDL2::SDL2 libSDL2.a)
zf_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 zf_web_freetype)
zf_web_headers(glm::glm)
zf_web_headers(nlohmann_json::nlohmann_json)
zf_web_headers(CLI11::CLI11)
zf_web_headers(fmt::fmt FMT_HEADER_ONLY)
zf_web_headers(Threads::Threads)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)

# Called once the libraries are defined: the page, build-web/index.{html,js,wasm,data}.
function(zf_web_page)
  add_executable(zoofight ${ZF_WEB_DIR}/web_main.cpp)
  target_link_libraries(zoofight PRIVATE zf_game zf_frontend)
  set_target_properties(zoofight PROPERTIES OUTPUT_NAME index SUFFIX .html)
  # Settings whose values hold '$' or brackets go through a file, out of the shell's way.
  file(WRITE ${CMAKE_BINARY_DIR}/library_funcs.json "[\"$autoResumeAudioContext\",\"$dynCall\"]")
  file(WRITE ${CMAKE_BINARY_DIR}/exported_functions.json
       "[\"_main\",\"_zf_state\",\"_zf_pref_int\",\"_zf_control_point\",\"_zf_fps\",\"_zf_step_ms\",\"_zf_focus\",\"_zf_autoplay_done\"]")
  file(WRITE ${CMAKE_BINARY_DIR}/runtime_methods.json "[\"ccall\",\"cwrap\",\"FS\",\"UTF8ToString\"]")
  set(fonts /usr/share/fonts/truetype/dejavu)
  target_link_options(zoofight PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sMINIFY_HTML=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json
    -sEXPORTED_FUNCTIONS=@${CMAKE_BINARY_DIR}/exported_functions.json
    -sEXPORTED_RUNTIME_METHODS=@${CMAKE_BINARY_DIR}/runtime_methods.json
    "SHELL:--shell-file ${ZF_WEB_DIR}/shell.html"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/zoofight/content"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/config@/zoofight/config"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  set_property(TARGET zoofight APPEND PROPERTY LINK_DEPENDS ${ZF_WEB_DIR}/shell.html)
endfunction()
