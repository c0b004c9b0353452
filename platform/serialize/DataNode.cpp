/*
 * Parses JSON text into a document and gives read-only access to its values through light nodes
 * that point into it. ParseFile checks the size, reads the bytes and hands them to ParseText,
 * which checks the nesting, parses, and returns either a document or null with a message. Nodes
 * own nothing, so the document must outlive them. Reading a value as the wrong kind gives false,
 * zero or empty text, and a failed lookup gives a missing node, so lookups can be chained and
 * checked at the end.
 */
#include "platform/serialize/DataNode.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace ot {

using Json = nlohmann::ordered_json;

// Kept out of the header so that users of DataNode do not have to include the JSON library; nodes
// hold a const void* for the same reason.
struct DataDocument::Impl {
    Json json;
};

DataDocument::DataDocument() : impl_(std::make_unique<Impl>()) {}
DataDocument::~DataDocument() = default;

namespace {
std::string LineColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t col = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

// The pointer must be non-null and come from a Json of this same alias; callers test for null
// first.
const Json& J(const void* p) {
    return *static_cast<const Json*>(p);
}

// Depth-first search for the JSON pointer of a node, by address (only used for messages).
bool FindPath(const Json& cur, const Json* target, std::string& path) {
    // Compares addresses, not values, because equal values can sit in several places of one file.
    if (&cur == target) return true;
    if (cur.is_object()) {
        for (auto it = cur.begin(); it != cur.end(); ++it) {
            // The length is remembered so that a branch without the target can be cut off again;
            // on success the path is left complete.
            const std::size_t len = path.size();
            path += '/';
            for (char c : it.key()) {
                if (c == '~') {
                    // JSON pointers reserve '~' and '/', so a key such as "a/b~c" is written as
                    // "a~1b~0c".
                    path += "~0";
                } else if (c == '/') {
                    path += "~1";
                } else {
                    path += c;
                }
            }
            if (FindPath(it.value(), target, path)) return true;
            path.resize(len);
        }
    } else if (cur.is_array()) {
        for (std::size_t i = 0; i < cur.size(); ++i) {
            const std::size_t len = path.size();
            path += '/' + std::to_string(i);
            if (FindPath(cur[i], target, path)) return true;
            path.resize(len);
        }
    }
    return false;
}
// Where the text first nests deeper than `limit` arrays and objects (outside strings); npos if never.
std::size_t TooDeepAt(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so the quote in \" does not end the string and
                // later brackets are not miscounted.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 256 the 257th open bracket is the one reported.
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            // A stray closer can take the count below zero, but the parser stops at that closer
            // and rejects the text anyway.
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::unique_ptr<DataDocument> DataDocument::ParseText(std::string_view text, std::string origin, std::string& error) {
    // The constructor is private, so std::make_unique cannot call it.
    auto doc = std::unique_ptr<DataDocument>(new DataDocument());
    doc->origin_ = std::move(origin);
    // Runs on the raw text, before the parser builds any tree that deep.
    if (const std::size_t at = TooDeepAt(text, kMaxNesting); at != std::string_view::npos) {
        error = doc->origin_ + ":" + LineColumn(text, at) + ": arrays and objects nest deeper than " +
                std::to_string(kMaxNesting) + " levels";
        return nullptr;
    }
    try {
        doc->impl_->json = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& ex) {
        std::string msg = ex.what();
        // Drop the library's "[json.exception.parse_error.101] parse error at line 1, column 2: " prefix.
        const auto colon = msg.find(": ");
        // Cuts at the first ": " only, so later colons in the message survive.
        if (colon != std::string::npos) msg = msg.substr(colon + 2);
        // The library counts bytes from 1 and uses 0 for no position: byte 5 becomes offset 4, and
        // 0 stays at the start of the text.
        error = doc->origin_ + ":" + LineColumn(text, ex.byte > 0 ? ex.byte - 1 : 0) + ": invalid JSON: " + msg;
        return nullptr;
    } catch (const Json::exception& ex) {
        // A number too large for a double ("1e400") is refused after the parse error's kind, with
        // no place in the text; drop the "[json.exception.out_of_range.406] " prefix.
        std::string msg = ex.what();
        const auto bracket = msg.find("] ");
        if (bracket != std::string::npos) msg = msg.substr(bracket + 2);
        error = doc->origin_ + ": invalid JSON: " + msg;
        return nullptr;
    }
    return doc;
}

std::unique_ptr<DataDocument> DataDocument::ParseFile(const std::filesystem::path& file, std::string& error) {
    // Binary mode keeps line endings as stored, so byte offsets in messages match the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return nullptr;
    }
    std::error_code ec;
    // A file of exactly 67108864 bytes still passes. If the size cannot be found out, the file is
    // read without this check.
    if (const auto size = std::filesystem::file_size(file, ec); !ec && size > kMaxFileBytes) {
        error = file.string() + ": the file is " + std::to_string(size) +
                " bytes, more than the 64 MiB a data file may hold";
        return nullptr;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    return ParseText(buf.str(), file.string(), error);
}

DataNode DataDocument::root() const {
    return DataNode(this, &impl_->json);
}

bool DataNode::isNull() const {
    return json_ != nullptr && J(json_).is_null();
}
bool DataNode::isBool() const {
    return json_ != nullptr && J(json_).is_boolean();
}
bool DataNode::isNumber() const {
    return json_ != nullptr && J(json_).is_number();
}
bool DataNode::isString() const {
    return json_ != nullptr && J(json_).is_string();
}
bool DataNode::isArray() const {
    return json_ != nullptr && J(json_).is_array();
}
bool DataNode::isObject() const {
    return json_ != nullptr && J(json_).is_object();
}

bool DataNode::isInteger() const {
    if (json_ == nullptr) return false;
    const Json& j = J(json_);
    // True for signed and unsigned integers alike; what is left to judge is numbers written with a
    // fraction or an exponent.
    if (j.is_number_integer()) return true;
    if (!j.is_number_float()) return false;
    const double d = j.get<double>();
    // 2.0 passes and 2.5 does not. The bound lies just under 2^53, below which a double holds
    // every whole number exactly.
    return std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9.0e15;
}

bool DataNode::AsBool() const {
    return isBool() && J(json_).get<bool>();
}

double DataNode::AsDouble() const {
    return isNumber() ? J(json_).get<double>() : 0.0;
}

std::int64_t DataNode::AsInt64() const {
    if (!isNumber()) return 0;
    const Json& j = J(json_);
    // Must come before the signed case, because is_number_integer is also true for unsigned
    // values: 18446744073709551615 read as signed would become -1, whereas here it is capped at
    // the largest int64.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    if (j.is_number_integer()) return j.get<std::int64_t>();
    // A double beyond 64 bits has no integer to convert to: give the nearest one, never overflow.
    const double d = j.get<double>();
    if (std::isnan(d)) return 0;
    // The limit is 2^63, which a double holds exactly. The largest int64 is one less and would
    // round up to it, so the test has to be >=.
    if (d >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

bool DataNode::FitsInt32() const {
    if (!isInteger()) return false;
    const Json& j = J(json_);
    // Compared as unsigned, so 5000000000 is refused without any conversion.
    if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= 2147483647ull;
    // A float such as -3.0 has passed isInteger, so AsInt64 turns it into -3 without loss.
    const std::int64_t v = j.is_number_integer() ? j.get<std::int64_t>() : AsInt64();
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

std::string_view DataNode::AsString() const {
    if (!isString()) return {};
    // Bound by reference so that the view refers to the document's own string; it stays valid only
    // as long as the document does.
    return J(json_).get_ref<const std::string&>();
}

std::size_t DataNode::size() const {
    if (json_ == nullptr) return 0;
    const Json& j = J(json_);
    // The library reports size 1 for a number or string, so plain values are given 0 here.
    return j.is_array() || j.is_object() ? j.size() : 0;
}

DataNode DataNode::operator[](std::size_t index) const {
    // A missing element records no parent, so its Location is just "/".
    if (!isArray() || index >= J(json_).size()) return DataNode(doc_, nullptr);
    return DataNode(doc_, &J(json_)[index]);
}

DataNode DataNode::operator[](std::string_view key) const {
    if (isObject()) {
        const Json& j = J(json_);
        auto it = j.find(key);
        if (it != j.end()) return DataNode(doc_, &*it);
    }
    // Remembers where the lookup happened so that Location can still name the absent member.
    // Looking up a key in a node that is itself missing leaves the parent null, and the location
    // falls back to "/".
    DataNode missing(doc_, nullptr);
    missing.parent_ = json_;
    missing.missingKey_.assign(key);
    return missing;
}

bool DataNode::Has(std::string_view key) const {
    return isObject() && J(json_).contains(key);
}

std::size_t DataNode::MemberCount() const {
    return isObject() ? J(json_).size() : 0;
}

// Expects an object and i below MemberCount; ForEachMember keeps to both, since the count is 0 for
// other kinds.
std::string_view DataNode::MemberKey(std::size_t i) const {
    auto it = J(json_).begin();
    std::advance(it, static_cast<std::ptrdiff_t>(i));
    return it.key();
}

DataNode DataNode::MemberValue(std::size_t i) const {
    auto it = J(json_).begin();
    std::advance(it, static_cast<std::ptrdiff_t>(i));
    return DataNode(doc_, &it.value());
}

std::string DataNode::Location() const {
    if (doc_ == nullptr) return "";
    const Json& root = doc_->impl_->json;
    std::string path;
    // For a missing member the search looks for its parent, then the key is added: "speed" absent
    // from /objects/2 gives "/objects/2/speed".
    const void* target = json_ != nullptr ? json_ : parent_;
    if (target == nullptr || !FindPath(root, static_cast<const Json*>(target), path)) return "/";
    if (json_ == nullptr && !missingKey_.empty()) path += "/" + missingKey_;
    return path.empty() ? "/" : path;
}

std::string DataNode::Where() const {
    const std::string origin = doc_ != nullptr ? doc_->origin() : std::string("<data>");
    return origin + ": " + Location();
}

std::string_view DataNode::KindName() const {
    if (json_ == nullptr) return "nothing";
    const Json& j = J(json_);
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    return "an object";
}

}  // namespace ot
