#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/kept_picture.h"
#include "engine/render/mesh_batcher.h"
#include "engine/render/render_settings.h"

namespace tw {

class Camera;
class Platform;
class Mesh;
class ParticleSystem;
class UiRenderer;

// Draws the main camera's view into the platform's window: the background gradient, then
// opaque meshes, then see-through ones back to front, then particles, then the UI canvases.
// Meshes are drawn instanced, a draw per batch of MeshBatcher, so draws do not grow with the
// number of objects; what stood still a while is one more draw of the batcher's still mesh.
// A frame whose scene is the last frame's (nothing the batcher watches changed, nor the
// background, the light, the drawable size, and no particles show) keeps its picture before
// the UI is drawn (KeptPicture); the frames after it put that picture up instead of drawing
// the scene, until anything changes. The UI is drawn over it as always.
// Needs the window's GL context.
class GlRenderer : public FrameRenderer {
 public:
  explicit GlRenderer(Platform& platform);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders; false (with a logged reason) when the GL context cannot.
  bool Init();
  // Draws and presents the frame.
  void Render() override;
  // Draws the frame into the back buffer without presenting it.
  void Draw();
  // The back buffer as drawn by the last Draw (drawable pixels), resolved as it is presented.
  Image Capture() const;

  // Draw calls of the 3-D pass (putting up the kept picture counts as one), and of the UI pass.
  int LastDrawCount() const { return drawCount; }
  // Of the 3-D pass's, those of the still mesh (MeshBatcher).
  int LastStillDrawCount() const { return stillDrawCount; }
  // Whether the last Draw put up the picture kept from an earlier frame instead of drawing
  // the scene.
  bool ShowedKeptPicture() const { return keptShown; }
  int LastUiDrawCount() const;
  // Vertices the UI pass built in the last Draw.
  int UiVertexCount() const;

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    int indexCount = 0;
  };
  const GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
  void ReleaseUnused();
  void UploadInstances();
  void PointInstanceAttributes(size_t offset, size_t stride);
  void PointInstancesAt(size_t first);
  void UploadStill();
  void DrawStill(const glm::vec3& towardCamera);
  void DrawBatch(const MeshBatcher::Batch& batch, size_t first);
  void DrawScene(glm::ivec2 size);
  void DrawParticles(const glm::mat4& viewProjection, const glm::mat4& view);
  static bool HasParticles(const ParticleSystem& system);
  static bool AnyParticles();

  // What the scene's picture depends on besides what MeshBatcher::Gather watches (a size of
  // another shape changes the projection, one of the same shape only this).
  struct SceneLook {
    const Camera* camera = nullptr;
    glm::ivec2 size{0};
    glm::vec4 top{0.0f}, bottom{0.0f};
    RenderSettings light;
    bool operator==(const SceneLook&) const = default;
  };

  struct ParticleVertex {
    glm::vec3 position;
    glm::vec2 corner;
    glm::vec4 color;
  };

  Platform& platform;
  bool ready = false;
  unsigned litProgram = 0;
  unsigned gradientProgram = 0;
  unsigned emptyVao = 0;
  unsigned particleProgram = 0;
  unsigned particleVao = 0;
  unsigned particleVbo = 0;
  std::vector<ParticleVertex> particleVertices;
  std::unordered_map<uint64_t, GpuMesh> meshes;
  GpuMesh still;  // the batcher's still mesh
  uint64_t stillUploaded = 0;
  unsigned instanceVbo = 0;
  MeshBatcher batcher;
  // Where each batch's instances start in the instance buffer, opaque batches first.
  std::vector<size_t> batchFirst;
  int framesSinceRelease = 0;
  int drawCount = 0;
  int stillDrawCount = 0;
  KeptPicture kept;
  std::optional<SceneLook> lastLook;  // none after a frame with particles or no scene
  bool keptShown = false;
  std::unique_ptr<UiRenderer> ui;
  struct Uniforms {
    int viewProjection = -1, lightDir = -1, lightColor = -1, wrap = -1, ambientSky = -1,
        ambientGround = -1, rimColor = -1, viewDir = -1;
    int particleViewProjection = -1, particleShape = -1;
    int top = -1, bottom = -1;
  } u;
};

}  // namespace tw
