#pragma once
// A plain strip across the top of the window for something the player must
// know for the rest of the session (that progress is not being saved). It
// sits above every other canvas, lets presses through to what lies under
// it, and survives scene loads. Showing another text replaces the first.
#include <string>

#include "platform/core/engine.h"

namespace platform {

inline constexpr char kNoticeBannerName[] = "NoticeBanner";

void showNoticeBanner(Engine& engine, const std::string& text);

// The text the banner shows, empty when there is none.
std::string noticeBannerText(const Engine& engine);

}  // namespace platform
