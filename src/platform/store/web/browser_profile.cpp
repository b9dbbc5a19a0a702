/*
 * Joins the page's local storage and a key built from the app's name, leaving recovery to
 * openOrRecoverStoredProfile.
 */
#include "platform/store/web/browser_profile.h"

#include "platform/store/web/local_storage.h"

namespace platform {

std::string browserProfileName(std::string_view app) { return std::string(app) + ".profile"; }

StoredProfile openBrowserProfile(std::string_view app) {
    return openOrRecoverStoredProfile(browserLocalStorage(), browserProfileName(app));
}

}  // namespace platform
