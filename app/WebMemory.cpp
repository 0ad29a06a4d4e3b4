// The C library's memory copies and fills in the browser build, as WebAssembly's own memory.copy
// and memory.fill. The size-optimised C library Emscripten links goes a byte at a time, and a
// start's scene, textures and glyphs copy and clear megabytes; the page's browsers all have bulk
// memory. This file is built with it (-mbulk-memory), so each builtin below is one instruction,
// never a call back into itself.

#include <cstddef>

extern "C" {

void* memcpy(void* to, const void* from, std::size_t size) {
    return __builtin_memcpy(to, from, size);
}

void* memmove(void* to, const void* from, std::size_t size) {
    return __builtin_memmove(to, from, size);
}

void* memset(void* to, int byte, std::size_t size) {
    return __builtin_memset(to, byte, size);
}

}  // extern "C"
