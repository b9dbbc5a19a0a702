// Any profile, as lines "key=integer" or "key:text", read the way the game
// reads it: every checked value lands in its range, gold and counters move
// without overflowing, a stored nickname cleans to a stable name.
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/store/memory_store.h"
#include "profile/gold.h"
#include "profile/nickname_codes.h"
#include "profile/nickname_text.h"
#include "profile/profile_keys.h"
#include "profile/profile_values.h"
#include "profile/start_counts.h"

namespace {

// Fills the store line by line. With no newline left, find gives npos and the min turns it into
// the text's length, so the last line is still read and the loop ends.
void load(platform::MemoryStore& store, std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // The first separator decides the kind and later ones belong to the value: "a:b=c" stores
        // the text "b=c" under "a". Lines with neither, empty ones included, are skipped.
        const std::size_t cut = line.find_first_of("=:");
        if (cut == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, cut), value = line.substr(cut + 1);
        if (line[cut] == ':') {
            store.setText(key, value);
            continue;
        }
        // Stays 0 when from_chars finds no number or one too big for long long. "12x" gives 12,
        // and 99999999999 parses but is then clamped to INT_MAX.
        long long v = 0;
        std::from_chars(value.data(), value.data() + value.size(), v);
        store.setInt(key, static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)));
    }
}

bool within(int v, game::ValueRange r) { return v >= r.low && v <= r.high; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::MemoryStore store;
    load(store, std::string_view(reinterpret_cast<const char*>(data), size));

    const int hull = game::selectedHull(store), capitan = game::selectedCapitan(store);
    FUZZ_CHECK(hull >= 0 && hull < game::kHullCount && capitan >= 0 && capitan < game::kCapitanCount);
    // Runs one index past each end, so hull numbers that no ship has must also give a value inside
    // the range statRange reports for them.
    for (int h = -1; h <= game::kHullCount; ++h)
        for (game::ShipStat stat : game::kShipStats)
            FUZZ_CHECK(within(game::checkedShipStat(store, h, stat), game::statRange(h, stat)));
    FUZZ_CHECK(within(game::checkedGold(store), game::kGoldRange));
    FUZZ_CHECK(within(game::checkedLevelCount(store), game::kLevelCountRange));
    FUZZ_CHECK(within(game::countArenaMatch(store), game::kLevelCountRange));

    const game::StartCountsStep step = game::advanceStartCounts(store);
    FUZZ_CHECK(step.named >= 0 && step.named <= 3);
    FUZZ_CHECK(step.next >= 1 && step.next <= 3);
    FUZZ_CHECK(game::matchSceneOf(store.getInt(game::keys::StartCounts)) >= 0);

    // Gold moved by whatever amount the profile names, both ways.
    const int amount = store.getInt("fuzzAmount");
    FUZZ_CHECK(within(game::addGold(store, amount), game::kGoldRange));
    // Read after addGold, so that the spend below is measured against the balance it really starts
    // from.
    const int before = game::checkedGold(store);
    const bool spent = game::spendGold(store, amount);
    FUZZ_CHECK(within(game::checkedGold(store), game::kGoldRange));
    // A spend that succeeds must take exactly the amount, as 100 less 30 leaves 70, and a negative
    // amount must never succeed. After a refusal only the range is checked.
    if (spent) FUZZ_CHECK(amount >= 0 && game::checkedGold(store) == before - amount);

    const std::string stored = store.getText(game::keys::Nickname);
    if (const auto name = game::cleanNickname(stored)) {
        FUZZ_CHECK(game::cleanNickname(*name) == name);
        // The code gets the cleaned name, not the stored text, and gold must be in range whatever
        // it did to the store.
        game::applyNicknameCode(store, *name);
        FUZZ_CHECK(within(game::checkedGold(store), game::kGoldRange));
    }
    return 0;
}
