#pragma once
// The asset kinds of animation, read from content:
//   "clip:<id>"       content/clips/<id>.json
//       {"name": "walk", "length": 1.0, "wrap": "loop" | "once" | "clamp",
//        "tracks": [{"joint": "legFL", "channel": "rotation" | "position",
//                    "keys": [[0.0, [20, 0, 0]], [0.5, [-20, 0, 0]], [1.0, [20, 0, 0]]]}]}
//     Keys are [seconds, [x, y, z]] in rising time within the clip's length: a rotation is Euler
//     degrees added to the joint's rest rotation, a position metres added to its rest position.
//     A joint has at most one track of each channel, and a clip at most 512 tracks.
//   "controller:<id>" content/controllers/<id>.json   {"name": "walk", "clip": "clip:prey/sheep/walk"}
// A fault in a file is a ContentError naming the file and the path of the value inside it.

#include "platform/content/Content.h"

namespace prowl {

void registerAnimAssets(Content& content);

}  // namespace prowl
