/*
 * Uploads ImGui's draw lists and draws them through one vertex array, with four shader variants
 * chosen by depth testing and solid fill. init must succeed first: until then, and after shutdown,
 * both render calls return without drawing. They share one path: beginState sets blending,
 * projection and the vertex array, drawList uploads and draws a single list, and endState puts GL
 * back to fixed values. beginState also records the depth variant, which drawList reads when it
 * picks a program.
 */
#include "render/imgui_gl_backend.h"

#include <imgui.h>

#include <cstddef>
#include <string>

#include "render/ui_solid_fill.h"

namespace eng::render {

namespace {

// Window pixels to clip space; ImGui's vertex colours are bytes. DEPTH_TESTED (defined
// before this source) takes each vertex's depth from an attribute of its own.
const char* const kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
#ifdef DEPTH_TESTED
layout(location = 3) in float aDepth;
#endif
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
#ifdef DEPTH_TESTED
  gl_Position.z = aDepth;
#endif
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

// Must match the layout(location) numbers in kVertex, since the attributes are never looked up by
// name.
constexpr GLuint kAttrPosition = 0, kAttrUv = 1, kAttrColor = 2, kAttrDepth = 3;

// The define has to come before kVertex for its #ifdef blocks to see it. `into` is replaced only
// when the build succeeds.
bool build(ShaderProgram& into, GlFlavor flavor, bool depthTested, const char* fragment) {
  const std::string vertex = std::string(depthTested ? "#define DEPTH_TESTED\n" : "") + kVertex;
  auto r = buildShaderProgram(flavor, vertex, fragment);
  if (!r) return false;
  into = ShaderProgram(*r);
  return true;
}

// ImGui can be built with 16-bit or 32-bit indices, so the GL type follows the size of ImDrawIdx.
GLenum indexType() { return sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT; }

}  // namespace

bool ImGuiGlBackend::init() {
  if (live_) return true;
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  if (!pixels) return false;
  for (int depth = 0; depth < 2; ++depth)
    for (int solid = 0; solid < 2; ++solid)
      if (!build(programs_[depth][solid], flavor_, depth != 0, solid ? kSolidFragment : kTexturedFragment))
        return false;

  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  // ImGui copies this id into the commands that use the font atlas; drawList casts it back to the
  // GL texture name.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(uintptr_t(fontTexture_)));

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &depths_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  // The index buffer binding is stored in the vertex array, so it is made while vao_ is bound.
  // drawList relies on it and never binds indices_ itself.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  for (GLuint a : {kAttrPosition, kAttrUv, kAttrColor}) glEnableVertexAttribArray(a);
  setVertexLayout(0, false);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  // Only the textured variants, at index 0, have a sampler. A uniform keeps its value in its
  // program, so setting it once is enough.
  for (auto& byFill : programs_) {
    byFill[0].use();
    glUniform1i(byFill[0].uniform("uTexture"), 0);
  }
  glUseProgram(0);

  io.BackendRendererName = "game GL UI";
  // Tells ImGui it may restart 16-bit indices within a large list through VtxOffset, which
  // drawList honours.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  live_ = true;
  return true;
}

void ImGuiGlBackend::setVertexLayout(size_t firstVertex, bool withDepth) {
  // No base-vertex draws in GLES 3.0: a command past 64 K vertices moves the attributes.
  const size_t base = firstVertex * sizeof(ImDrawVert);
  const auto at = [base](size_t offset) { return reinterpret_cast<void*>(base + offset); };
  // glVertexAttribPointer captures the buffer bound at the time of the call, so vertices_ must be
  // bound here and depths_ before the depth attribute.
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glVertexAttribPointer(kAttrPosition, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, uv)));
  glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, col)));
  if (withDepth) {
    glBindBuffer(GL_ARRAY_BUFFER, depths_);
    glVertexAttribPointer(kAttrDepth, 1, GL_FLOAT, GL_FALSE, sizeof(float),
                          reinterpret_cast<void*>(firstVertex * sizeof(float)));
  }
}

