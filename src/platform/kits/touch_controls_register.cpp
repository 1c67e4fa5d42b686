/*
 * Enters the three touch-control classes in the shared ComponentRegistry, pairing each listed
 * field's text name with a pointer to its member. The codec specializations supply the value names
 * for the enum-typed fields. They stand ahead of the function because a specialization must be
 * declared before the first use that would instantiate it.
 */
#include "platform/kits/touch_controls_register.h"

#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/kits/touch_controls.h"
#include "platform/kits/touch_controls_button.h"
#include "platform/kits/touch_controls_stick.h"

namespace engine {

// C++ lets several source files define this specialization only if the definitions are identical,
// so a new action goes into every copy of the table.
template <>
struct FieldCodec<ControlAction> : EnumCodec<ControlAction> {
  static constexpr EnumName<ControlAction> names[] = {
      {"Fire", ControlAction::Fire},
      {"Aim", ControlAction::Aim},
      {"Reload", ControlAction::Reload},
      {"Jump", ControlAction::Jump},
      {"Crouch", ControlAction::Crouch},
      {"Prone", ControlAction::Prone},
      {"Sprint", ControlAction::Sprint},
      {"LeanLeft", ControlAction::LeanLeft},
      {"LeanRight", ControlAction::LeanRight},
      {"Use", ControlAction::Use},
      {"Grenade", ControlAction::Grenade},
      {"Melee", ControlAction::Melee},
      {"WeaponNext", ControlAction::WeaponNext},
      {"WeaponPrevious", ControlAction::WeaponPrevious},
      {"CameraToggle", ControlAction::CameraToggle},
  };
};

template <>
struct FieldCodec<TouchStickRole> : EnumCodec<TouchStickRole> {
  static constexpr EnumName<TouchStickRole> names[] = {{"Move", TouchStickRole::Move},
                                                       {"Look", TouchStickRole::Look}};
};

template <>
struct FieldCodec<TouchStickMode> : EnumCodec<TouchStickMode> {
  static constexpr EnumName<TouchStickMode> names[] = {{"Joystick", TouchStickMode::Joystick},
                                                       {"Swipe", TouchStickMode::Swipe}};
};

void registerTouchControlComponents() {
  ComponentRegistry& registry = ComponentRegistry::instance();
  // The quoted name is separate from the member pointer, so renaming the member leaves the
  // registered name as it was.
  registry.declare<TouchControls>("TouchControls")
      .field("zoomPerUnit", &TouchControls::zoomPerUnit);
  // These are the same five fields, in the same order, as in ENGINE_DESCRIBE(TouchButton); the
  // finger and latch state is left out.
  registry.declare<TouchButton>("TouchButton")
      .field("action", &TouchButton::action)
      .field("latching", &TouchButton::latching)
      .field("dragLooks", &TouchButton::dragLooks)
      .field("dragZooms", &TouchButton::dragZooms)
      .field("heldTint", &TouchButton::heldTint);
  // Both handles may stay unset: without base the stick measures from its own rect, and without
  // knob placeKnob does nothing.
  registry.declare<TouchStick>("TouchStick")
      .field("role", &TouchStick::role)
      .field("mode", &TouchStick::mode)
      .field("radius", &TouchStick::radius)
      .field("deadZone", &TouchStick::deadZone)
      .field("floating", &TouchStick::floating)
      .field("swipeScale", &TouchStick::swipeScale)
      .field("lookRate", &TouchStick::lookRate)
      .field("base", &TouchStick::base)
      .field("knob", &TouchStick::knob);
}

}  // namespace engine
