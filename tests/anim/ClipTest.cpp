// Clips: sampling between keys, the three wrap modes, and the clip and controller files.

#include <gtest/gtest.h>

#include "platform/anim/Clip.h"
#include "tests/render/TempContent.h"

using namespace prowl;

namespace {

// Covers clips from the arithmetic of time up to the files they are read from. The first tests
// build tracks and clips in memory and check sampling and wrapping by number. The file tests write
// JSON into a temporary world and load it by id, which follows from the path below the kind's
// folder. The broken files form a table run by one parameterized test, where each row gives the
// text and the place and reason the error must name.
Clip ramp(WrapMode wrap) {
    Clip clip;
    clip.name = "ramp";
    clip.length = 2.0f;
    clip.wrap = wrap;
    clip.tracks.push_back(
        {"head", Track::Channel::Rotation, {{0.0f, Vec3(0.0f)}, {2.0f, Vec3(20.0f, 0.0f, -4.0f)}}});
    return clip;
}

TEST(Clip, ATrackIsLinearBetweenKeysAndHeldBeyondThem) {
    Track track{
        "tail", Track::Channel::Position, {{0.5f, Vec3(1.0f)}, {1.0f, Vec3(3.0f)}, {2.0f, Vec3(-1.0f)}}};
    struct Case {
        float time;
        float expected;
    };
    // 0.75 is halfway from 0.5 to 1, so 1 and 3 give 2; 1.5 is halfway from 1 to 2, so 3 and -1
    // give 1. Times before the first key or after the last take that key's value.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{0.5f, 1.0f}, Case{0.75f, 2.0f}, Case{1.5f, 1.0f},
                          Case{2.0f, -1.0f}, Case{9.0f, -1.0f}})
        EXPECT_FLOAT_EQ(track.sample(c.time).y, c.expected) << "at " << c.time;
}

TEST(Clip, WrapModesMapElapsedTimeIntoTheClip) {
    struct Case {
        WrapMode wrap;
        float elapsed;
        float local;
        bool finished;
    };
    // The clip lasts 2 s. Loop takes the remainder, so 2.5 gives 0.5 and 4 gives 0, not 2. Clamp
    // and Once both hold at 2, but only Once reports itself finished, and does so from exactly 2 s
    // on.
    const Case cases[] = {
        {WrapMode::Loop, 0.5f, 0.5f, false},   {WrapMode::Loop, 2.5f, 0.5f, false},
        {WrapMode::Loop, 4.0f, 0.0f, false},   {WrapMode::Clamp, 1.0f, 1.0f, false},
        {WrapMode::Clamp, 7.0f, 2.0f, false},  {WrapMode::Once, 1.0f, 1.0f, false},
        {WrapMode::Once, 1.99f, 1.99f, false}, {WrapMode::Once, 2.0f, 2.0f, true},
        {WrapMode::Once, 5.0f, 2.0f, true},
    };
    for (const Case& c : cases) {
        const Clip clip = ramp(c.wrap);
        EXPECT_NEAR(clip.localTime(c.elapsed), c.local, 1e-5f)
            << static_cast<int>(c.wrap) << " at " << c.elapsed;
        EXPECT_EQ(clip.finished(c.elapsed), c.finished) << static_cast<int>(c.wrap) << " at " << c.elapsed;
    }
}

TEST(ClipFile, GivesNameLengthWrapAndTracks) {
    test::TempWorld t;
    // The last key sits on the clip's end: 0.9 is no number a float holds exactly.
    t.files.write("clips/lion/bite.json",
                  R"({"name": "bite", "length": 0.9, "wrap": "clamp", "note": "head down", "tracks": [
        {"joint": "jaw", "channel": "rotation", "keys": [[0, [0, 0, 0]], [0.3, [25, 0, 0]], [0.9, [0, 0, 0]]]},
        {"joint": "head", "channel": "position", "keys": [[0.1, [0, -0.1, 0.05]]]}]})");
    // The "note" beside the clip's own keys does no harm, whereas an unknown key inside a track is
    // an error, as track_unknown_key below shows.
    auto clip = t.world.content().asset<Clip>("lion/bite");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "bite");
    EXPECT_FLOAT_EQ(clip->length, 0.9f);
    EXPECT_EQ(clip->wrap, WrapMode::Clamp);
    ASSERT_EQ(clip->tracks.size(), 2u);
    EXPECT_EQ(clip->tracks[0].joint, "jaw");
    EXPECT_EQ(clip->tracks[0].channel, Track::Channel::Rotation);
    // 0.15 is halfway to the key at 0.3, hence half of 25.
    EXPECT_FLOAT_EQ(clip->tracks[0].sample(0.15f).x, 12.5f);
    EXPECT_EQ(clip->tracks[1].channel, Track::Channel::Position);
    // The track has a single key at 0.1, and its value holds at any time.
    EXPECT_FLOAT_EQ(clip->tracks[1].sample(0.5f).z, 0.05f);
}

TEST(ClipFile, AControllerWrapsItsClip) {
    test::TempWorld t;
    t.files.write("clips/goat/walk.json", R"({"name": "walk", "length": 1, "tracks": []})");
    t.files.write("controllers/goat_walk.json", R"({"name": "walk", "clip": "clip:goat/walk"})");
    auto controller = t.world.content().asset<AnimatorController>("goat_walk");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->name, "walk");
    // The same object, not an equal one: the controller's reference and a direct request share one
    // loaded clip.
    EXPECT_EQ(controller->clip.get(), t.world.content().asset<Clip>("goat/walk").get());
    EXPECT_EQ(controller->clip->wrap, WrapMode::Loop) << "a clip loops unless it says otherwise";
}

