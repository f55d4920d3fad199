#pragma once
#include <vector>

#include "render/camera_view.h"
#include "render/ui_painter.h"

namespace eng {
class Scene;
}

namespace eng::render {

// The TextLabel3D texts of the scene as the camera sees them, far to near. A label's
// screen height follows its world size and distance; labels behind the camera, or
// smaller than `minPixels`, are left out. A label stands one line height out of what it
// is written on: its pixels are tested against the world's depth at its object's
// position brought that much nearer to the camera, so that the pad or board it lies on
// never cuts it, while the worker or a machine standing in front of it hides it.
std::vector<ScreenLabel> collectWorldLabels(const Scene& scene, const CameraView& view, float minPixels = 3.0f);

}  // namespace eng::render
