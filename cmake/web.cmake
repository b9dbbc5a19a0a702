# The browser build, with Emscripten's own HTML5 and WebGL 2 interfaces and
# none of its ports: the page draws, plays, stores and reads input itself.

# The JSON library is header-only. Only its own folder is shown to the
# compiler, through a link in the build tree, so nothing else of the
# machine's headers can slip into the WebAssembly build.
set(BROADSIDE_JSON_HEADERS "/usr/include/nlohmann" CACHE PATH "Folder of the nlohmann JSON headers")
if(NOT EXISTS "${BROADSIDE_JSON_HEADERS}/json.hpp")
  message(FATAL_ERROR "no nlohmann/json.hpp in ${BROADSIDE_JSON_HEADERS}: install nlohmann-json3-dev")
endif()
set(WEB_JSON_ROOT ${CMAKE_CURRENT_BINARY_DIR}/include/json_only)
file(MAKE_DIRECTORY ${WEB_JSON_ROOT})
file(CREATE_LINK ${BROADSIDE_JSON_HEADERS} ${WEB_JSON_ROOT}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${WEB_JSON_ROOT})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# The arena files are packed beside the page and unpacked here before main.
set(BROADSIDE_WEB_ASSETS_DIR "/assets")

# Files that need SQLite or the machine's own files: the page keeps its
# profile and outbox in the browser's storage instead.
set(BROADSIDE_WEB_EXCLUDED_PLATFORM "/(sqlite_[a-z_]+|profile_file)\\.cpp$")
# The command-line modes (terminal runs, sub-commands on profile files,
# benchmarks) have no page to run in.
set(BROADSIDE_WEB_EXCLUDED_APP
    "/(headless_command|window_command|profile_command|analytics_command|bench_command|bench_run|run_replay|analytics_beside_profile)\\.cpp$")

# The content reader catches the JSON library's exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The toolchain's standard library is a step behind C++20: what it lacks is
# filled in front of every file, and its coroutine types, still under
# std::experimental (platform/core/routine.h), are used without a warning.
add_compile_options(-include ${CMAKE_CURRENT_SOURCE_DIR}/cmake/web/cxx20_library_gaps.h
                    -Wno-deprecated-experimental-coroutine)

set(BROADSIDE_WEB_PAGE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/web)

function(add_broadside_web_page)
  add_executable(broadside src/app/web_main.cpp)
  set_target_properties(broadside PROPERTIES SUFFIX ".js")
  target_compile_options(broadside PRIVATE ${BROADSIDE_WARNINGS})
  target_link_libraries(broadside PRIVATE app)
  target_link_options(broadside PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_broadside_test_state
    "--preload-file=${CMAKE_CURRENT_SOURCE_DIR}/assets/arenas@${BROADSIDE_WEB_ASSETS_DIR}/arenas")
  # The page itself is hand-written: copied, never generated.
  add_custom_command(TARGET broadside POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BROADSIDE_WEB_PAGE_DIR}/index.html $<TARGET_FILE_DIR:broadside>/index.html
    VERBATIM)
endfunction()
