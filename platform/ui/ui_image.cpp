/*
 * Keeps the icon set as an extension of the type registry, so an image reaches it through its
 * scene's types.
 */
#include "platform/ui/ui_image.h"

#include "platform/scene/scene.h"
#include "platform/ui/ui_icon.h"

namespace eng {

UiIconSet& uiIcons(TypeRegistry& registry) { return registry.extension<UiIconSet>(); }
const UiIconSet* uiIcons(const TypeRegistry& registry) { return registry.findExtension<UiIconSet>(); }

const UiIconSet* UiImage::iconSet() const { return uiIcons(scene().types()); }

}  // namespace eng
