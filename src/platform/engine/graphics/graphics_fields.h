#pragma once

// Scene-file codecs of the graphics field types. Include this where a class with such fields
// (materials, primitives, camera and light settings) is declared to the registry.

#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/graphics/camera.h"
#include "platform/engine/graphics/light.h"
#include "platform/engine/graphics/material.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/scene_file/field_read_context.h"

namespace engine {

// A shared material by name (data/materials/<name>.json), or a material of its own given in
// place as {"color": ..., "texture": ..., "textureScale": ...}; null means none.
template <>
struct FieldCodec<MaterialRef> {
  static bool read(MaterialRef& out, const nlohmann::json& value, FieldReadContext& context) {
    if (value.is_null()) {
      out.reset();
      return true;
    }
    std::string error;
    MaterialRef material;
    if (value.is_string()) {
      material = Material::load(value.get_ref<const std::string&>(), context.dataDir(), error);
    } else if (value.is_object()) {
      // Each renderer has a material of its own, copied from the one decoding of the node that
      // the instances of a prefab share.
      if (const auto decoded = context.decoded<Material>(value)) {
        out = std::make_shared<Material>(*decoded);
        return true;
      }
      material = Material::fromJson(value, "", context.dataDir(), error);
      if (material != nullptr) {
        context.keepDecoded<Material>(value, std::make_shared<const Material>(*material));
      }
    } else {
      return context.expected("a material name or {\"color\": ...}", value);
    }
    if (material == nullptr) {
      return context.fail(error);
    }
    out = std::move(material);
    return true;
  }
  // The material's name (empty for one given in place); null for none.
  static void write(const MaterialRef& value, nlohmann::json& out) {
    out = value != nullptr ? nlohmann::json(value->name()) : nlohmann::json();
  }
};

template <>
struct FieldCodec<PrimitiveType> : EnumCodec<PrimitiveType> {
  static constexpr EnumName<PrimitiveType> names[] = {
      {"Cube", PrimitiveType::Cube},       {"Sphere", PrimitiveType::Sphere},
      {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
      {"Plane", PrimitiveType::Plane},     {"Quad", PrimitiveType::Quad}};
};

template <>
struct FieldCodec<CameraClearFlags> : EnumCodec<CameraClearFlags> {
  static constexpr EnumName<CameraClearFlags> names[] = {
      {"Skybox", CameraClearFlags::Skybox},
      {"SolidColor", CameraClearFlags::SolidColor},
      {"Depth", CameraClearFlags::Depth},
      {"Nothing", CameraClearFlags::Nothing}};
};

template <>
struct FieldCodec<LightType> : EnumCodec<LightType> {
  static constexpr EnumName<LightType> names[] = {{"Directional", LightType::Directional}};
};

}  // namespace engine
