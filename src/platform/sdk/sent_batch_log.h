#pragma once
// Where sent analytics batches are written: JSON Lines, one event a line.
// The file form grows up to a size limit; the batch that would carry it past
// the limit first moves it to "<name>.1" (".1" to ".2" and so on, the oldest
// beyond the kept count dropped), so the files never grow without bound and
// a batch is never split between two files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class SentBatchLog {
public:
    virtual ~SentBatchLog() = default;
    // Appends the lines (each given without its line break); true once they
    // are safely kept. On failure nothing of them is kept and lastError() says why.
    virtual bool append(const std::vector<std::string>& lines) = 0;
    const std::string& lastError() const { return lastError_; }

protected:
    std::string lastError_;
};

// Keeps the lines in memory, for runs that must not touch the player's files.
class MemorySentLog final : public SentBatchLog {
public:
    bool append(const std::vector<std::string>& lines) override {
        lines_.insert(lines_.end(), lines.begin(), lines.end());
        return true;
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// Writes to a regular file, created readable by its owner only; never
// through a link, a device or a pipe. Each batch is on disk before append returns.
class JsonLinesFile final : public SentBatchLog {
public:
    JsonLinesFile(std::filesystem::path path, std::uintmax_t maxBytes, int keptFiles)
        : path_(std::move(path)), maxBytes_(maxBytes), keptFiles_(keptFiles) {}
    bool append(const std::vector<std::string>& lines) override;
    const std::filesystem::path& path() const { return path_; }
    // "<name>.N", the N-th newest file moved aside.
    std::filesystem::path rotatedPath(int n) const;

private:
    bool rotate();
    bool write(const std::string& bytes);

    std::filesystem::path path_;
    std::uintmax_t maxBytes_;
    int keptFiles_;
};

}  // namespace platform
