// Compiles ImGui's own OpenGL 3 renderer source for GLES 3 (the prebuilt desktop one
// raises GL errors on an ES context). Every name that is not file-local is renamed so
// that the two builds never meet at link time.
#define IMGUI_IMPL_OPENGL_ES3
#define ImGui_ImplOpenGL3_Data ImGuiGles3_Data
#define ImGui_ImplOpenGL3_Init ImGuiGles3_Init
#define ImGui_ImplOpenGL3_Shutdown ImGuiGles3_Shutdown
#define ImGui_ImplOpenGL3_NewFrame ImGuiGles3_NewFrame
#define ImGui_ImplOpenGL3_RenderDrawData ImGuiGles3_RenderDrawData
#define ImGui_ImplOpenGL3_CreateFontsTexture ImGuiGles3_CreateFontsTexture
#define ImGui_ImplOpenGL3_DestroyFontsTexture ImGuiGles3_DestroyFontsTexture
#define ImGui_ImplOpenGL3_CreateDeviceObjects ImGuiGles3_CreateDeviceObjects
#define ImGui_ImplOpenGL3_DestroyDeviceObjects ImGuiGles3_DestroyDeviceObjects
#include "imgui_impl_opengl3.cpp"
