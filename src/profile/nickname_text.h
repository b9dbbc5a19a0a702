#pragma once
// Cleaning a nickname the player typed (or that a hand-edited profile holds)
// before it is stored, shown or compared: ships are told apart by name, so
// a name must be visible, short and plain text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/key_value_store.h"

namespace game {

// A name longer than this many code points is cut, at the end of a whole
// character: it still fits the hangar's field and a ship's name plate.
inline constexpr std::size_t kNicknameMaxCodePoints = 16;
// Combining marks kept on one character. Two or three cover the accents of
// every living script (Vietnamese stacks two, Thai a vowel and a tone);
// more only stack into a smear.
inline constexpr std::size_t kNicknameMaxMarksPerCharacter = 4;

// The name as it will be stored, or nullopt when nothing visible is left
// (empty, only spaces of any kind, only invisible characters). Broken UTF-8
// becomes U+FFFD; controls, direction overrides, embeddings, isolates and
// marks, zero-width and other invisible characters are dropped, as are
// marks with no letter before them. Cleaning a cleaned name changes
// nothing, so the hidden codes and every plain name pass through as typed.
std::optional<std::string> cleanNickname(std::string_view raw);

// The stored "Nickname" as the game shows and compares it: cleaned, since a
// profile edited by hand may hold anything; a stored name with nothing
// visible reads as kUnnamedNickname. Every reader of the name goes through
// this, so a ship's name and the name on its shells always agree.
inline constexpr std::string_view kUnnamedNickname = "Player";
std::string nicknameAsShown(const platform::KeyValueStore& store);

}  // namespace game
