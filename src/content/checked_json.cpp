#include "content/checked_json.h"

#include <vector>

#include "platform/text/printable_text.h"

namespace game {
namespace {

using Json = nlohmann::json;

// nlohmann's messages start with an error code in brackets; readers only
// need the part after it.
std::string plainParseError(const std::string& what) {
    const auto close = what.find("] ");
    return close == std::string::npos ? what : what.substr(close + 2);
}

// Builds the document from the parser's events, knowing at each moment the
// path of the value being read.
class CheckingBuilder {
public:
    explicit CheckingBuilder(CheckedJson& out) : out_(out) {}

    bool null() { return value(Json(nullptr)); }
    bool boolean(bool v) { return value(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return value(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return value(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return value(Json(v)); }
    bool string(Json::string_t& v) { return value(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return fail(currentPath(), "holds binary data"); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(Json::string_t& k) {
        Frame& top = stack_.back();
        if (top.node->contains(k)) return fail(fieldPath(top.path, k), "is given twice; each field may appear once");
        top.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t, const std::string& lastToken, const nlohmann::detail::exception& e) {
        if (e.id == 406)  // a number that does not fit a double
            return fail(currentPath(), "is too large a number, found " + platform::printable(lastToken));
        return fail("", "not valid JSON: " + platform::printable(plainParseError(e.what()), 200));
    }

private:
    struct Frame {
        Json* node;
        std::string path;
        std::string key;  // of the value being read, in an object
    };

    bool fail(std::string field, std::string problem) {
        out_.field = std::move(field);
        out_.problem = std::move(problem);
        return false;
    }

    std::string currentPath() const {
        if (stack_.empty()) return "";
        const Frame& top = stack_.back();
        if (top.node->is_object()) return fieldPath(top.path, top.key);
        return top.path + "[" + std::to_string(top.node->size()) + "]";
    }

    // Places a value where it belongs and returns it.
    Json* place(Json&& v) {
        if (stack_.empty()) {
            out_.document = std::move(v);
            return &out_.document;
        }
        Json& parent = *stack_.back().node;
        if (parent.is_object()) return &(parent[stack_.back().key] = std::move(v));
        parent.push_back(std::move(v));
        return &parent.back();
    }

    bool value(Json&& v) {
        place(std::move(v));
        return true;
    }

    bool open(Json&& container) {
        std::string path = currentPath();
        if (stack_.size() >= kMaxJsonDepth)
            return fail(path, "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        Json* node = place(std::move(container));
        stack_.push_back({node, std::move(path), {}});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    CheckedJson& out_;
    std::vector<Frame> stack_;
};

}  // namespace

std::string fieldPath(const std::string& path, std::string_view key) {
    const std::string shown = platform::printable(key);
    return path.empty() ? shown : path + "." + shown;
}

CheckedJson parseCheckedJson(std::string_view text) {
    CheckedJson out;
    CheckingBuilder builder(out);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // The parser reports its faults through the builder; anything else
        // it throws (memory running out) still comes back as a message.
        if (out.ok()) out.problem = std::string("cannot be parsed: ") + e.what();
        parsed = false;
    }
    if (!parsed && out.ok()) out.problem = "not valid JSON";
    if (!out.ok()) out.document = nullptr;
    return out;
}

}  // namespace game
