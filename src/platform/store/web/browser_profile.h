#pragma once
// The player's profile in the browser build: kept in the page's local
// storage under "<app>.profile" (see SealedTextStore), a damaged one set
// aside there and the player told as on a desktop. The web build's entry
// uses this where a desktop opens its profile file.
#include <string_view>

#include "platform/store/sealed_text_store.h"

namespace platform {

// The app's own name keeps its keys apart from anything else the site keeps.
std::string browserProfileName(std::string_view app);

// As openOrRecoverStoredProfile on the page's local storage. With a null
// store (storage switched off, or damage that cannot be set aside) the game
// plays on a profile in memory and says nothing is saved, as on a desktop.
StoredProfile openBrowserProfile(std::string_view app);

}  // namespace platform
