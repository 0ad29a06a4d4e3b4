#pragma once
// The transcendental functions of the simulation, the same to the bit in every build. glibc (the
// desktop) and musl (Emscripten's C library, the browser) implement sinf, atan2f, expf... each in
// its own way, and their results differ in the last bit for some arguments, which a replay
// played in the other build would turn into a different game. These are computed in double
// precision from additions, multiplications, divisions and square roots alone, which IEEE 754
// rounds the same everywhere (with contraction into fused multiply-adds switched off, as the
// build does), then rounded once to float: within an ulp of the exact value, and identical in
// every build. Drawing and sound use the C library's own; anything that moves the game uses these.

namespace prowl::portable {

// Radians in, as std::sin and std::cos; arguments up to about 1e6 in magnitude keep full accuracy.
float sin(float radians);
float cos(float radians);
// Both at once, with the bits of sin and cos: one reduction of the argument for the two.
void sincos(float radians, float& sine, float& cosine);
// The angle of (x, y) in radians, -pi..pi, with std::atan2's signs and special cases.
float atan2(float y, float x);
// Radians, -pi/2..pi/2 and 0..pi; NaN outside -1..1.
float asin(float x);
float acos(float x);
// e to the power x.
float exp(float x);
// The length of (x, y), without overflow or underflow on the way.
float hypot(float x, float y);
// The remainder of x / y with x's sign, std::fmod's exact result: a remainder needs no rounding,
// so every library gives the same bits, but the library's call walks the quotient bit by bit.
// This takes the quotient in one division where it is below 2^24 (a clip's time over its length,
// an angle over a turn) and leaves the rest to the library.
float fmod(float x, float y);

}  // namespace prowl::portable
