#pragma once
// The write side of the data files: an object document built member by member and turned into
// JSON text, so game code writes files (settings) without touching the JSON library.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ot {

class DataNode;

/// One JSON object being written; members keep the order they were first set in.
class DataWriter {
public:
    DataWriter();
    ~DataWriter();
    DataWriter(const DataWriter&) = delete;
    DataWriter& operator=(const DataWriter&) = delete;

    void Set(std::string_view key, bool value);
    void Set(std::string_view key, std::int64_t value);
    void Set(std::string_view key, std::uint64_t value);
    void Set(std::string_view key, int value) { Set(key, static_cast<std::int64_t>(value)); }
    void Set(std::string_view key, double value);
    void Set(std::string_view key, std::string_view value);
    void Set(std::string_view key, const char* value) { Set(key, std::string_view(value)); }
    void SetNull(std::string_view key);
    /// A copy of a value read from a parsed document (a member kept as it was found); a missing
    /// node writes nothing.
    void SetNode(std::string_view key, const DataNode& value);
    /// A nested object (the child is emptied) and an array of whole numbers.
    void SetObject(std::string_view key, DataWriter&& object);
    void SetArray(std::string_view key, const std::vector<std::int64_t>& values);
    void SetArray(std::string_view key, const std::vector<std::uint64_t>& values);
    /// An array of copies of values read from parsed documents.
    void SetArray(std::string_view key, const std::vector<DataNode>& values);

    /// The document as JSON text, pretty-printed with `indent` spaces (negative: one line), ending
    /// in a newline. Invalid UTF-8 in strings is replaced rather than failing.
    std::string Text(int indent = 2) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ot
