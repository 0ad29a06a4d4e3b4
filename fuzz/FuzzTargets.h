#pragma once
// The bodies of the fuzz targets, apart from libFuzzer: the fuzzers (one thin file each) run them
// on generated inputs, and the reliability tests replay the seed files and every input that once
// broke them in the ordinary sanitizer build.
//
// Each body feeds `bytes` to one reader of the game and aborts, naming the broken promise, when the
// reader does something no input may make it do: crash, let an exception other than its own error
// escape, or accept a file and then read it back differently.

#include <string_view>

namespace prowl::fuzz {

// The store file reader: parseStore and FileStore reading `bytes` as the store file.
void readStoreFile(std::string_view bytes);
// The scene loader: `bytes` as a scene file over the game's content, loaded as level 1 and run
// for two frames when it loads, each drawn on the CPU.
void loadSceneFile(std::string_view bytes);
// The prefab loader: `bytes` as a prefab of the game's content, checked on load and copied twice
// into a scene that then runs two frames, each drawn on the CPU.
void loadPrefabFile(std::string_view bytes);
// The content's quick JSON reader beside the JSON library's parser: a text the reader takes must
// give the library's tree, number kinds and all, and a text nested too deep is left to the library.
void readJsonText(std::string_view bytes);
// The asset files: `bytes` as a model, a clip and a texture of the game's content at once, each
// kind reading what it can; those that load are shown on an object of a small scene, animated and
// drawn on the CPU for two frames.
void loadAssetFile(std::string_view bytes);
// The replay reader: `bytes` as a replay file of this build. A replay it accepts is written out
// again and must read back as the same run, then plays headless for its first second and a half,
// every event of it reaching the game by then.
void readReplayFile(std::string_view bytes);
// The control line of a headless run: each line of `bytes` one command, answered as the host
// answers it (at most a second and a half of frames in all, whatever the steps ask for).
void runControlLines(std::string_view bytes);

}  // namespace prowl::fuzz
