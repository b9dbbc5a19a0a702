#pragma once
// The first look at an SQLite file of ours: its header says what the file is
// before SQLite is let near it, so a foreign or garbage file is never opened
// for writing.
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform::sqlite {

// What marks a file as one of a kind, and how messages speak of it.
struct FileMarks {
    std::uint32_t applicationId = 0;
    std::uint32_t formatVersion = 0;
    std::string foreign;  // what a file with another application id is said to be
    std::string kind;     // "a profile": the file as messages name it
};

struct HeaderCheck {
    enum class Verdict { Sound, Damaged, Unreadable };
    Verdict verdict = Verdict::Sound;
    std::string problem;  // in plain words, unless sound
};

HeaderCheck checkHeader(const std::filesystem::path& path, const FileMarks& marks);

}  // namespace platform::sqlite
