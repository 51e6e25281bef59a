#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonStep.h"

namespace engine {

class AssetDatabase;
class Object;

// A reference to resolve once every object of a load exists.
struct PendingReference {
    // Path of names; a leading "." makes it relative to the template instance it was written in.
    std::string path;
    // Where it was written, for the error message: the steps of `whereBase`, then `where`.
    std::string file;
    const JsonStep* whereBase = nullptr;
    nlohmann::json::json_pointer where;
    // The template instance root for relative paths (null in a scene file).
    Object* relativeRoot = nullptr;
    // Takes the object found (never null); returns an error message or empty on success.
    std::function<std::string(Object&)> assign;
};

// What a field converter sees while it reads one value: where the value is (file and JSON
// pointer, for messages), the asset database, and a list of references to resolve later.
// Collects errors instead of throwing; the first error fails the load.
class FieldReader {
public:
    FieldReader(std::string file, AssetDatabase* assets)
        : file_(std::move(file)), assets_(assets) {}

    const std::string& File() const { return file_; }
    // The JSON pointer of the value being read.
    nlohmann::json::json_pointer Where() const;
    AssetDatabase* Assets() const { return assets_; }

    // Records "FILE POINTER: message".
    void Error(std::string_view message);
    // Records "FILE POINTER: expected <what>, got <value>".
    void Expected(std::string_view what, const nlohmann::json& got);
    // Reads a number that fits a float (finite, no larger than the largest float) into `out`;
    // otherwise records what was expected and returns false.
    bool ReadFloat(const nlohmann::json& value, float& out);
    // The same test without a report: whether `value` is a number that fits a float.
    static bool FitsFloat(const nlohmann::json& value, float& out);
    bool Failed() const { return !errors_.empty(); }
    const std::vector<std::string>& Errors() const { return errors_; }

    // Descends into a member or an element for the duration of a scope.
    class Scope {
    public:
        Scope(FieldReader& reader, const std::string& key) : reader_(reader) {
            reader_.where_.push_back(key);
        }
        Scope(FieldReader& reader, size_t index) : reader_(reader) {
            reader_.where_.push_back(std::to_string(index));
        }
        ~Scope() { reader_.where_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FieldReader& reader_;
    };

    void SetWhere(nlohmann::json::json_pointer where) {
        base_ = nullptr;
        where_ = std::move(where);
    }
    // Places the reader at a step of a document that outlives the reads (the scene loader's),
    // and `below` it.
    void SetWhere(const JsonStep* base,
                  nlohmann::json::json_pointer below = nlohmann::json::json_pointer()) {
        base_ = base;
        where_ = std::move(below);
    }
    void SetFile(std::string file) { file_ = std::move(file); }
    void SetRelativeRoot(Object* root) { relativeRoot_ = root; }
    Object* RelativeRoot() const { return relativeRoot_; }
    // Queues an object reference at the current place.
    void DeferReference(std::string path, std::function<std::string(Object&)> assign);
    std::vector<PendingReference>& References() { return references_; }

private:
    std::string file_;
    AssetDatabase* assets_;
    // Where the reader stands: the steps of `base_`, then those of `where_`.
    const JsonStep* base_ = nullptr;
    nlohmann::json::json_pointer where_;
    Object* relativeRoot_ = nullptr;
    std::vector<std::string> errors_;
    std::vector<PendingReference> references_;
};

// A short printable form of a JSON value for messages (strings quoted, long values cut).
std::string DescribeJson(const nlohmann::json& value);

}  // namespace engine
