#pragma once
// A storage of named texts for tests, standing in for a browser's local
// storage: it can be made full, made to fail from some write on, or made
// unreadable, and its texts can be damaged by hand.
#include <climits>
#include <cstddef>
#include <map>
#include <string>

#include "platform/store/named_text_storage.h"

namespace testing_files {

class FakeTextStorage final : public platform::NamedTextStorage {
public:
    std::map<std::string, std::string, std::less<>> kept;
    // Bytes of names and texts together it holds at most, as a browser's quota.
    std::size_t quota = SIZE_MAX;
    // Writes (and copies) that land before every later one fails; -1 never fails.
    int writesLeft = -1;
    bool readsFail = false;
    int writesLanded = 0;
    mutable int reads = 0;

    platform::StoredText read(std::string_view name, std::size_t maxBytes) const override {
        ++reads;
        if (readsFail) return {platform::StoredText::State::Failed, {}, 0, "the storage is switched off (simulated)"};
        const auto it = kept.find(name);
        if (it == kept.end()) return {};
        if (it->second.size() > maxBytes) return {platform::StoredText::State::TooLarge, {}, it->second.size(), {}};
        return {platform::StoredText::State::Found, it->second, it->second.size(), {}};
    }
    bool write(std::string_view name, std::string_view text, std::string& problem) override {
        if (!admit(name, text.size(), problem)) return false;
        kept.insert_or_assign(std::string(name), std::string(text));
        return true;
    }
    bool copy(std::string_view from, std::string_view to, std::string& problem) override {
        const auto it = kept.find(from);
        if (it == kept.end()) {
            problem = "there is nothing to copy";
            return false;
        }
        const std::string text = it->second;
        return write(to, text, problem);
    }
    void remove(std::string_view name) override {
        if (const auto it = kept.find(name); it != kept.end()) kept.erase(it);
    }
    bool taken(std::string_view name) const override { return kept.find(name) != kept.end(); }
    std::string place(std::string_view name) const override {
        return "in the test storage under \"" + std::string(name) + "\"";
    }

private:
    bool admit(std::string_view name, std::size_t size, std::string& problem) {
        if (writesLeft == 0) {
            problem = "the write failed (simulated)";
            return false;
        }
        std::size_t used = name.size() + size;
        for (const auto& [other, text] : kept)
            if (other != name) used += other.size() + text.size();
        if (used > quota) {
            problem = "the storage is full (simulated quota)";
            return false;
        }
        if (writesLeft > 0) --writesLeft;
        ++writesLanded;
        return true;
    }
};

}  // namespace testing_files
