# Puts the page together in DIST: the page's own files from WEB, the game from GAME (prowl.js,
# prowl.wasm, prowl.data), build.json (the files and their sizes, for the loading bar) and sw.js
# (the offline store, named after this build). Run by the web_page target:
#   cmake -DWEB=web -DGAME=build/web/app -DDIST=build/web/dist -P web/dist.cmake

set(page_files index.html boot.js manifest.webmanifest icon.svg)
set(game_files prowl.js prowl.wasm prowl.data)

file(MAKE_DIRECTORY ${DIST})
set(fingerprint "")
foreach(name ${page_files})
  file(COPY_FILE ${WEB}/${name} ${DIST}/${name} ONLY_IF_DIFFERENT)
  file(SHA256 ${DIST}/${name} hash)
  string(APPEND fingerprint ${hash})
endforeach()

set(build_json "")
foreach(name ${game_files})
  if(NOT EXISTS ${GAME}/${name})
    message(FATAL_ERROR "${GAME}/${name} is missing: build the prowl target first")
  endif()
  file(COPY_FILE ${GAME}/${name} ${DIST}/${name} ONLY_IF_DIFFERENT)
  file(SIZE ${DIST}/${name} size)
  file(SHA256 ${DIST}/${name} hash)
  string(APPEND fingerprint ${hash})
  get_filename_component(kind ${name} LAST_EXT)
  string(SUBSTRING ${kind} 1 -1 kind)
  string(APPEND build_json "  \"${kind}\": { \"name\": \"${name}\", \"size\": ${size} },\n")
endforeach()

string(SHA256 build "${fingerprint}")
string(SUBSTRING ${build} 0 16 build)
file(WRITE ${DIST}/build.json "{\n${build_json}  \"build\": \"${build}\"\n}\n")

set(offline_files "./" build.json ${page_files} ${game_files})
list(TRANSFORM offline_files PREPEND "\"")
list(TRANSFORM offline_files APPEND "\"")
list(JOIN offline_files ", " PROWL_FILES)
set(PROWL_FILES "[${PROWL_FILES}]")
set(PROWL_BUILD ${build})
configure_file(${WEB}/sw.js ${DIST}/sw.js @ONLY)
