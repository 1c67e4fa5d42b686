#include "platform/engine/ui/register_ui.h"

#include <string>

#include "platform/engine/component_class.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/navigation_scope.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace engine {
namespace {

template <class T>
void graphicFields(ClassBuilder<T>& builder) {
  builder.template property<Color>("color", &T::setColor)
      .template property<bool>("raycastTarget", &T::setRaycastTarget);
}

template <class T>
void selectableFields(ClassBuilder<T>& builder) {
  builder.template property<bool>("interactable", &T::setInteractable)
      .operation("set_interactable", &T::setInteractable);
}

}  // namespace

void registerUiComponents() {
  auto& registry = ComponentRegistry::instance();

  registry.declare<Canvas>("Canvas")
      .property("scaleMode", &Canvas::setScaleMode)
      .property("screenMatchMode", &Canvas::setScreenMatchMode)
      .property("referenceResolution", &Canvas::setReferenceResolution)
      .property("matchWidthOrHeight", &Canvas::setMatchWidthOrHeight)
      .property("scaleFactor", &Canvas::setScaleFactor)
      .property("sortOrder", &Canvas::setSortOrder);

  registry.declare<NavigationScope>("NavigationScope")
      .field("cancelButton", &NavigationScope::cancelButton_)
      .field("firstSelected", &NavigationScope::firstSelected_)
      .property("takesFocus", &NavigationScope::setTakesFocus);

  registry.declare<RectTransform>("RectTransform")
      .property("anchorMin", &RectTransform::setAnchorMin)
      .property("anchorMax", &RectTransform::setAnchorMax)
      .property("pivot", &RectTransform::setPivot)
      .property("anchoredPosition", &RectTransform::setAnchoredPosition)
      .property("sizeDelta", &RectTransform::setSizeDelta);

  // Named so that references to "any graphic" read well in messages; it cannot be added itself.
  registry.declare<Graphic>("Graphic");

  auto text = registry.declare<Text>("Text");
  graphicFields(text);
  text.property("text", &Text::setText)
      .property("fontSize", &Text::setFontSize)
      .property("alignment", &Text::setAlignment)
      .property("wrap", &Text::setWrap)
      .operation("set_text", &Text::setText);

  auto image = registry.declare<Image>("Image");
  graphicFields(image);
  image.property("sprite", &Image::setSprite)
      .property("fillAmount", &Image::setFillAmount)
      .property("fillMethod", &Image::setFillMethod)
      .property("fillOrigin", &Image::setFillOrigin)
      .property("fillClockwise", &Image::setFillClockwise)
      .property("preserveAspect", &Image::setPreserveAspect)
      .operation("set_fillAmount", &Image::setFillAmount);

  auto button = registry.declare<Button>("Button");
  selectableFields(button);
  button.field("onClick", &Button::onClick_);

  // Range and value are stored as read, whatever their order in the file; the value is brought
  // into the range when it is read and when the slider is enabled.
  auto slider = registry.declare<Slider>("Slider");
  selectableFields(slider);
  slider.field("minValue", &Slider::minValue_)
      .field("maxValue", &Slider::maxValue_)
      .field("wholeNumbers", &Slider::wholeNumbers_)
      .field("value", &Slider::value_)
      .field("direction", &Slider::direction_)
      .field("fillRect", &Slider::fillRect_)
      .field("handleRect", &Slider::handleRect_)
      .field("onValueChanged", &Slider::onValueChanged_)
      .operation("set_value", &Slider::setValue)
      .operation("set_normalizedValue", &Slider::setNormalizedValue);

  auto toggle = registry.declare<Toggle>("Toggle");
  selectableFields(toggle);
  toggle.field("isOn", &Toggle::isOn_)
      .field("graphic", &Toggle::graphic_)
      .field("onValueChanged", &Toggle::onValueChanged_)
      .operation("set_isOn", &Toggle::setIsOn);
}

}  // namespace engine
