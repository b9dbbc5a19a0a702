#pragma once
// A list of the ships in a match, shared by value: copying it copies a
// pointer, and every ship reads the one list the match director made rather
// than a copy of its own (copies made a match's memory grow with the square
// of its ships). Whoever changes a list that others share changes a copy of
// its own first, so the others never see the change: it behaves exactly as
// a plain vector copied at each assignment would.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/scene_object.h"

namespace game {

class ShipList {
public:
    using Ships = std::vector<platform::ObjectRef>;

    ShipList() = default;

    std::size_t size() const { return ships_ ? ships_->size() : 0; }
    bool empty() const { return size() == 0; }
    const platform::ObjectRef& operator[](std::size_t i) const { return (*ships_)[i]; }
    Ships::const_iterator begin() const { return ships().begin(); }
    Ships::const_iterator end() const { return ships().end(); }
    const Ships& ships() const {
        static const Ships kNone;
        return ships_ ? *ships_ : kNone;
    }

    // The list to change, no longer shared with anyone.
    Ships& edit() {
        if (!ships_) ships_ = std::make_shared<Ships>();
        else if (ships_.use_count() > 1) ships_ = std::make_shared<Ships>(*ships_);
        return *ships_;
    }
    void clear() { ships_.reset(); }
    template <class... Args>
    void emplace_back(Args&&... args) {
        edit().emplace_back(std::forward<Args>(args)...);
    }

    // The same list, or one with the same ships in the same order.
    bool operator==(const ShipList& other) const { return ships_ == other.ships_ || ships() == other.ships(); }

private:
    std::shared_ptr<Ships> ships_;  // null while empty
};

}  // namespace game