// One bad file and the error it must cause. The file has to be named c.json in the folder of its
// kind, because the test asks for the id "c"; where is the path inside the JSON.
struct BrokenFile {
    const char* name;
    const char* kind;
    const char* file;
    std::string text;
    const char* where;
    const char* message;
};

// GoogleTest finds this by argument lookup and shows the name with a failing case. The cases
// themselves are only numbered.
void PrintTo(const BrokenFile& b, std::ostream* out) {
    *out << b.name;
}

// The length is fixed at 1, so key times must lie from 0 to 1 unless that limit is what the row
// tests.
std::string clipWith(const std::string& tracks) {
    return R"({"name": "c", "length": 1, "tracks": )" + tracks + "}";
}
// Puts the keys into the first and only track, so expected paths begin with tracks[0].keys.
std::string rotationKeys(const std::string& keys) {
    return clipWith(R"([{"joint": "head", "channel": "rotation", "keys": )" + keys + "}]");
}

// Keep a new row valid but for the one fault it is about, or the loader may report another first.
// For controller_clip_missing the place is in the controller, though the file that cannot be
// opened is the clip's.
const BrokenFile kBrokenFiles[] = {
    {"no_name", "clip", "clips/c.json", R"({"length": 1, "tracks": []})", "name", "is missing"},
    {"empty_name", "clip", "clips/c.json", R"({"name": "", "length": 1, "tracks": []})", "name",
     "expected a name"},
    {"zero_length", "clip", "clips/c.json", R"({"name": "c", "length": 0, "tracks": []})", "length",
     "from 0.01 to 600"},
    {"unknown_wrap", "clip", "clips/c.json",
     R"({"name": "c", "length": 1, "wrap": "pingpong", "tracks": []})", "wrap",
     "expected one of \"loop\", \"once\", \"clamp\""},
    {"no_tracks", "clip", "clips/c.json", R"({"name": "c", "length": 1})", "tracks", "is missing"},
    {"unknown_channel", "clip", "clips/c.json",
     clipWith(R"([{"joint": "head", "channel": "scale", "keys": [[0, [1, 1, 1]]]}])"), "tracks[0].channel",
     "expected one of \"position\", \"rotation\""},
    {"no_joint", "clip", "clips/c.json", clipWith(R"([{"channel": "rotation", "keys": [[0, [1, 1, 1]]]}])"),
     "tracks[0].joint", "is missing"},
    {"no_keys", "clip", "clips/c.json", rotationKeys("[]"), "tracks[0].keys", "at least 1"},
    {"key_shape", "clip", "clips/c.json", rotationKeys("[[0, [1, 1, 1], 2]]"), "tracks[0].keys[0]",
     "[seconds, [x, y, z]]"},
    {"key_value", "clip", "clips/c.json", rotationKeys("[[0, 10]]"), "tracks[0].keys[0][1]",
     "expected [x, y, z]"},
    {"key_past_end", "clip", "clips/c.json", rotationKeys("[[0, [0, 0, 0]], [1.5, [1, 0, 0]]]"),
     "tracks[0].keys[1][0]", "from 0 to 1"},
    {"keys_backwards", "clip", "clips/c.json", rotationKeys("[[0.5, [0, 0, 0]], [0.2, [1, 0, 0]]]"),
     "tracks[0].keys[1][0]", "rising time"},
    {"keys_same_time", "clip", "clips/c.json", rotationKeys("[[0.5, [0, 0, 0]], [0.5, [1, 0, 0]]]"),
     "tracks[0].keys[1][0]", "rising time"},
    {"track_twice", "clip", "clips/c.json",
     clipWith(R"([{"joint": "head", "channel": "rotation", "keys": [[0, [0, 0, 0]]]},
                  {"joint": "head", "channel": "rotation", "keys": [[0, [1, 0, 0]]]}])"),
     "tracks[1]", "already has a track of this channel"},
    {"track_unknown_key", "clip", "clips/c.json",
     clipWith(R"([{"joint": "head", "channel": "rotation", "keys": [[0, [0, 0, 0]]], "ease": 1}])"),
     "tracks[0].ease", "unknown key"},
    {"controller_no_clip", "controller", "controllers/c.json", R"({"name": "walk"})", "clip", "is missing"},
    {"controller_clip_missing", "controller", "controllers/c.json",
     R"({"name": "walk", "clip": "clip:nowhere"})", "clip", "cannot open the file"},
    {"controller_clip_kind", "controller", "controllers/c.json",
     R"({"name": "walk", "clip": "texture:skin"})", "clip", "expected \"clip:<id>\""},
};

class BrokenAnimAsset : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenAnimAsset, NamesTheFileAndThePathInIt) {
    const BrokenFile& b = GetParam();
    test::TempWorld t;
    t.files.write(b.file, b.text);
    const std::string message = t.errorOf(b.kind, "c");
    // rfind from position 0 can match only at the start, so this tests a prefix: file, path in it,
    // then a colon, as in "clips/c.json: tracks[0].keys[1][0]: " with the folder in front.
    EXPECT_EQ(message.rfind((t.files.root() / b.file).string() + ": " + b.where + ": ", 0), 0u) << message;
    // The reason may stand anywhere in the message, so wording around it is free to change.
    EXPECT_NE(message.find(b.message), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenAnimAsset, ::testing::ValuesIn(kBrokenFiles));

}  // namespace
