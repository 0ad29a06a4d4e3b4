#pragma once
// The content's JSON text into a tree, quickly. Reading a level's files is most of loading it, and
// the library's parser spends most of that on its own machinery (a character at a time through an
// input adapter, each token copied into a buffer). This reader walks the text once and builds the
// same tree; whatever it does not take (a malformed text, a \u escape, a byte past ASCII, a
// number out of range) its caller hands to the library's parser (JsonText.h), so every such text
// gives exactly the tree or the error it always gave.

#include <string>
#include <string_view>

#include "platform/content/OwnedJson.h"

namespace prowl {

// The tree of `text`, which must be one JSON value and nothing after it, when this reader takes
// it: the tree parseJson(text) (JsonText.h) gives, with the same kind of every number (unsigned,
// signed, floating). Null for a text it leaves to the library's parser: any malformed one, one
// with a \u escape or a byte past ASCII, a number too large for a double, or containers nested
// deeper than `maxDepth` (so a text this reader takes is never one that nestsDeeperThan calls
// nested deeper than that).
OwnedJson readJsonText(const std::string& text, int maxDepth);

// Whether the brackets of a JSON text nest deeper than `limit`, counted as readJsonText counts
// them; brackets inside strings do not count.
bool nestsDeeperThan(std::string_view text, int limit);

}  // namespace prowl
