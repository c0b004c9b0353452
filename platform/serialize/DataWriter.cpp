/*
 * Builds one JSON object in memory and prints it as text. Each setter assigns by key, so setting a
 * key again replaces its value but keeps its place in the order. Values taken from parsed
 * documents are copied in, so the writer does not depend on those documents afterwards.
 */
#include "platform/serialize/DataWriter.h"

#include <nlohmann/json.hpp>

#include "platform/serialize/DataNode.h"

namespace ot {

using Json = nlohmann::ordered_json;

struct DataWriter::Impl {
    // Starts as an object rather than null, so a writer with no members prints {}.
    Json json = Json::object();
};

DataWriter::DataWriter() : impl_(std::make_unique<Impl>()) {}
DataWriter::~DataWriter() = default;

void DataWriter::Set(std::string_view key, bool value) {
    impl_->json[std::string(key)] = value;
}

void DataWriter::Set(std::string_view key, std::int64_t value) {
    impl_->json[std::string(key)] = value;
}

void DataWriter::Set(std::string_view key, std::uint64_t value) {
    impl_->json[std::string(key)] = value;
}

void DataWriter::Set(std::string_view key, double value) {
    impl_->json[std::string(key)] = value;
}

void DataWriter::Set(std::string_view key, std::string_view value) {
    impl_->json[std::string(key)] = std::string(value);
}

void DataWriter::SetNull(std::string_view key) {
    impl_->json[std::string(key)] = nullptr;
}

void DataWriter::SetNode(std::string_view key, const DataNode& value) {
    if (!value.exists()) return;
    // The cast relies on DataNode's file using the same ordered_json type behind its void pointer.
    impl_->json[std::string(key)] = *static_cast<const Json*>(value.json_);
}

void DataWriter::SetObject(std::string_view key, DataWriter&& object) {
    impl_->json[std::string(key)] = std::move(object.impl_->json);
    // Moving leaves the child null; it is made an empty object again so that it can be refilled.
    object.impl_->json = Json::object();
}

void DataWriter::SetArray(std::string_view key, const std::vector<std::int64_t>& values) {
    impl_->json[std::string(key)] = values;
}

void DataWriter::SetArray(std::string_view key, const std::vector<std::uint64_t>& values) {
    impl_->json[std::string(key)] = values;
}

void DataWriter::SetArray(std::string_view key, const std::vector<DataNode>& values) {
    Json list = Json::array();
    // A missing node becomes null instead of being skipped, so the other elements keep their
    // indexes.
    for (const DataNode& v : values) list.push_back(v.exists() ? *static_cast<const Json*>(v.json_) : Json());
    impl_->json[std::string(key)] = std::move(list);
}

std::string DataWriter::Text(int indent) const {
    return impl_->json.dump(indent, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace ot
