#pragma once
// The browser's local storage (window.localStorage) as a NamedTextStorage.
// Every write is one setItem, which the browser applies whole; a full
// storage (QuotaExceededError) or one the browser will not open (a private
// window, site data blocked: SecurityError) is reported, never thrown. A
// stored text is measured before it is fetched, so a huge one never crosses
// into the program's memory, and copies are made inside the browser, so a
// text set aside keeps every code unit, even ones no UTF-8 can carry.
#include "platform/store/named_text_storage.h"

namespace platform {

class BrowserLocalStorage final : public NamedTextStorage {
public:
    StoredText read(std::string_view name, std::size_t maxBytes) const override;
    bool write(std::string_view name, std::string_view text, std::string& problem) override;
    bool copy(std::string_view from, std::string_view to, std::string& problem) override;
    void remove(std::string_view name) override;
    bool taken(std::string_view name) const override;
    std::string place(std::string_view name) const override;
};

// The page's one local storage, for everything the program keeps there.
BrowserLocalStorage& browserLocalStorage();

}  // namespace platform
