#pragma once
// Named collections of JSON documents, each with a unique "_id" (an integer,
// a double or a string), on one schema of the shared connection.
//
// A collection is a table (id, doc) keyed by the id; field indexes are SQL
// expression indexes over json_extract, so an equality query on an indexed
// field is an index lookup. Collection and field names end up in SQL text
// (they cannot be bound), so both must match a strict pattern; values are
// always bound parameters.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::storage {

class Storage;
using Json = nlohmann::json;

// Letters, digits and '_', starting with a letter (collections) or a letter
// or '_' (fields), at most 64 characters.
bool ValidCollectionName(std::string_view name);
bool ValidFieldName(std::string_view name);

class Collection {
public:
    Collection() = default;
    bool Valid() const { return storage_ != nullptr; }
    const std::string& Name() const { return name_; }

    // Writes need doc["_id"]; they join the frame's transaction.
    bool Insert(const Json& doc);   // false when the id or a unique field is taken
    bool Update(const Json& doc);   // false when no document has that id
    bool Upsert(const Json& doc);
    bool Delete(const Json& id);    // false when no document has that id
    int DeleteMany(std::string_view field, const Json& value);
    int DeleteAll();

    std::optional<Json> FindById(const Json& id);
    std::optional<Json> FindOne(std::string_view field, const Json& value);
    std::vector<Json> Find(std::string_view field, const Json& value);
    std::vector<Json> FindAll();  // in id order
    bool Exists(std::string_view field, const Json& value);
    int Count();

    bool EnsureIndex(std::string_view field, bool unique = true);

private:
    friend class DocumentDb;
    Collection(Storage* storage, std::string schema, std::string name);

    std::string Table() const;                       // "schema"."doc_name"
    std::optional<std::string> FieldExpr(std::string_view field) const;  // null for a bad name
    std::vector<Json> Query(const std::string& where, const Json* value, int limit);

    Storage* storage_ = nullptr;
    std::string schema_;
    std::string name_;
};

class DocumentDb {
public:
    DocumentDb(Storage& storage, std::string schema);

    // The collection, its table made on first use. A name that does not
    // match the pattern gives an invalid handle whose every call does nothing.
    Collection GetCollection(std::string_view name);
    bool CollectionExists(std::string_view name);
    // Every collection this schema holds a table for, in name order.
    std::vector<std::string> CollectionNames();
    const std::string& Schema() const { return schema_; }
    // After a rolled-back frame: tables it made may be gone again.
    void ForgetTables();

private:
    Storage& storage_;
    std::string schema_;
    std::set<std::string, std::less<>> known_;
};

}  // namespace platform::storage
