#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace tw {

class MeshRenderer;
class RendererSwitch;
class SceneObject;

// Building pieces shared by the game's templates, so every block is drawn in one style:
// soft lit shapes with thin darker lines along their edges.
namespace parts {

// Width of the lines along a block's edges, in world units.
constexpr float EDGE = 0.03f;

// A child object at a local position and scale.
SceneObject& Node(SceneObject& parent, const char* name, glm::vec3 position,
                  glm::vec3 scale = glm::vec3(1.0f));
// A renderer of `mesh` on `object`, with its own material of `color` and edge lines of width
// `edge` (boxes only; 0 for none).
MeshRenderer& AddMesh(SceneObject& object, glm::vec4 color, float edge = EDGE,
                      std::shared_ptr<const Mesh> mesh = Mesh::Cube());
// A part of a block; its renderer starts off and the block switches it.
RendererSwitch& Part(SceneObject& parent, const char* name, glm::vec3 position, glm::vec3 scale,
                     glm::vec4 color, float edge = EDGE,
                     std::shared_ptr<const Mesh> mesh = Mesh::Cube());
// A part that is drawn exactly while `leader` is: marks on a body switched as one.
MeshRenderer& Follower(SceneObject& parent, MeshRenderer& leader, const char* name,
                       glm::vec3 position, glm::vec3 scale, glm::vec4 color, float edge = 0.0f,
                       std::shared_ptr<const Mesh> mesh = Mesh::Cube());
// The same small square on all six faces of a unit cube centred on `parent`, following
// `leader`; `hollow` makes it a frame of bars `bar` wide instead of a filled square.
void FaceMarks(SceneObject& parent, MeshRenderer& leader, float size, glm::vec4 color, bool hollow,
               float bar = 0.08f);
// The seam shown where a fused cube meets its partner: a glowing square band around the
// joint, flat in the object's xz plane (the fusion step turns its y towards the partner).
// Inactive until shown.
SceneObject& FusionEdge(SceneObject& parent, glm::vec4 color);
// What is left of a killed cube: a burst of its pieces and a fading ghost. Inactive until
// shown; each showing bursts again.
SceneObject& KillEffect(SceneObject& parent, glm::vec4 color);

}  // namespace parts
}  // namespace tw
