#include "render/imgui_gl_backend.h"

#include <imgui.h>

#include <cstddef>

#include "render/ui_solid_fill.h"

namespace eng::render {

namespace {

// Window pixels to clip space; ImGui's vertex colours are bytes.
const char* const kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* const kTexturedFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uTexture, vUv);
}
)";

const char* const kSolidFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

constexpr GLuint kAttrPosition = 0, kAttrUv = 1, kAttrColor = 2;

bool build(ShaderProgram& into, GlFlavor flavor, const char* fragment) {
  auto r = buildShaderProgram(flavor, kVertex, fragment);
  if (!r) return false;
  into = ShaderProgram(*r);
  return true;
}

}  // namespace

bool ImGuiGlBackend::init() {
  if (live_) return true;
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  if (!pixels || !build(textured_, flavor_, kTexturedFragment) || !build(solid_, flavor_, kSolidFragment)) return false;

  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(uintptr_t(fontTexture_)));

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  for (GLuint a : {kAttrPosition, kAttrUv, kAttrColor}) glEnableVertexAttribArray(a);
  setVertexLayout(0);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  textured_.use();
  glUniform1i(textured_.uniform("uTexture"), 0);
  glUseProgram(0);

  io.BackendRendererName = "game GL UI";
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  live_ = true;
  return true;
}

void ImGuiGlBackend::setVertexLayout(size_t firstVertex) {
  // No base-vertex draws in GLES 3.0: a command past 64 K vertices moves the attributes.
  const size_t base = firstVertex * sizeof(ImDrawVert);
  const auto at = [base](size_t offset) { return reinterpret_cast<void*>(base + offset); };
  glVertexAttribPointer(kAttrPosition, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, uv)));
  glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, col)));
}

void ImGuiGlBackend::render(ImDrawData* data) {
  if (!live_ || !data) return;
  const float scaleX = data->FramebufferScale.x, scaleY = data->FramebufferScale.y;
  const int fbWidth = int(data->DisplaySize.x * scaleX), fbHeight = int(data->DisplaySize.y * scaleY);
  if (fbWidth <= 0 || fbHeight <= 0 || data->TotalVtxCount == 0) return;

  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, fbWidth, fbHeight);

  const float l = data->DisplayPos.x, r = l + data->DisplaySize.x;
  const float t = data->DisplayPos.y, b = t + data->DisplaySize.y;
  const float projection[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1.0f, 0,
                                (r + l) / (l - r), (t + b) / (b - t), 0, 1.0f};
  for (const ShaderProgram* p : {&textured_, &solid_}) {
    p->use();
    glUniformMatrix4fv(p->uniform("uProjection"), 1, GL_FALSE, projection);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);

  const ShaderProgram* bound = nullptr;
  ImTextureID boundTexture = nullptr;
  const ImVec2 clipOffset = data->DisplayPos;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(list->VtxBuffer.Size) * sizeof(ImDrawVert)), list->VtxBuffer.Data,
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(size_t(list->IdxBuffer.Size) * sizeof(ImDrawIdx)),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    unsigned int layoutAt = 0;
    setVertexLayout(0);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // Nothing of ours queues callbacks; ImGui's reset marker needs no state of its own here.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      const float minX = (cmd.ClipRect.x - clipOffset.x) * scaleX, minY = (cmd.ClipRect.y - clipOffset.y) * scaleY;
      const float maxX = (cmd.ClipRect.z - clipOffset.x) * scaleX, maxY = (cmd.ClipRect.w - clipOffset.y) * scaleY;
      if (maxX <= minX || maxY <= minY || cmd.ElemCount == 0) continue;
      glScissor(int(minX), int(float(fbHeight) - maxY), int(maxX - minX), int(maxY - minY));
      const bool solid = cmd.TextureId == solidFillTexture();
      const ShaderProgram* program = solid ? &solid_ : &textured_;
      if (program != bound) {
        program->use();
        bound = program;
      }
      if (!solid && cmd.TextureId != boundTexture) {
        glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<uintptr_t>(cmd.TextureId)));
        boundTexture = cmd.TextureId;
      }
      if (cmd.VtxOffset != layoutAt) {
        setVertexLayout(cmd.VtxOffset);
        layoutAt = cmd.VtxOffset;
      }
      glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(size_t(cmd.IdxOffset) * sizeof(ImDrawIdx)));
    }
  }

  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

void ImGuiGlBackend::shutdown() {
  if (!live_) return;
  glDeleteBuffers(1, &vertices_);
  glDeleteBuffers(1, &indices_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteTextures(1, &fontTexture_);
  textured_ = ShaderProgram();
  solid_ = ShaderProgram();
  if (ImGui::GetCurrentContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->SetTexID(nullptr);
    io.BackendRendererName = nullptr;
    io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
  }
  live_ = false;
}

}  // namespace eng::render
