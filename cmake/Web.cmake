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

# The test page CI drives: the same game plus automation scripts (in its data
# and as page entry points) and read-only probes. Off, only the players' page.
option(TAZU_WEB_TEST_PAGE "Also build the test page (build/web-test) with its test hooks" OFF)

# The players' page goes to build/web (the site to host: content-hashed files,
# each with .br and .gz beside it, the manifest, icons and service worker);
# the test page to build/web-test. The linker's own output stays in this build
# folder under raw/ and raw-test/.
set(TAZU_WEB_SITE ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "Where the players' site is written")
set(TAZU_WEB_TEST_SITE ${PROJECT_SOURCE_DIR}/build/web-test CACHE PATH "Where the test page's site is written")
find_program(TAZU_NODE node REQUIRED)

function(tazu_web_page target rawdir site hooks)
  set(web ${PROJECT_SOURCE_DIR}/src/platform/web)
  add_executable(${target} ${PROJECT_SOURCE_DIR}/src/app/web/WebMain.cpp)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".js"
                                             RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${rawdir})
  target_link_libraries(${target} PRIVATE tazu_web_app_parts)
  target_compile_definitions(${target} PRIVATE TAZU_VERSION="${PROJECT_VERSION}"
                                               TAZU_ASSET_DIR="${TAZU_ASSET_PATH}")
  # Only what the game reads: the layouts tests build for themselves stay out.
  set(data "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
           "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/assets/ui/test_panel.json")
  set(exports _main,_malloc,_free)
  set(runtime UTF8ToString)
  if(hooks)
    target_compile_definitions(${target} PRIVATE TAZU_WEB_TEST_HOOKS=1)
    list(APPEND data "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/scripts@/scripts")
    set(runtime ccall,cwrap,UTF8ToString)
  endif()
  target_link_options(${target} PRIVATE
    "SHELL:--pre-js ${web}/pre.js" ${data}
    -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=${exports} -sEXPORTED_RUNTIME_METHODS=${runtime})
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  if(hooks)
    file(GLOB_RECURSE scripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scripts/*)
    list(APPEND packed ${scripts})
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${web}/shell.html ${web}/sw.js
                                                             ${web}/package.mjs ${packed})
  # The site: hashed names, the page, manifest, icons, service worker, compressed copies.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${TAZU_NODE} ${web}/package.mjs --raw ${CMAKE_BINARY_DIR}/${rawdir} --out ${site}
            --shell ${web}/shell.html --sw ${web}/sw.js --sprites ${PROJECT_SOURCE_DIR}/assets/sprites
            --version ${PROJECT_VERSION}
    COMMENT "Packing the site into ${site}" VERBATIM)
endfunction()

function(tazu_web_app)
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/*.cpp ${PROJECT_SOURCE_DIR}/src/app/web/*.cpp)
  # The desktop's window and its key tables; the page's main is built per page.
  list(REMOVE_ITEM srcs ${PROJECT_SOURCE_DIR}/src/app/main.cpp ${PROJECT_SOURCE_DIR}/src/app/InputBindings.cpp
                        ${PROJECT_SOURCE_DIR}/src/app/web/WebMain.cpp)
  add_library(tazu_web_app_parts STATIC ${srcs})
  target_link_libraries(tazu_web_app_parts PUBLIC tazu_game tazu_web)
  target_compile_definitions(tazu_web_app_parts PRIVATE TAZU_VERSION="${PROJECT_VERSION}"
                                                        TAZU_ASSET_DIR="${TAZU_ASSET_PATH}")
  tazu_web_page(tazu raw ${TAZU_WEB_SITE} OFF)
  if(TAZU_WEB_TEST_PAGE)
    tazu_web_page(tazu_test_page raw-test ${TAZU_WEB_TEST_SITE} ON)
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/web/shell.html)
endfunction()
