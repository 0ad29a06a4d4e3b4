// The program cache: its file format on its own, then with an off-screen context of the driver's:
// a second start links every program from its file, and a file that cannot serve (damaged, of
// other sources, refused by the driver, no regular file) is compiled past and written anew.

#include "platform/render/ProgramCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/render/GlRenderer.h"
#include "tests/gl/OffscreenGlTest.h"
#include "tests/support/TempFolder.h"

namespace prowl {
namespace {

using test::TempFolder;

// Each call builds a fresh value, so the test can compare a decoded binary with one that the
// encoder never touched. The twelve bytes are only payload for the file format and are never
// handed to a driver.
ProgramBinary sampleBinary() {
    return {.format = 0x8741, .bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
}

TEST(ProgramFile, ReadsBackWhatWasWrittenAndNothingElse) {
    const std::uint64_t key = 0x1234567890abcdefull;
    const std::string good = encodeProgramFile(key, sampleBinary());
    const std::optional<ProgramBinary> back = decodeProgramFile(good, key);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format, sampleBinary().format);
    EXPECT_EQ(back->bytes, sampleBinary().bytes);

    // Works on a copy, so `good` stays intact for the other cases. The exclusive or with one set
    // bit changes the byte whatever it held and leaves the file's length alone, so the refusal
    // can't come from a wrong size.
    auto flipped = [&](std::size_t at) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x40);
        return bad;
    };
    struct Case {
        const char* what;
        std::string file;
        std::uint64_t key;
    };
    // Each case spoils one thing, so a decoder that drops a single check fails under that case's
    // name. The offsets 0, 20 and 32 are tied to the layout of the header: if its fields move or
    // grow, these cases must move with them, or they would spoil something other than what they
    // say.
    const Case cases[] = {
        {"another key", good, key + 1},
        {"empty", "", key},
        {"the header only", good.substr(0, 32), key},
        {"cut in the header", good.substr(0, 20), key},
        {"cut in the binary", good.substr(0, good.size() - 1), key},
        {"a byte beyond the binary", good + "x", key},
        {"a byte of the binary flipped", flipped(good.size() - 3), key},
        {"the magic changed", flipped(0), key},
        {"the length changed", flipped(20), key},
        {"no binary at all", encodeProgramFile(key, {.format = 1, .bytes = {}}), key},
    };
    for (const Case& c : cases) EXPECT_FALSE(decodeProgramFile(c.file, c.key)) << c.what;
}

