/* The C library's float functions over a million arguments of the sizes the game uses (angles
 * of -100 to 100 radians, ratios of -1 to 1), their results written to the file named by the
 * first argument as raw floats: bench/libm_bits.sh builds this with gcc (glibc) and with
 * Emscripten (musl) and counts the results whose bits differ. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    FILE* out = fopen(argv[1], "wb");
    if (!out) return 1;
    uint32_t x = 0x12345678u;
    for (int i = 0; i < 1000000; i++) {
        x = x * 1664525u + 1013904223u;
        const float angle = (float)(x >> 8) / 16777216.0f * 200.0f - 100.0f;
        x = x * 1664525u + 1013904223u;
        const float ratio = (float)(x >> 8) / 16777216.0f * 2.0f - 1.0f;
        const float r[7] = {sinf(angle), cosf(angle), atan2f(ratio, angle), asinf(ratio), acosf(ratio),
                            expf(angle * 0.5f), powf(fabsf(ratio), angle * 0.1f)};
        fwrite(r, sizeof r[0], 7, out);
    }
    return fclose(out) == 0 ? 0 : 1;
}
