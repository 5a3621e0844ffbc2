# Browser build with emscripten. The desktop takes SQLite, json and zlib from
# Debian's -dev packages; here SQLite is compiled from its amalgamation (fetched
# by `tools/deps web`), json is the same header-only library, and zlib and the
# coroutine header come from small stand-ins in src/platform/web/compat.
enable_language(C)
set(TAZU_WEB_DEPS ${PROJECT_SOURCE_DIR}/build/web-deps)
if(NOT EXISTS ${TAZU_WEB_DEPS}/sqlite3/sqlite3.c)
  message(FATAL_ERROR "The SQLite amalgamation is missing: run tools/deps web")
endif()

# Exceptions are caught in the game (broken levels, bad data): native wasm ones.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/platform/web/compat)

add_library(tazu_sqlite STATIC ${TAZU_WEB_DEPS}/sqlite3/sqlite3.c)
target_include_directories(tazu_sqlite SYSTEM PUBLIC ${TAZU_WEB_DEPS}/sqlite3)
# One thread, no extensions; the write-ahead log needs shared memory the
# browser's file system lacks, so the store falls back to a rollback journal.
target_compile_definitions(tazu_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                               SQLITE_OMIT_WAL SQLITE_OMIT_DEPRECATED SQLITE_DQS=0)
target_compile_options(tazu_sqlite PRIVATE -w -Oz)
add_library(SQLite::SQLite3 ALIAS tazu_sqlite)

# Only the json headers, not the rest of /usr/include (that is the host's libc).
set(json_dir ${CMAKE_BINARY_DIR}/web-include)
if(NOT EXISTS ${json_dir}/nlohmann)
  file(MAKE_DIRECTORY ${json_dir})
  file(CREATE_LINK /usr/include/nlohmann ${json_dir}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${json_dir})
add_library(ZLIB::ZLIB INTERFACE IMPORTED)
# No threads in the page: the mixer's mutex is uncontended and the audio is pulled on the main thread.
add_library(Threads::Threads INTERFACE IMPORTED)

set(TAZU_ASSET_PATH /assets)

# The page: index.html, index.js, index.wasm and index.data (assets and scripts).
function(tazu_web_app)
  set(web ${PROJECT_SOURCE_DIR}/src/platform/web)
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/*.cpp ${PROJECT_SOURCE_DIR}/src/app/web/*.cpp)
  # The desktop's window and its key tables.
  list(REMOVE_ITEM srcs ${PROJECT_SOURCE_DIR}/src/app/main.cpp ${PROJECT_SOURCE_DIR}/src/app/InputBindings.cpp)
  add_executable(tazu ${srcs})
  set_target_properties(tazu PROPERTIES OUTPUT_NAME index SUFFIX ".js")
  target_link_libraries(tazu PRIVATE tazu_game tazu_web)
  target_link_options(tazu PRIVATE
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/scripts@/scripts"
    -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString)
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/* ${PROJECT_SOURCE_DIR}/scripts/*)
  set_property(TARGET tazu APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${packed})
  # The page itself is written here rather than by the linker: this emscripten's
  # HTML minifier step is broken.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${web}/shell.html)
  file(READ ${web}/shell.html page)
  string(REPLACE "{{{ SCRIPT }}}" "<script async src=\"index.js\"></script>" page "${page}")
  file(WRITE ${CMAKE_BINARY_DIR}/index.html "${page}")
endfunction()
