/*
 * Feeds engine-wide values, then the kept scene, then the active one into a running digest. Each
 * value is mixed into the result of those before it, so the order of the calls is part of the
 * digest: moving, adding or dropping one changes the outcome for the same state.
 */
#include "platform/core/state_digest.h"

#include <cstring>

#include "platform/core/engine.h"

namespace platform {

void StateDigest::add(std::string_view text) {
    // The length goes in first because the last word is padded with zeros: 10 characters give the
    // length, one full word and one holding 2 bytes.
    add(static_cast<std::uint64_t>(text.size()));
    for (std::size_t i = 0; i < text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, std::min<std::size_t>(8, text.size() - i));
        add(word);
    }
}

namespace {

void digestScene(StateDigest& d, const Scene& scene,
                 const std::function<void(StateDigest&, const SceneObject&)>& perObject) {
    d.add(scene.name());
    // Asking through objects() closes the holes, so no entry in the loop is null.
    const auto& objects = scene.objects();
    d.add(static_cast<std::uint64_t>(objects.size()));
    for (const auto& o : objects) {
        d.add(o->name());
        d.add(o->tag());
        d.add(o->layer());
        d.add(o->activeSelf());
        d.add(o->destroyQueued());
        d.add(o->localPosition());
        d.add(o->localRotation());
        d.add(o->localScale());
        d.add(static_cast<std::uint64_t>(o->children().size()));
        for (const auto& b : o->behaviours()) d.add(b->enabled());
        perObject(d, *o);
    }
}

}  // namespace

void digestEngine(StateDigest& d, Engine& engine,
                  const std::function<void(StateDigest&, const SceneObject&)>& perObject) {
    d.add(engine.preciseTime());
    d.add(static_cast<std::uint64_t>(engine.frameCount()));
    d.add(engine.random().stateWord(0));
    d.add(engine.random().stateWord(1));
    d.add(static_cast<std::uint64_t>(engine.sceneLoadCount()));
    d.add(engine.pendingSceneLoad());
    // Pending calls and routines count by number only, not by what they wait for.
    d.add(static_cast<std::uint64_t>(engine.scheduledCount()));
    d.add(static_cast<std::uint64_t>(engine.routineCount()));
    digestScene(d, engine.keptScene(), perObject);
    digestScene(d, engine.activeScene(), perObject);
}

std::string hexDigest(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Fills from the last digit backwards, so 0x1f ends in "1f" behind 14 zeros.
    for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kDigits[value & 15];
    return out;
}

}  // namespace platform