TEST(ProgramFile, TheFolderFollowsXdgCacheHomeElseHome) {
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied before the first setenv, which may invalidate what getenv returned.
    // After that the two pointers are only tested for null, which tells a variable that was unset
    // from one that was set but empty.
    const std::string cache = savedCache ? savedCache : "", home = savedHome ? savedHome : "";
    setenv("XDG_CACHE_HOME", "/xdg/cache", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(defaultProgramCacheFolder(), "/xdg/cache/prowl/programs");
    // A relative XDG_CACHE_HOME counts as unset, so the folder comes from HOME, not from wherever
    // the game was started.
    setenv("XDG_CACHE_HOME", "relative/cache", 1);
    EXPECT_EQ(defaultProgramCacheFolder(), "/home/player/.cache/prowl/programs");
    unsetenv("XDG_CACHE_HOME");
    unsetenv("HOME");
    EXPECT_EQ(defaultProgramCacheFolder(), "");
    // The environment belongs to the whole process, so later tests would see what is left here.
    // The checks above are EXPECT and not ASSERT, so that a failed one still reaches these two
    // lines.
    savedCache ? setenv("XDG_CACHE_HOME", cache.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

// The names of a linked program's uniforms, which a program linked from a binary must have too.
std::vector<std::string> uniformsOf(GLuint program) {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    std::vector<std::string> names;
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        // The names come in the driver's index order and are cut to fit the buffer, terminator
        // included. Size and type are asked for only because the call writes them.
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        names.emplace_back(name);
    }
    return names;
}

// Passes everything to a cache and remembers the last program it was handed or gave.
class Watched final : public ProgramStore {
  public:
    explicit Watched(ProgramCache& cache) : cache_(cache) {}
    GLuint restore(const shaders::Source& source) override { return last = cache_.restore(source); }
    void beforeLink(GLuint program) override { cache_.beforeLink(program); }
    void keep(const shaders::Source& source, GLuint program) override {
        // When the program had to be compiled, this replaces whatever `restore` left in `last`.
        last = program;
        cache_.keep(source, program);
    }
    GLuint last = 0;

  private:
    ProgramCache& cache_;
};

// GoogleTest builds a new fixture for each test, so each starts with a folder of its own and no
// program files from another test.
class ProgramCacheGl : public test::OffscreenGlTest {
  protected:
    TempFolder folder_;
};

TEST_F(ProgramCacheGl, AStartAfterTheFirstLinksEveryProgramFromItsFile) {
    std::vector<std::string> reports;
    auto report = [&](const std::string& line) { reports.push_back(line); };
    std::string error;
    ProgramCache first(folder_.path(), report);
    ASSERT_TRUE(GlRenderer::create(report, error, &first)) << error;
    EXPECT_EQ(first.restored(), 0);
    // The number of programs the renderer builds. Adding or removing one changes this count and
    // the one the second start must restore.
    EXPECT_EQ(first.written(), 5);

    ProgramCache second(folder_.path(), report);
    ASSERT_TRUE(GlRenderer::create(report, error, &second)) << error;
    EXPECT_EQ(second.restored(), 5);
    EXPECT_EQ(second.written(), 0);
    // The message is evaluated only when the check fails, so `front()` is never called on an empty
    // list.
    EXPECT_TRUE(reports.empty()) << reports.front();

    // The same program either way: its uniforms are all there.
    ProgramCache third(folder_.path(), report);
    Watched restored(third);
    const std::optional<GlProgram> fromFile = GlProgram::build(shaders::kUi, error, &restored);
    ASSERT_TRUE(fromFile);
    // A cache without a folder has no file to link from, so this build goes through the compiler
    // and `keep` hands over the program.
    ProgramCache none({}, report);
    Watched compiled(none);
    const std::optional<GlProgram> fromSource = GlProgram::build(shaders::kUi, error, &compiled);
    ASSERT_TRUE(fromSource);
    ASSERT_NE(restored.last, 0u);
    ASSERT_NE(compiled.last, 0u);
    EXPECT_EQ(uniformsOf(restored.last), uniformsOf(compiled.last));
    // Two empty lists would pass the comparison above, so one of them is checked to hold
    // something.
    EXPECT_FALSE(uniformsOf(restored.last).empty());
}

TEST_F(ProgramCacheGl, AFileThatCannotServeIsCompiledPastAndWrittenAnew) {
    std::string error;
    ProgramCache writer(folder_.path(), nullptr);
    ASSERT_TRUE(GlProgram::build(shaders::kSky, error, &writer)) << error;
    const std::filesystem::path file = writer.fileOf(shaders::kSky);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(good.empty());
    const ProgramBinary binary = *decodeProgramFile(good, writer.keyOf(shaders::kSky));

    ProgramBinary garbage = binary;
    // Modulo 256 this changes every byte, since b * 7 + 13 equals b only if 6 * b + 13 is a
    // multiple of 256, and that sum is odd. For example 1 becomes 20 and 255 becomes 6. Encoded
    // under the right key, the file itself is sound, so only the driver can turn it down.
    for (std::uint8_t& b : garbage.bytes) b = static_cast<std::uint8_t>(b * 7 + 13);
    const std::string cut = good.substr(0, good.size() / 2);
    const std::string ofOtherSources = encodeProgramFile(writer.keyOf(shaders::kUi), binary);
    const std::string refused = encodeProgramFile(writer.keyOf(shaders::kSky), garbage);
    ProgramBinary otherFormat = binary;
    otherFormat.format = 0x1234;
    const std::string unknownFormat = encodeProgramFile(writer.keyOf(shaders::kSky), otherFormat);
    struct Case {
        const char* what;
        const std::string* bytes;  // nullptr: a FIFO, which must not be waited on
    };
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here, so a cache that simply opened the path would hang the test.
    const Case cases[] = {{"cut in half", &cut},
                          {"of other sources", &ofOtherSources},
                          {"refused by the driver", &refused},
                          {"of a format the driver does not list", &unknownFormat},
                          {"a FIFO", nullptr}};
    for (const Case& c : cases) {
        // The round before left a good file here, which would make mkfifo fail because the path
        // exists.
        std::filesystem::remove(file);
        if (c.bytes)
            std::ofstream(file, std::ios::binary) << *c.bytes;
        else
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        ProgramCache cache(folder_.path(), nullptr);
        ASSERT_TRUE(GlProgram::build(shaders::kSky, error, &cache)) << c.what << ": " << error;
        EXPECT_EQ(cache.restored(), 0) << c.what;
        EXPECT_EQ(cache.written(), 1) << c.what;
        while (glGetError() != GL_NO_ERROR) ADD_FAILURE() << c.what << " raised a GL error";
        // A third cache, with its own counters, proves that the file just written can be linked
        // from, not merely that something was written.
        ProgramCache next(folder_.path(), nullptr);
        ASSERT_TRUE(GlProgram::build(shaders::kSky, error, &next)) << c.what;
        EXPECT_EQ(next.restored(), 1) << c.what << ": the file written anew serves the next start";
    }
}

TEST_F(ProgramCacheGl, AFolderThatCannotBeWrittenIsSaidOnceAndEveryProgramStillBuilds) {
    // A regular file in the middle of the path makes creating the folder fail for any user, where
    // missing permissions would not stop root.
    std::ofstream(folder_ / "taken") << "a file where the folder would be";
    std::vector<std::string> reports;
    ProgramCache cache(folder_ / "taken" / "programs",
                       [&](const std::string& line) { reports.push_back(line); });
    std::string error;
    // The renderer gets no report function, so `reports` holds the cache's lines alone.
    EXPECT_TRUE(GlRenderer::create(nullptr, error, &cache)) << error;
    EXPECT_EQ(cache.written(), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("cannot be written"), std::string::npos) << reports[0];
}

}  // namespace
}  // namespace prowl
