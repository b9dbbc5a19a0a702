/*
 * Recognises a nickname entry as a code and writes its effect to the store. match() compares the
 * entry with the configured word and the kCodes table without touching the store;
 * applyNicknameCode() then makes at most one change and reports which code it was.
 */
#include "profile/nickname_codes.h"

#include <array>

#include "profile/gold.h"
#include "profile/profile_keys.h"

namespace game {
namespace {

struct Code {
    std::string_view suffix;
    NicknameCodeEffect effect;
};

constexpr std::array<Code, 5> kCodes = {{
    {"", NicknameCodeEffect::GoldAdded},
    {"clear", NicknameCodeEffect::GoldReset},
    {"lvl", NicknameCodeEffect::Exp},
    {"attack", NicknameCodeEffect::BigDamage},
    {"hulls", NicknameCodeEffect::BigShips},
}};

constexpr int kCodeGold = 999999;
constexpr int kClearedGold = 500;

NicknameCodeEffect match(std::string_view entered, std::string_view word) {
    // An entry shorter than the word cannot equal it and leaves here, so the substr() below never
    // starts past the end.
    if (word.empty() || entered.substr(0, word.size()) != word) return NicknameCodeEffect::None;
    const std::string_view suffix = entered.substr(word.size());
    for (const Code& code : kCodes) {
        // The whole remainder must match, case included: if the word were "ship", "shiplvl" would
        // give Exp and "shiplvl2" None.
        if (code.suffix == suffix) return code.effect;
    }
    return NicknameCodeEffect::None;
}

}  // namespace

NicknameCodeEffect applyNicknameCode(platform::KeyValueStore& store, std::string_view entered,
                                     const NicknameCodeSettings& settings) {
    const NicknameCodeEffect effect = match(entered, settings.word);
    switch (effect) {
        case NicknameCodeEffect::None:
            break;
        case NicknameCodeEffect::GoldAdded:
            // Goes through addGold() so that the sum stops at the limit; the reset below writes a
            // fixed balance whatever was held.
            addGold(store, kCodeGold);
            break;
        case NicknameCodeEffect::GoldReset:
            store.setInt(keys::Gold, kClearedGold);
            break;
        case NicknameCodeEffect::Exp:
            store.setInt(keys::Exp, 1);
            break;
        case NicknameCodeEffect::BigDamage:
            store.setInt(keys::BigDamage, 1);
            break;
        case NicknameCodeEffect::BigShips:
            store.setInt(keys::BigShips, 1);
            break;
    }
    return effect;
}

bool changesGold(NicknameCodeEffect effect) {
    return effect == NicknameCodeEffect::GoldAdded || effect == NicknameCodeEffect::GoldReset;
}

}  // namespace game
