#include "platform/device/device.h"

#include <cstdlib>
#include <map>

namespace platform {

std::string languageNameFromLocale(const std::string& locale) {
    static const std::map<std::string, std::string> names = {
        {"en", "English"}, {"fr", "French"}, {"de", "German"}, {"es", "Spanish"}, {"it", "Italian"},
        {"pt", "Portuguese"}, {"ru", "Russian"}, {"uk", "Ukrainian"}, {"pl", "Polish"}, {"tr", "Turkish"},
        {"ja", "Japanese"}, {"ko", "Korean"}, {"zh", "Chinese"}, {"ar", "Arabic"}, {"nl", "Dutch"},
        {"sv", "Swedish"}, {"cs", "Czech"}, {"el", "Greek"}, {"he", "Hebrew"}, {"hi", "Hindi"},
        {"id", "Indonesian"}, {"th", "Thai"}, {"vi", "Vietnamese"}, {"fi", "Finnish"}, {"da", "Danish"},
        {"no", "Norwegian"}, {"nb", "Norwegian"}, {"hu", "Hungarian"}, {"ro", "Romanian"}, {"bg", "Bulgarian"}};
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '-' || c == '@' || c == ':') break;
        code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (code == "c" || code == "posix") return "English";
    auto it = names.find(code);
    return it == names.end() ? "Unknown" : it->second;
}

std::string LocalDevice::systemLanguage() const {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return languageNameFromLocale(v);
    }
    return "English";
}

}  // namespace platform
