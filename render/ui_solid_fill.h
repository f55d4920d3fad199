#pragma once
#include <imgui.h>

#include <cstdint>

namespace eng::render {

// The texture of UI geometry filled with its vertex colours alone, without a texture
// lookup (see ImGuiGlBackend). No GL texture has this name.
inline ImTextureID solidFillTexture() { return reinterpret_cast<ImTextureID>(~uintptr_t(0)); }

// What is drawn on `list` while this lives is solid fill.
class SolidFillScope {
 public:
  explicit SolidFillScope(ImDrawList& list) : list_(list) { list_.PushTextureID(solidFillTexture()); }
  ~SolidFillScope() { list_.PopTextureID(); }
  SolidFillScope(const SolidFillScope&) = delete;
  SolidFillScope& operator=(const SolidFillScope&) = delete;

 private:
  ImDrawList& list_;
};

}  // namespace eng::render
