/*
 * Declares the two follow cameras and the field-of-view fitter to the registry. The cameras'
 * fields are bound straight to members, while three of the fitter's go through readers that check
 * the range first. These readers share one pattern: decode into a local, return false if that
 * fails, report an error and return false if the number is out of range, and write to the fitter
 * last. A refused value therefore leaves the member as it was.
 */
#include "game/camera/CameraComponents.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/TypeBuilder.h"
#include "game/camera/CameraMovement.h"
#include "game/camera/CameraMovementMultiplayer.h"
#include "game/camera/HorizontalFOVFitter.h"
#include "game/flow/LevelManager.h"

namespace game {
namespace {

// A reference screen with no width or height would fit the view to an infinite aspect.
bool ReadBaseAspect(HorizontalFOVFitter& fitter, const nlohmann::json& value,
                    engine::FieldReader& reader) {
    glm::vec2 aspect;
    if (!engine::FieldCodec<glm::vec2>::Read(value, aspect, reader))
        return false;
    // The test is negated so that NaN, which fails both comparisons, is refused as well. A value
    // of 16 by 9 passes, 16 by 0 does not.
    if (!(aspect.x > 0.0f && aspect.y > 0.0f)) {
        reader.Error("expected a positive width and height, got " + engine::DescribeJson(value));
        return false;
    }
    fitter.baseAspect = aspect;
    return true;
}

bool ReadBaseFieldOfView(HorizontalFOVFitter& fitter, const nlohmann::json& value,
                         engine::FieldReader& reader) {
    float degrees = 0.0f;
    if (!engine::FieldCodec<float>::Read(value, degrees, reader))
        return false;
    // Both ends are excluded: 60 passes, 0 and 180 do not. The tangent of half the angle would be
    // zero at 0 degrees and has no finite value at 180.
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        reader.Error("expected an angle between 0 and 180 degrees, got " +
                     engine::DescribeJson(value));
        return false;
    }
    fitter.baseFieldOfView = degrees;
    return true;
}

bool ReadWidestAspect(HorizontalFOVFitter& fitter, const nlohmann::json& value,
                      engine::FieldReader& reader) {
    float aspect = 0.0f;
    if (!engine::FieldCodec<float>::Read(value, aspect, reader))
        return false;
    // The isfinite test is needed because infinity is greater than zero; NaN already fails the
    // first comparison. The value is width divided by height, so 2.5 means two and a half times as
    // wide as high.
    if (!(aspect > 0.0f && std::isfinite(aspect))) {
        reader.Error("expected a positive width / height ratio, got " +
                     engine::DescribeJson(value));
        return false;
    }
    fitter.widestAspect = aspect;
    return true;
}

}  // namespace

void RegisterCameraComponents(engine::ComponentRegistry& registry) {
    // y and z are taken at start, so files do not set them; state dumps still show them.
    registry.AddComponent<CameraMovement>("CameraMovement", [](auto& type) {
        type.Field("yOffset", &CameraMovement::yOffset)
            .Field("minX", &CameraMovement::minX)
            .Field("maxX", &CameraMovement::maxX)
            .Field("target", &CameraMovement::target)
            .Field("yIsFixed", &CameraMovement::yIsFixed);
    });
    // Same fields as CameraMovement, but with "level" in place of "target", since this camera
    // frames the mean position of a roster.
    registry.AddComponent<CameraMovementMultiplayer>("CameraMovementMultiplayer", [](auto& type) {
        type.Field("yOffset", &CameraMovementMultiplayer::yOffset)
            .Field("minX", &CameraMovementMultiplayer::minX)
            .Field("maxX", &CameraMovementMultiplayer::maxX)
            .Field("level", &CameraMovementMultiplayer::level)
            .Field("yIsFixed", &CameraMovementMultiplayer::yIsFixed);
    });
    // isEnabled and keepTopBandFree have no range to check, so they are bound directly.
    registry.AddComponent<HorizontalFOVFitter>("HorizontalFOVFitter", [](auto& type) {
        type.Field("isEnabled", &HorizontalFOVFitter::isEnabled)
            .CustomField("baseAspect", ReadBaseAspect,
                         [](const HorizontalFOVFitter& fitter) {
                             // Uses the same codec as ReadBaseAspect, so the written value has the
                             // form the reader decodes.
                             return engine::FieldCodec<glm::vec2>::Write(fitter.baseAspect);
                         })
            .CustomField("baseFieldOfView", ReadBaseFieldOfView,
                         [](const HorizontalFOVFitter& fitter) {
                             // Written as a plain number, matching the float that
                             // ReadBaseFieldOfView decodes.
                             return nlohmann::json(fitter.baseFieldOfView);
                         })
            .CustomField("widestAspect", ReadWidestAspect,
                         [](const HorizontalFOVFitter& fitter) {
                             return nlohmann::json(fitter.widestAspect);
                         })
            .Field("keepTopBandFree", &HorizontalFOVFitter::keepTopBandFree);
    });
}

}  // namespace game