void ImGuiGlBackend::beginState(Vec2 displayPos, Vec2 displaySize, Vec2 framebufferSize, bool depthTested) {
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Colour blends by source alpha, while alpha accumulates coverage: 0.5 drawn over 0.5 gives 0.5
  // + 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  if (depthTested) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, GLsizei(framebufferSize.x), GLsizei(framebufferSize.y));

  const float l = displayPos.x, r = l + displaySize.x;
  const float t = displayPos.y, b = t + displaySize.y;
  // Column-major, with y flipped because ImGui counts down from the top. For 800x600 at the
  // origin, x 0..800 maps to -1..1 and y 0..600 to 1..-1.
  const float projection[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1.0f, 0,
                                (r + l) / (l - r), (t + b) / (b - t), 0, 1.0f};
  depthTested_ = depthTested;
  // Both fill variants get the projection, because drawList may switch between them from one
  // command to the next.
  for (const ShaderProgram& p : programs_[depthTested ? 1 : 0]) {
    p.use();
    glUniformMatrix4fv(p.uniform("uProjection"), 1, GL_FALSE, projection);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  // The enable flag lives in the vertex array, so it is set either way rather than carried over
  // from the previous pass.
  if (depthTested)
    glEnableVertexAttribArray(kAttrDepth);
  else
    glDisableVertexAttribArray(kAttrDepth);
}

// Sets fixed values instead of restoring what the caller had. Depth writes must come back on,
// since glClear leaves the depth buffer untouched while the mask is off.
void ImGuiGlBackend::endState() {
  glDisableVertexAttribArray(kAttrDepth);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

void ImGuiGlBackend::drawList(const ImDrawList& list, const float* vertexDepth, Vec2 clipOffset, Vec2 clipScale,
                              float framebufferHeight) {
  const bool withDepth = vertexDepth != nullptr;
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(list.VtxBuffer.Size) * sizeof(ImDrawVert)), list.VtxBuffer.Data,
               GL_STREAM_DRAW);
  if (withDepth) {
    glBindBuffer(GL_ARRAY_BUFFER, depths_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(list.VtxBuffer.Size) * sizeof(float)), vertexDepth,
                 GL_STREAM_DRAW);
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(size_t(list.IdxBuffer.Size) * sizeof(ImDrawIdx)),
               list.IdxBuffer.Data, GL_STREAM_DRAW);
  // Layout, program and texture are tracked so that a command changes only what differs from the
  // one before it.
  unsigned int layoutAt = 0;
  setVertexLayout(0, withDepth);
  const ShaderProgram* bound = nullptr;
  ImTextureID boundTexture = nullptr;
  for (const ImDrawCmd& cmd : list.CmdBuffer) {
    if (cmd.UserCallback) {
      // Nothing of ours queues callbacks; ImGui's reset marker needs no state of its own here.
      if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
      continue;
    }
    const float minX = (cmd.ClipRect.x - clipOffset.x) * clipScale.x, minY = (cmd.ClipRect.y - clipOffset.y) * clipScale.y;
    const float maxX = (cmd.ClipRect.z - clipOffset.x) * clipScale.x, maxY = (cmd.ClipRect.w - clipOffset.y) * clipScale.y;
    // An empty clip rectangle shows nothing, and glScissor rejects a negative width or height.
    if (maxX <= minX || maxY <= minY || cmd.ElemCount == 0) continue;
    // GL measures the scissor box from the bottom edge. In a 600 pixel high framebuffer, a clip
    // from y 100 to 150 starts at 600 - 150 = 450 and is 50 high.
    glScissor(int(minX), int(framebufferHeight - maxY), int(maxX - minX), int(maxY - minY));
    const bool solid = cmd.TextureId == solidFillTexture();
    const ShaderProgram* program = &programs_[depthTested_ ? 1 : 0][solid ? 1 : 0];
    if (program != bound) {
      program->use();
      bound = program;
    }
    // Solid commands leave the texture binding alone, so boundTexture still holds for the next
    // textured one.
    if (!solid && cmd.TextureId != boundTexture) {
      glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<uintptr_t>(cmd.TextureId)));
      boundTexture = cmd.TextureId;
    }
    if (cmd.VtxOffset != layoutAt) {
      setVertexLayout(cmd.VtxOffset, withDepth);
      layoutAt = cmd.VtxOffset;
    }
    // The index offset is in bytes: IdxOffset 300 with 16-bit indices starts at byte 600.
    glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), indexType(),
                   reinterpret_cast<void*>(size_t(cmd.IdxOffset) * sizeof(ImDrawIdx)));
  }
}

void ImGuiGlBackend::render(ImDrawData* data) {
  if (!live_ || !data) return;
  const Vec2 scale(data->FramebufferScale.x, data->FramebufferScale.y);
  // Truncated to whole pixels, so the viewport and the scissor flip work from the same height.
  const Vec2 framebuffer(float(int(data->DisplaySize.x * scale.x)), float(int(data->DisplaySize.y * scale.y)));
  if (framebuffer.x <= 0 || framebuffer.y <= 0 || data->TotalVtxCount == 0) return;
  const Vec2 displayPos(data->DisplayPos.x, data->DisplayPos.y);
  beginState(displayPos, Vec2(data->DisplaySize.x, data->DisplaySize.y), framebuffer, false);
  for (int n = 0; n < data->CmdListsCount; ++n) drawList(*data->CmdLists[n], nullptr, displayPos, scale, framebuffer.y);
  endState();
}

void ImGuiGlBackend::renderDepthTested(const ImDrawList& list, std::span<const float> vertexDepth, Vec2 displaySize) {
  // Depths pair with vertices by index, so a count that differs draws nothing; too few would make
  // GL read past the end of the depth buffer.
  if (!live_ || list.VtxBuffer.Size == 0 || vertexDepth.size() != size_t(list.VtxBuffer.Size)) return;
  const Vec2 framebuffer(float(int(displaySize.x)), float(int(displaySize.y)));
  if (framebuffer.x <= 0 || framebuffer.y <= 0) return;
  beginState(Vec2(0, 0), displaySize, framebuffer, true);
  // No clip offset or scale: the list's coordinates are already framebuffer pixels.
  drawList(list, vertexDepth.data(), Vec2(0, 0), Vec2(1, 1), framebuffer.y);
  endState();
}

void ImGuiGlBackend::shutdown() {
  // The destructor calls this too, so a second call must do nothing.
  if (!live_) return;
  glDeleteBuffers(1, &vertices_);
  glDeleteBuffers(1, &depths_);
  glDeleteBuffers(1, &indices_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteTextures(1, &fontTexture_);
  for (auto& byFill : programs_)
    for (ShaderProgram& p : byFill) p = ShaderProgram();
  // The caller owns the ImGui context and may have destroyed it already; GetIO needs a current
  // one.
  if (ImGui::GetCurrentContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->SetTexID(nullptr);
    io.BackendRendererName = nullptr;
    io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
  }
  live_ = false;
}

}  // namespace eng::render
