#pragma once
#include <string>

namespace eng::render {

// Takes every pending GL error; "" when there was none, else their codes in hex.
std::string takeGlErrors();

}  // namespace eng::render
