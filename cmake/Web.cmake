# The browser build (Emscripten): header-only libraries and the flags every target shares.
#
# Emscripten must not see the system include folder (its C library would clash with the host's),
# so the header-only libraries are reached through a folder of links holding only them.

set(prowl_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${prowl_web_include})
foreach(library nlohmann glm stb)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "the web build needs /usr/include/${library} (Debian: nlohmann-json3-dev, libglm-dev, libstb-dev)")
  endif()
  file(CREATE_LINK /usr/include/${library} ${prowl_web_include}/${library} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${prowl_web_include})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${prowl_web_include})

# A MissingReference ends one call into game code; the browser build has to catch it too. With
# WebAssembly's own exceptions a call that may throw costs nothing until it does, where the
# JavaScript kind routes every such call through JavaScript (a third of the code, and slower).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Optimised for size: the download is what a player on a phone waits for, and the game's frame
# spends its time in the GPU, not in the WebAssembly.
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
# Emscripten's -Oz on its own also marks every function not to be inlined, so a vector's fill or
# clear of a pixel buffer or of a frame's vertices called a function for each element. With
# inlining allowed the size-optimising inliner takes the tiny functions in, and the page is smaller
# as well as faster.
add_compile_options(-sINLINING_LIMIT=0)
add_compile_options(-flto)
add_link_options(-flto)
