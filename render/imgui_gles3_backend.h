#pragma once
// Dear ImGui's OpenGL 3 renderer built for a GLES 3 context, under names of its own so it
// can sit beside the desktop build that Debian's libimgui already carries.
struct ImDrawData;

bool ImGuiGles3_Init(const char* glslVersion);
void ImGuiGles3_Shutdown();
void ImGuiGles3_NewFrame();
void ImGuiGles3_RenderDrawData(ImDrawData* drawData);
