/*
 * Converts a body mask between its bit set and its form in files. Reading turns region names into
 * bits and writing turns bits back into names, both through one table, so the two directions
 * cannot disagree on a name. The whole body is written as null.
 */
#include "toolkit/animation/BodyMask.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.h"

namespace toolkit {
namespace {

// Write lists names in this order, whatever order the file had. A new region needs a row here, a
// bit in kAll and a place in the error text of Read.
constexpr std::array<std::pair<std::string_view, BodyMask::Region>, 5> kRegionNames = {{
    {"legs", BodyMask::Region::Legs},
    {"spine", BodyMask::Region::Spine},
    {"arms", BodyMask::Region::Arms},
    {"head", BodyMask::Region::Head},
    {"tail", BodyMask::Region::Tail},
}};

}  // namespace

// Clears the bits first because the member's default is the whole body. Empty braces, BodyMask{},
// pick the default constructor instead and cover everything.
BodyMask::BodyMask(std::initializer_list<Region> regions) : bits_(0) {
    for (Region region : regions)
        bits_ |= static_cast<uint32_t>(region);
}

}  // namespace toolkit

bool engine::FieldCodec<toolkit::BodyMask>::Read(const nlohmann::json& value,
                                                 toolkit::BodyMask& out, FieldReader& reader) {
    if (value.is_null()) {
        out = toolkit::BodyMask();
        return true;
    }
    if (!value.is_array()) {
        reader.Expected("null or a list of body regions", value);
        return false;
    }
    // Bits are gathered aside and stored only at the end, so a bad entry leaves `out` unchanged.
    // For example [\"legs\", \"arms\"] gives 1 | 4 = 5; a repeated name changes nothing, and an
    // empty list gives 0, which covers no region.
    uint32_t bits = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        FieldReader::Scope scope(reader, i);
        const nlohmann::json& name = value[i];
        bool found = false;
        if (name.is_string()) {
            for (const auto& [regionName, region] : toolkit::kRegionNames) {
                if (regionName == name.get<std::string>()) {
                    bits |= static_cast<uint32_t>(region);
                    found = true;
                }
            }
        }
        if (!found) {
            reader.Expected("a body region (legs, spine, arms, head or tail)", name);
            return false;
        }
    }
    out.bits_ = bits;
    return true;
}

nlohmann::json engine::FieldCodec<toolkit::BodyMask>::Write(const toolkit::BodyMask& value) {
    // A file that listed all five names is also written back as null, since both read as the same
    // bits.
    if (value.IsWholeBody())
        return nullptr;
    nlohmann::json names = nlohmann::json::array();
    for (const auto& [regionName, region] : toolkit::kRegionNames)
        if (value.Covers(region))
            names.push_back(std::string(regionName));
    return names;
}
