#pragma once
// The asset kinds of drawing, read from content:
//   "texture:<id>"  content/textures/<id>.json   a TextureRecipe (Texture.h)
//   "material:<id>" content/materials/<id>.json  a colour and a main texture (Material.h)
//   "model:<id>"    content/models/<id>.json     slots, joints and primitive parts (Model.h)
// A fault in a file is a ContentError naming the file and the path of the value inside it.
//
// A texture file:  {"pattern": "solid" | "noise" | "stripes" | "spots", "base": [r, g, b],
//                   "accent": [r, g, b], "scale": 4, "amount": 0.5, "grain": 0, "seed": 1, "size": 64}
// A model file:    {"materials": ["skin", "mane"],
//                   "joints": [{"name": "root"},
//                              {"name": "body", "parent": "root", "position": [x, y, z], "rotation": [p, h,
//                              r]}],
//                   "parts":  [{"joint": "body", "shape": "box" | "sphere" | "capsule" | "cylinder" | "cone",
//                               "size": [x, y, z], "offset": [x, y, z], "rotation": [p, h, r], "material":
//                               "skin"}]}
// Every key but a joint's name and a part's joint, shape and size may be left out. A model has at
// most 64 slots, 256 joints and 1024 parts. Any object may carry a "note" for the people who read
// the file.

#include "platform/content/Content.h"

namespace prowl {

void registerRenderAssets(Content& content);

}  // namespace prowl
