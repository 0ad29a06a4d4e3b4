/*
 * Boils the state of a world down to 64-bit hashes. stateHashParts feeds each group of values to a
 * fresh Fnv, so a difference in one group leaves the other parts' hashes as they were; stateHash
 * then hashes the parts' names and hashes in order. The order of the add calls is part of the
 * result, so reordering, adding or dropping one changes the hashes, and two builds can be compared
 * only when both make the same calls.
 */
#include "app/StateHash.h"

#include <cstring>
#include <string_view>

#include "game/levelplay/GamePlay.h"
#include "game/shared/ProcessValues.h"
#include "platform/anim/Animation.h"
#include "platform/engine/Decimal.h"
#include "platform/ui/Panel.h"

namespace prowl {
namespace {

// FNV-1a over the values' bytes; floats by their bit patterns, so -0 and 0 differ and nothing
// rounds two different states into one.
class Fnv {
  public:
    // Takes the lowest byte first by shifting, so the result does not depend on the machine's byte
    // order.
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) byte(static_cast<unsigned char>(v >> (8 * i)));
    }
    void add(bool v) { byte(v ? 1 : 0); }
    // Widened with its sign, so -1 goes in as eight bytes of 0xff, whatever the size of int.
    void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    void add(float v) { add(static_cast<std::uint64_t>(bits<std::uint32_t>(v))); }
    void add(double v) { add(bits<std::uint64_t>(v)); }
    // The length goes first so that neighbouring strings cannot run together: "ab", "c" and "a",
    // "bc" give different bytes. Wrap a char pointer in a string_view before adding it, since a
    // bare one would choose the bool overload.
    void add(std::string_view s) {
        add(static_cast<std::uint64_t>(s.size()));
        for (char c : s) byte(static_cast<unsigned char>(c));
    }
    void add(Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(Quat q) {
        add(q.w);
        add(q.x);
        add(q.y);
        add(q.z);
    }
    std::uint64_t value() const { return hash_; }

  private:
    // The bit pattern of a float (memcpy: the browser build's C++ library has no std::bit_cast).
    template <class Bits, class Real>
    static Bits bits(Real v) {
        static_assert(sizeof(Bits) == sizeof(Real));
        Bits b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    }
    // The xor comes before the multiplication, as FNV-1a demands; the product wraps at 64 bits.
    void byte(unsigned char b) { hash_ = (hash_ ^ b) * 0x100000001b3ull; }
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The fields of the components whose state is not in the transforms.
void addComponentState(Fnv& h, const Component& c) {
    h.add(c.className());
    h.add(c.enabled());
    // Other component classes add their class name and switch alone. State of theirs that should
    // count in the hash needs a branch here.
    if (const auto* a = dynamic_cast<const Animation*>(&c)) {
        h.add(a->currentName());
        h.add(a->elapsed());
    } else if (const auto* p = dynamic_cast<const Panel*>(&c)) {
        h.add(p->alpha);
    } else if (const auto* g = dynamic_cast<const game::GamePlay*>(&c)) {
        h.add(g->TotalEnmyes);
        h.add(g->LevelComplete);
        h.add(g->LevelFailed);
    }
}

void addObject(Fnv& h, const SceneObject& o) {
    h.add(o.name());
    h.add(o.tag());
    h.add(o.activeSelf());
    h.add(o.destroying());
    // Local values, so moving a parent changes the parent's part and not its children's.
    h.add(o.localPosition());
    h.add(o.localRotation());
    h.add(o.localScale());
    h.add(static_cast<std::uint64_t>(o.components().size()));
    for (const auto& c : o.components()) addComponentState(h, *c);
}

}  // namespace

std::vector<HashPart> stateHashParts(World& world) {
    std::vector<HashPart> parts;
    auto part = [&parts](std::string name, auto&& add) {
        Fnv h;
        add(h);
        parts.push_back({std::move(name), h.value()});
    };
    Engine& engine = world.engine();
    part("clock", [&](Fnv& h) {
        const Clock& clock = engine.clock();
        h.add(clock.frame);
        h.add(clock.gameTime);
        h.add(clock.timeScale);
    });
    part("random", [&](Fnv& h) {
        for (std::uint64_t word : engine.random().state()) h.add(word);
    });
    const Scene& scene = engine.scene();
    part("scene", [&](Fnv& h) {
        h.add(scene.buildIndex());
        h.add(std::string_view(scene.name()));
        h.add(static_cast<std::uint64_t>(scene.objects().size()));
    });
    std::size_t index = 0;
    // The index tells objects of the same name apart. When an object goes, those after it move up
    // by one, so "object 4 Sheep" becomes "object 3 Sheep" and the later parts' names change too.
    for (const auto& o : scene.objects())
        part("object " + std::to_string(index++) + " " + o->name(), [&](Fnv& h) { addObject(h, *o); });
    part("timers", [&](Fnv& h) {
        scene.eachTimer([&](std::string_view name, double due) {
            h.add(name);
            h.add(due);
        });
    });
    part("process", [&](Fnv& h) {
        h.add(game::shared::selectLiontexture);
        h.add(game::shared::palyerhealth);
        h.add(game::shared::CaughtEnemy);
    });
    // Entries are hashed in the order entries() gives them, so that order counts as well as the
    // values.
    part("store", [&](Fnv& h) {
        for (const auto& [key, value] : world.store().entries()) {
            h.add(std::string_view(key));
            h.add(value);
        }
    });
    return parts;
}

// Builds all the parts anew on each call, so the cost grows with the number of objects and
// components in the scene.
std::uint64_t stateHash(World& world) {
    Fnv h;
    for (const HashPart& p : stateHashParts(world)) {
        h.add(std::string_view(p.name));
        h.add(p.hash);
    }
    return h.value();
}

std::string hashText(std::uint64_t hash) {
    // 64 bits at four bits a digit make 16 digits.
    return hexDigits(hash, 16);
}

}  // namespace prowl
