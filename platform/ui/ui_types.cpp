#include "platform/ui/ui_types.h"

#include <string>

#include "platform/scene/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_label_3d.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_hit_area.h"
#include "platform/ui/ui_icon.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace eng {

namespace {
// A string field limited to known names, so that a typo in a scene file is a load
// error naming the field rather than a silent fallback.
template <class T>
FieldInfo namedField(std::string name, std::string (*get)(const T&), bool (*set)(T&, const std::string&),
                     std::string allowed) {
  FieldInfo f;
  f.name = std::move(name);
  f.kind = FieldKind::String;
  f.get = [get](const Component& c) { return FieldValue(get(static_cast<const T&>(c))); };
  f.set = [set, allowed](Component& c, const FieldValue& v, std::string& err) {
    const std::string* s = v.as<std::string>();
    if (!s) {
      err = "expected String";
      return false;
    }
    if (!set(static_cast<T&>(c), *s)) {
      err = "unknown value \"" + *s + "\" (one of: " + allowed + ")";
      return false;
    }
    return true;
  };
  return f;
}

std::string joined(auto names) {
  std::string out;
  for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

// The icon names the game registered with the scene's types: the check runs when the
// field is set, so a scene file naming an unknown icon is a load error.
FieldInfo iconField() {
  FieldInfo f;
  f.name = "icon";
  f.kind = FieldKind::String;
  f.get = [](const Component& c) { return FieldValue(static_cast<const UiImage&>(c).icon); };
  f.set = [](Component& c, const FieldValue& v, std::string& err) {
    const std::string* s = v.as<std::string>();
    if (!s) {
      err = "expected String";
      return false;
    }
    auto& image = static_cast<UiImage&>(c);
    const UiIconSet* icons = image.iconSet();
    if (!s->empty() && !(icons && icons->knows(*s))) {
      err = "unknown value \"" + *s + "\" (one of: \"\"" + (icons ? ", " + joined(icons->names()) : "") + ")";
      return false;
    }
    image.icon = *s;
    return true;
  };
  return f;
}

}  // namespace

void registerUiTypes(TypeRegistry& registry) {
  registry.add<Canvas>("Canvas");
  registry.add<UiRect>("UiRect");
  registry.add<UiHitArea>("UiHitArea");

  TypeInfo& image = registry.add<UiImage>("UiImage");
  image.fields.push_back(iconField());

  TypeInfo& text = registry.add<UiText>("UiText");
  text.fields.push_back(namedField<UiText>(
      "alignment", [](const UiText& t) { return std::string(textAlignmentName(t.alignment)); },
      [](UiText& t, const std::string& s) {
        auto a = parseTextAlignment(s);
        if (!a) return false;
        t.alignment = *a;
        return true;
      },
      "topLeft, top, topRight, left, center, right, bottomLeft, bottom, bottomRight"));

  registry.add<UiButton>("UiButton");
  registry.add<TextLabel3D>("TextLabel3D");
}

}  // namespace eng
