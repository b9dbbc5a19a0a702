#pragma once
// The device as the browser sees it: navigator.language (the first of
// navigator.languages when there is a list), navigator.onLine kept current
// by the window's "online" and "offline" events, and the connection type of
// navigator.connection where the browser has one. Cheap to ask every frame.
#include "platform/device/reported_device.h"

namespace platform {

class BrowserDevice final : public Device {
public:
    // Starts listening to the page's online and offline events.
    BrowserDevice();
    std::string systemLanguage() const override;
    Reachability reachability() const override;

private:
    mutable ReportedDevice reported_;
};

}  // namespace platform
