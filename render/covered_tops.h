#pragma once
#include "platform/base/math.h"
#include "render/camera_view.h"
#include "render/scene_draw_list.h"

namespace eng::render {

// Fog as the mesh shader takes it at a world point: 0 clear, 1 wholly the fog's colour.
// `fogRange` is its start and end, world units from the camera.
float fogAt(const CameraView& view, Vec2 fogRange, Vec3 world);

// Big flat boxes lie in each other (an island's beach under its grass, the sea under
// both), and the part of a box's top inside another opaque box can never be seen; yet a
// software rasteriser pays for every pixel of it, several times the screen. Each
// axis-aligned opaque box whose top runs inside other such boxes is drawn instead as its
// four sides and the pieces of its top left showing, all as planes, when that changes no
// pixel: the camera is above its top and its fog is the same at all its corners (all
// clear or all fogged, as the shader takes fog per corner). Answers how many boxes it
// split.
size_t splitCoveredTops(SceneDrawList& list, const CameraView& view, Vec2 fogRange);

}  // namespace eng::render
