#pragma once
// Names for parameterised cases, made from each case's own description, so a
// failing case says what it is and keeps its name from build to build.
//
//   INSTANTIATE_TEST_SUITE_P(Kinds, BarrelTest, ::testing::Values(...), test_names::byDescription);
//
// takes the case's `name`, `description`, `what` or `how` member, or the value
// itself when it is a text, a number, a bool, or a pair or tuple of those. A
// case with no words of its own is named by its values in a lambda:
//
//   [](const auto& info) { return test_names::words("distance", info.param.distance); } GoogleTest
// accepts only letters, digits and underscores in a name: every run of other
// characters becomes one underscore ("twice 0.2 s apart" -> "twice_0_2_s_apart").
#include <gtest/gtest.h>

#include <charconv>
#include <concepts>
#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace test_names {

inline std::string identifier(std::string_view description) {
    std::string out;
    bool gap = false;
    for (const char c : description) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain) {
            gap = true;
            continue;
        }
        if (gap && !out.empty()) out += '_';
        gap = false;
        out += c;
    }
    return out.empty() ? "unnamed" : out;
}

// A number as a name: "-4.51" -> "minus4_51" (the sign would be lost as a gap).
template <class T>
std::string numberText(T value) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, ec == std::errc() ? end : buf);
    if (!text.empty() && text[0] == '-') text.replace(0, 1, "minus");
    return text;
}

template <class T>
concept HasName = requires(const T& t) {
    std::string_view(t.name);
};
template <class T>
concept HasDescription = requires(const T& t) {
    std::string_view(t.description);
};
template <class T>
concept HasWhat = requires(const T& t) {
    std::string_view(t.what);
};
template <class T>
concept HasHow = requires(const T& t) {
    std::string_view(t.how);
};
template <class T>
concept TextLike = std::convertible_to<const T&, std::string_view>;
template <class T>
concept TupleLike = requires {
    std::tuple_size<T>::value;
};

template <class T>
std::string describe(const T& value) {
    if constexpr (HasName<T>) {
        return std::string(std::string_view(value.name));
    } else if constexpr (HasDescription<T>) {
        return std::string(std::string_view(value.description));
    } else if constexpr (HasWhat<T>) {
        return std::string(std::string_view(value.what));
    } else if constexpr (HasHow<T>) {
        return std::string(std::string_view(value.how));
    } else if constexpr (TextLike<T>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<T>) {
        return numberText(value);
    } else if constexpr (TupleLike<T>) {
        return std::apply(
            [](const auto&... part) {
                std::string joined;
                ((joined += (joined.empty() ? "" : "_") + describe(part)), ...);
                return joined;
            },
            value);
    } else {
        static_assert(sizeof(T) == 0, "give the case a `name` or `description` member");
        return {};
    }
}

// Parts (texts and numbers) joined into one name: words("yaw", -90) -> "yaw_minus90".
template <class... Parts>
std::string words(const Parts&... parts) {
    std::string joined;
    ((joined += (joined.empty() ? "" : " ") + describe(parts)), ...);
    return identifier(joined);
}

// The name generator.
inline constexpr auto byDescription = [](const auto& info) { return identifier(describe(info.param)); };

}  // namespace test_names
