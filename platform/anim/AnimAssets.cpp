/*
 * Turns the JSON of clips and controllers into assets, checking values as they are read so that a
 * fault is reported where it stands. A clip's length is read before its tracks and sounds, because
 * key and cue times are checked against it. A controller takes its clip from the same content.
 */
#include "platform/anim/AnimAssets.h"

#include "platform/anim/Clip.h"
#include "platform/content/AssetFile.h"

namespace prowl {
namespace {

constexpr float kMinClipSeconds = 0.01f;
constexpr float kMaxClipSeconds = 600.0f;
// Two channels for each joint a model may have: each track is checked against those before it, so
// a file of a hundred thousand would take minutes.
constexpr std::size_t kMaxTracks = 512;

std::vector<Keyframe> readKeys(const AssetValue& keys, float length) {
    std::vector<Keyframe> out;
    for (std::size_t i = 0, n = keys.size(1); i < n; ++i) {
        const AssetValue key = keys[i];
        if (key.size() != 2) key.fail("expected a key [seconds, [x, y, z]]");
        const AssetValue time = key[0];
        Keyframe frame{time.number(0.0f, length), key[1].vec3()};
        // Equal times fail as well: keys at 0, 0.5 and 0.5 stop at the third. Two neighbouring
        // keys therefore always have some time between them.
        if (!out.empty() && frame.time <= out.back().time) time.fail("keys must come in rising time");
        out.push_back(frame);
    }
    return out;
}

Track readTrack(const AssetValue& t, float length) {
    t.expectKeys({"joint", "channel", "keys", "note"});
    Track track;
    track.joint = t["joint"].name();
    // The choice comes back as the word's place in the list, so 0 is "position".
    track.channel = t["channel"].choice({"position", "rotation"}) == 0 ? Track::Channel::Position
                                                                       : Track::Channel::Rotation;
    track.keys = readKeys(t["keys"], length);
    return track;
}

// {"sound": "lion/step", "at": 0.25, "volume": 0.3} or {"sound": "prey/bleat", "start": true}.
SoundCue readSoundCue(const AssetValue& c, float length) {
    c.expectKeys({"sound", "at", "start", "volume", "note"});
    SoundCue cue;
    cue.sound = c["sound"].name();
    // The two answers are equal when both fields are given or neither is, and either case is
    // refused.
    if (c.has("start") == c.has("at"))
        c.fail("a sound plays either \"at\" a time of the clip or at its \"start\"");
    if (c.has("at"))
        cue.at = c["at"].number(0.0f, length);
    else
        cue.atStart = c["start"].flag();
    if (c.has("volume")) cue.volume = c["volume"].number(0.0f, 1.0f);
    return cue;
}

// The id is a path below clips/: "prey/sheep/walk" opens clips/prey/sheep/walk.json. The name
// inside the file is separate, and is what Animation::play looks for.
std::shared_ptr<Asset> loadClip(Content& content, const std::string& id) {
    const AssetValue file = AssetValue::open(content, "clips/" + id + ".json");
    file.expectKeys({"name", "length", "wrap", "tracks", "sounds", "note"});
    auto clip = std::make_shared<Clip>();
    clip->name = file["name"].name();
    clip->length = file["length"].number(kMinClipSeconds, kMaxClipSeconds);
    // The word's place in the list is cast straight to WrapMode, so this order must match the
    // enum's.
    if (file.has("wrap")) clip->wrap = static_cast<WrapMode>(file["wrap"].choice({"loop", "once", "clamp"}));
    const AssetValue tracks = file["tracks"];
    for (std::size_t i = 0, n = tracks.size(0, kMaxTracks); i < n; ++i) {
        Track track = readTrack(tracks[i], clip->length);
        // A joint may have one position and one rotation track, so both fields must match to
        // clash. At 512 tracks this makes at most 130,816 comparisons.
        for (const Track& earlier : clip->tracks)
            if (earlier.joint == track.joint && earlier.channel == track.channel)
                tracks[i].fail("the joint \"" + track.joint + "\" already has a track of this channel");
        clip->tracks.push_back(std::move(track));
    }
    if (file.has("sounds")) {
        const AssetValue sounds = file["sounds"];
        for (std::size_t i = 0, n = sounds.size(); i < n; ++i)
            clip->sounds.push_back(readSoundCue(sounds[i], clip->length));
    }
    return clip;
}

std::shared_ptr<Asset> loadController(Content& content, const std::string& id) {
    const AssetValue file = AssetValue::open(content, "controllers/" + id + ".json");
    file.expectKeys({"name", "clip", "note"});
    auto controller = std::make_shared<AnimatorController>();
    controller->name = file["name"].name();
    controller->clip = AssetRef<Clip>(file["clip"].asset<Clip>(content));
    return controller;
}

}  // namespace

void registerAnimAssets(Content& content) {
    content.addAssetKind(std::string(Clip::kAssetKind), loadClip);
    content.addAssetKind(std::string(AnimatorController::kAssetKind), loadController);
}

}  // namespace prowl
