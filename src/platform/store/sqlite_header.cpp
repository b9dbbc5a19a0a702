/*
 * Reads a file's first 100 bytes with plain file I/O and compares them with the caller's marks,
 * stopping at the first mismatch.
 */
#include "platform/store/sqlite_header.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/store/sqlite_handles.h"

namespace platform::sqlite {

HeaderCheck checkHeader(const std::filesystem::path& path, const FileMarks& marks) {
    using Verdict = HeaderCheck::Verdict;
    auto damaged = [](std::string why) { return HeaderCheck{Verdict::Damaged, std::move(why)}; };
    std::ifstream in(path, std::ios::binary);
    if (!in) return {Verdict::Unreadable, std::string("cannot read it (") + std::strerror(errno) + ")"};
    std::array<unsigned char, 100> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    const auto length = in.gcount();
    constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
    if (length == 0) return damaged("the file is empty");
    if (length < 16 || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
        return damaged("its contents are not a database at all");
    }
    // A file of 16 to 99 bytes with the right magic ends here; otherwise the array's zero fill
    // could pass for the fields at 60 and 68.
    if (length < static_cast<std::streamsize>(header.size())) return damaged("the file is cut short");
    // The id is compared first because the number at 60 is a format of ours only in a file bearing
    // our id.
    if (bigEndian32(&header[68]) != marks.applicationId) return damaged(marks.foreign);
    const std::uint32_t format = bigEndian32(&header[60]);
    if (format != marks.formatVersion) {
        return damaged("it is " + marks.kind + " of format " + std::to_string(format) +
                       ", and this game reads format " + std::to_string(marks.formatVersion));
    }
    return {};
}

}  // namespace platform::sqlite
