#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ui_mesh.h"

namespace tw {

class Canvas;
class SceneObject;
class Texture;

// Draws every root canvas over what is already in the frame, lowest sorting order first,
// each in hierarchy order. Needs the GL context; GlRenderer calls it after the 3-D pass.
class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer() = default;
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(bool gles);
  // Frees the GL objects; only while the context exists.
  void Release();
  void Draw(glm::ivec2 drawableSize);

  int LastDrawCount() const { return drawCount; }
  int LastVertexCount() const { return static_cast<int>(vertices.size()); }

 private:
  struct Command {
    std::shared_ptr<Texture> texture;
    size_t firstIndex = 0;
    size_t indexCount = 0;
    bool clipped = false;
    glm::ivec4 clip{0};  // x, y, width, height in drawable pixels, y down
  };
  struct GpuTexture {
    std::weak_ptr<Texture> source;
    unsigned id = 0;
    uint32_t version = 0;
  };
  void Walk(SceneObject& object, Canvas& canvas, float alpha, bool clipped, glm::vec4 clip);
  // The keyboard focus ring, over everything.
  void AddFocusRing();
  void AddFrame(glm::vec2 lo, glm::vec2 hi, float width, glm::vec4 color);
  unsigned Bind(const std::shared_ptr<Texture>& texture);
  void ReleaseUnused();

  bool ready = false;
  unsigned program = 0;
  unsigned vao = 0;
  unsigned vbo = 0;
  unsigned ibo = 0;
  unsigned white = 0;
  int uScreen = -1;
  int uTexture = -1;
  std::unordered_map<uint64_t, GpuTexture> textures;
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Command> commands;
  std::vector<Canvas*> roots;
  UiMesh scratch;
  glm::ivec2 target{0};
  int drawCount = 0;
  int framesSinceRelease = 0;
};

}  // namespace tw
