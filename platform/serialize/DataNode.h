#pragma once
// A read-only view of a parsed JSON data file (scenes, templates, settings, controllers, trees)
// that can say where in the file a value sits, so loaders report "file: /path/in/file: problem".

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace ot {

class DataNode;

/// A parsed data file. Owns the JSON; nodes point into it.
class DataDocument {
public:
    /// Parses a file; on failure returns null and sets `error` to "path:line:column: message".
    static std::unique_ptr<DataDocument> ParseFile(const std::filesystem::path& file, std::string& error);
    static std::unique_ptr<DataDocument> ParseText(std::string_view text, std::string origin, std::string& error);
    /// Arrays and objects nest at most this deep: the loaders walk them recursively, and a tampered
    /// file nested thousands deep would run them out of stack. Real content stays within a few dozen.
    static constexpr int kMaxNesting = 256;
    /// A data file larger than this is refused before it is read: real content is far smaller, and
    /// a huge file would be held in memory several times over while it is parsed.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
    ~DataDocument();

    DataNode root() const;
    /// The file path (or other origin) used in messages.
    const std::string& origin() const { return origin_; }

private:
    DataDocument();
    friend class DataNode;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string origin_;
};

/// One value inside a document, or a "missing" value (a member that is not there).
class DataNode {
public:
    DataNode() = default;

    bool exists() const { return json_ != nullptr; }
    bool isNull() const;
    bool isBool() const;
    bool isNumber() const;
    /// A number without a fractional part (1, -3, 2.0 all count).
    bool isInteger() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    bool AsBool() const;
    double AsDouble() const;
    float AsFloat() const { return static_cast<float>(AsDouble()); }
    /// The integer value (a fraction cut off; beyond 64 bits, the nearest 64-bit integer).
    std::int64_t AsInt64() const;
    /// True when the value is an integer within the 32-bit signed range.
    bool FitsInt32() const;
    std::string_view AsString() const;

    /// Elements of an array or members of an object.
    std::size_t size() const;
    DataNode operator[](std::size_t index) const;
    /// A member; a missing node (exists() false) when absent or when this is not an object.
    DataNode operator[](std::string_view key) const;
    bool Has(std::string_view key) const;
    /// Calls f(key, value) for every member of an object, in file order.
    template <class F>
    void ForEachMember(F&& f) const {
        for (std::size_t i = 0, n = MemberCount(); i < n; ++i) f(MemberKey(i), MemberValue(i));
    }

    /// JSON pointer of this value ("/objects/2/components/0/speed"), computed on demand.
    std::string Location() const;
    /// "origin: location" for messages.
    std::string Where() const;
    const DataDocument* document() const { return doc_; }
    /// Short name of the value's kind ("number", "string", ...), for messages.
    std::string_view KindName() const;

private:
    friend class DataDocument;
    friend class DataWriter;
    DataNode(const DataDocument* doc, const void* json) : doc_(doc), json_(json) {}
    std::size_t MemberCount() const;
    std::string_view MemberKey(std::size_t i) const;
    DataNode MemberValue(std::size_t i) const;

    const DataDocument* doc_ = nullptr;
    const void* json_ = nullptr;
    const void* parent_ = nullptr;  // for a missing member: the object it was looked up in
    std::string missingKey_;
};

}  // namespace ot
