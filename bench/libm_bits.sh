#!/usr/bin/env bash
# How often glibc (the desktop build's C library) and musl (Emscripten's, the browser build's)
# give different bits for the same float function: bench/libm_bits.c built both ways, its results
# compared. Prints one line per function. Needs gcc, emcc and node (scripts/web installs them).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
gcc -O2 -ffp-contract=off "$here/libm_bits.c" -o "$scratch/native" -lm
NODE_PATH=/usr/share/nodejs emcc -O2 -ffp-contract=off "$here/libm_bits.c" -o "$scratch/web.js" \
    -sENVIRONMENT=node -sNODERAWFS=1 2>/dev/null
"$scratch/native" "$scratch/native.bin"
node --no-experimental-fetch "$scratch/web.js" "$scratch/web.bin"
node -e '
const fs = require("fs");
const [a, b] = [fs.readFileSync(process.argv[1]), fs.readFileSync(process.argv[2])];
const names = ["sinf", "cosf", "atan2f", "asinf", "acosf", "expf", "powf"];
const differ = names.map(() => 0);
for (let i = 0; i < a.length; i += 4) if (a.readUInt32LE(i) !== b.readUInt32LE(i)) differ[(i / 4) % 7]++;
names.forEach((name, k) => console.log(`${name}: ${differ[k]} of ${a.length / 28} results differ`));
' "$scratch/native.bin" "$scratch/web.bin"
