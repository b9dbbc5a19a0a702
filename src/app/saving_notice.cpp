/*
 * Reports a store that stops saving on the error stream and, when there is a window, in its log
 * and a banner.
 */
#include "app/saving_notice.h"

#include "platform/ui/notice_banner.h"

namespace game {

std::string notSavingText(const std::string& problem) { return "Progress is not being saved: " + problem + "."; }

void tellWhenSavingStops(platform::KeyValueStore& store, std::ostream& err, platform::Engine* window) {
    // The callback keeps referring to `err` and the window, so both must outlive its use.
    store.onStoppedSaving([&err, window](const std::string& problem) {
        const std::string text = notSavingText(problem);
        err << "broadside: " << text << '\n';
        if (window) {
            window->log().debug(text);
            platform::showNoticeBanner(*window, kNotSavingBanner);
        }
    });
}

}  // namespace game
