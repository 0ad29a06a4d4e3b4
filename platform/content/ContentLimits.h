#pragma once
// The loading budget: how much a scene's files may make the game read and build. Every limit sits
// far above what the game's own content uses (the largest file is under 100 KB, the busiest scene
// holds under 400 objects), so only a broken or hostile file reaches one; reaching one is a
// ContentError naming the file, the path inside it and the limit.

#include <cstddef>

namespace prowl::limits {

// Bytes of one content file. Anything larger is not a file of ours (or is /dev/zero).
inline constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;
// Objects and components alive in one scene, counting what its creation steps add (scattered props).
inline constexpr std::size_t kMaxObjectsPerScene = 10'000;
inline constexpr std::size_t kMaxComponentsPerScene = 40'000;
// Prefabs expanded inside one another at once: a prefab's base, a prefab among its children, a
// prefab asset named by one of its fields, and so on down.
inline constexpr int kMaxPrefabNesting = 16;
// Brackets nested inside one another in a file. Files nest objects a few levels deep; a file nested
// far deeper is broken, and reading it object by object would run out of stack before saying so.
inline constexpr int kMaxJsonDepth = 200;

}  // namespace prowl::limits
