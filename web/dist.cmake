# Puts the page together in DIST: the page's own files from WEB, the game from GAME (prowl.js,
# prowl.wasm, prowl.data), the game's own pages from PAGES (the privacy pages and their
# stylesheet), build.json (the files, their sizes and this build's name) and sw.js (the offline
# store, named after this build). index.html names the game's files and their sizes itself, so the
# page starts their downloads without asking build.json first. Run by the web_page target:
#   cmake -DWEB=web -DGAME=build/web/app -DPAGES=content/pages -DDIST=build/web/dist
#         -DMINIFIER=.../emscripten/tools/acorn-optimizer.js -DSCRATCH=build/web/web/minified -P web/dist.cmake
# The page's own scripts (boot.js, sw.js) go without their comments and whitespace (MINIFIER,
# Emscripten's pass over its own JavaScript; SCRATCH holds what it writes). boot.js is written into
# index.html itself: a script of its own would be one more file the page waits for before it can
# start the game's compile.
#
# Every file but the entry points carries the start of its SHA-256 in its name (prowl.3f2a9c1d7b8e.wasm),
# so a server can let browsers keep it for good: a new build is new names. The entry points
# (index.html, sw.js, build.json, the manifest, the game's pages) keep their names and are checked
# on every visit.

set(hashed_page_files icon.svg)
set(game_files prowl.js prowl.wasm prowl.data)
set(entry_files index.html manifest.webmanifest)

file(REMOVE_RECURSE ${DIST})
file(MAKE_DIRECTORY ${DIST})
file(MAKE_DIRECTORY ${SCRATCH})

# Writes the script FILE without comments and whitespace to OUT.
function(minify_js file out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs node ${MINIFIER} ${file} minifyWhitespace
                  OUTPUT_FILE ${out} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${file} could not be minified")
  endif()
endfunction()

# Copies FILE into DIST under its hashed name and sets OUT_NAME to that name.
function(copy_hashed file out_name)
  file(SHA256 ${file} hash)
  string(SUBSTRING ${hash} 0 12 hash)
  get_filename_component(stem ${file} NAME_WLE)
  get_filename_component(ext ${file} LAST_EXT)
  set(name ${stem}.${hash}${ext})
  file(COPY_FILE ${file} ${DIST}/${name})
  set(${out_name} ${name} PARENT_SCOPE)
endfunction()

set(offline_files "./" build.json manifest.webmanifest)
set(fingerprint "")

# The game opens its own pages ("page:privacy.html") beside the game's page; their stylesheet
# goes with them.
file(GLOB game_pages RELATIVE ${PAGES} ${PAGES}/*.html ${PAGES}/*.css)
list(SORT game_pages)
foreach(name ${game_pages})
  file(COPY_FILE ${PAGES}/${name} ${DIST}/${name})
  file(SHA256 ${DIST}/${name} hash)
  string(APPEND fingerprint ${hash})
  list(APPEND offline_files ${name})
endforeach()

foreach(name ${hashed_page_files})
  set(source ${WEB}/${name})
  copy_hashed(${source} hashed)
  string(MAKE_C_IDENTIFIER ${name} key)
  set(page_${key} ${hashed})
  list(APPEND offline_files ${hashed})
  string(APPEND fingerprint ${hashed})
endforeach()

# The page's script, written into index.html. A script's text must not close its element early.
minify_js(${WEB}/boot.js ${SCRATCH}/boot.js)
file(READ ${SCRATCH}/boot.js boot_js)
string(STRIP "${boot_js}" boot_js)
string(FIND "${boot_js}" "</script" closes)
if(NOT closes EQUAL -1)
  message(FATAL_ERROR "boot.js holds '</script', which would end it early in index.html")
endif()

set(build_json "")
set(game_files_json "")
set(game_preloads "")
foreach(name ${game_files})
  if(NOT EXISTS ${GAME}/${name})
    message(FATAL_ERROR "${GAME}/${name} is missing: build the prowl target first")
  endif()
  copy_hashed(${GAME}/${name} hashed)
  file(SIZE ${DIST}/${hashed} size)
  get_filename_component(kind ${name} LAST_EXT)
  string(SUBSTRING ${kind} 1 -1 kind)
  string(APPEND build_json "  \"${kind}\": { \"name\": \"${hashed}\", \"size\": ${size} },\n")
  if(NOT game_files_json STREQUAL "")
    string(APPEND game_files_json ", ")
  endif()
  string(APPEND game_files_json "\"${kind}\": { \"name\": \"${hashed}\", \"size\": ${size} }")
  # The script as the script element boot.js adds asks for it; the other two as its fetch() does.
  if(kind STREQUAL "js")
    string(APPEND game_preloads "<link rel=\"preload\" href=\"${hashed}\" as=\"script\">")
  else()
    string(APPEND game_preloads "<link rel=\"preload\" href=\"${hashed}\" as=\"fetch\" crossorigin>")
  endif()
  list(APPEND offline_files ${hashed})
  string(APPEND fingerprint ${hashed})
endforeach()

# The entry points name the hashed files; the build's name follows from all of them. The page
# goes without its comments, and the page and the manifest without the line breaks and indents
# between their tags, style rules and values (none of them stands inside a text or a value).
foreach(name ${entry_files})
  file(READ ${WEB}/${name} text)
  if(name STREQUAL "index.html")
    string(REGEX REPLACE "<!--[^>]*-->" "" text "${text}")
    string(REGEX REPLACE "/\\*[^*]*\\*/" "" text "${text}")
  endif()
  string(REGEX REPLACE "\n[ ]*" "" text "${text}")
  string(APPEND text "\n")
  string(REPLACE "icon.svg" "${page_icon_svg}" text "${text}")
  string(REPLACE "@PROWL_GAME_FILES@" "{ ${game_files_json} }" text "${text}")
  string(REPLACE "@PROWL_GAME_PRELOADS@" "${game_preloads}" text "${text}")
  # Last, so that none of the changes above touches the script's own text.
  string(REPLACE "@PROWL_BOOT@" "${boot_js}" text "${text}")
  file(WRITE ${DIST}/${name} "${text}")
  file(SHA256 ${DIST}/${name} hash)
  string(APPEND fingerprint ${hash})
endforeach()

string(SHA256 build "${fingerprint}")
string(SUBSTRING ${build} 0 16 build)
file(WRITE ${DIST}/build.json "{\n${build_json}  \"build\": \"${build}\"\n}\n")

list(TRANSFORM offline_files PREPEND "\"")
list(TRANSFORM offline_files APPEND "\"")
list(JOIN offline_files ", " PROWL_FILES)
set(PROWL_FILES "[${PROWL_FILES}]")
set(PROWL_BUILD ${build})
configure_file(${WEB}/sw.js ${SCRATCH}/sw.js @ONLY)
minify_js(${SCRATCH}/sw.js ${DIST}/sw.js)
