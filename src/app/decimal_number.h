#pragma once
// Numbers typed by a person (an option, a page address) are read as written
// in decimal and nothing else: "0x10", "1e3", "+5", " 5" or "inf" are
// refused rather than read as something the person did not mean.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

template <class T>
bool parseDecimal(std::string_view text, T& out) {
    if (text.empty() || text.size() > 40) return false;
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<T>) {
        const bool digits =
            std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
        if (!digits || text.front() == '.' || text.back() == '.') return false;
        double v = 0;
#if defined(__cpp_lib_to_chars)
        const auto [stop, ec] = std::from_chars(text.data(), end, v, std::chars_format::fixed);
        if (ec != std::errc() || stop != end || !std::isfinite(v)) return false;
#else
        // The browser build's standard library reads no floating-point
        // numbers with from_chars; the text is plain digits and one point
        // by now, which strtod reads the same in the C locale it runs in.
        const std::string copy(text);
        char* stop = nullptr;
        v = std::strtod(copy.c_str(), &stop);
        if (stop != copy.c_str() + copy.size() || !std::isfinite(v)) return false;
#endif
        out = static_cast<T>(v);
        return true;
    } else {
        if (!std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; }))
            return false;
        const auto [stop, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && stop == end;
    }
}

}  // namespace game
