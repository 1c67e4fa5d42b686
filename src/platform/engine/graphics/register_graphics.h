#pragma once

namespace engine {

// Declares the graphics component classes with their scene-file fields, in every build (the
// headless runner loads the same scenes as the window):
//   Camera: fieldOfView, nearClipPlane, farClipPlane, depth, clearFlags ("Skybox", "SolidColor",
//     "Depth", "Nothing"), backgroundColor, cullingMask
//   MeshRenderer: mesh ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"), material
//   Light: type ("Directional"), color, intensity
//   RenderSettings: ambientLight
//   ColorGrading: saturation (operation set_saturation)
//   OutlineEffect: lineColor, lineWidth
// Safe to call more than once.
void registerGraphicsComponents();

}  // namespace engine
