/*
 * Turns the active UI tree into one vertex list, one index list and an ordered list of draw
 * commands, then draws them over the frame. Walk goes depth first from each root canvas, handing
 * opacity and clip box down and appending each graphic's batches in drawable pixels; the focus
 * ring is appended last. Depth testing is off, so the order in the lists is the paint order, and a
 * batch may join only the command just before it. Textures are uploaded when a command binds them,
 * and a periodic sweep deletes those whose owner is gone. Init has to succeed before Draw does
 * anything.
 */
#include "engine/render/ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/texture.h"

namespace tw {

namespace {

// Positions arrive in drawable pixels with y down: on an 800 by 600 target, (0, 0) maps to (-1, 1)
// and (800, 600) to (1, -1). The locations must match the attribute indices set in Init. In
// aShape, xy is half the box size and z the corner radius; a radius of 0 skips the rounding.
constexpr const char* UI_VERTEX = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                     0.0, 1.0);
}
)";

// Rounded corners from the distance to a rounded box, smoothed over one pixel.
constexpr const char* UI_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vShape;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (vShape.z > 0.0) {
    vec2 q = abs(vLocal) - (vShape.xy - vShape.z);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float aa = max(fwidth(d), 1e-4);
    c.a *= clamp(0.5 - d / aa, 0.0, 1.0);
  }
  fragColor = c;
}
)";

// Counted in Draw calls that get past the early return, so about ten seconds at 60 frames a
// second.
constexpr int RELEASE_EVERY_FRAMES = 600;

// The focus ring: a bright band in a dark edge, a little outside what has the focus, so it
// reads on light and dark screens alike. Window pixels.
constexpr float RING_GAP = 5.0f;
constexpr float RING_WIDTH = 4.0f;
constexpr float RING_EDGE = 2.0f;
constexpr glm::vec4 RING_COLOR{1.0f, 0.76f, 0.15f, 1.0f};
constexpr glm::vec4 RING_EDGE_COLOR{0.08f, 0.08f, 0.12f, 0.85f};

// Boxes are x, y, width, height. Boxes that do not meet give a size of 0, never a negative one:
// (0, 0, 100, 100) with (80, 50, 100, 100) gives (80, 50, 20, 50).
glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
  const glm::vec2 lo = glm::max(glm::vec2(a), glm::vec2(b));
  const glm::vec2 hi =
      glm::min(glm::vec2(a) + glm::vec2(a.z, a.w), glm::vec2(b) + glm::vec2(b.z, b.w));
  return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

// Whether a window rect, scaled to drawable pixels, meets a clip box (x, y, width, height).
bool Overlaps(const UiRect& r, float pixelScale, glm::vec4 clip) {
  const glm::vec2 lo = r.min * pixelScale;
  const glm::vec2 hi = r.Max() * pixelScale;
  // Strict comparisons, so a rect that only touches the edge of the clip box does not count as
  // meeting it.
  return lo.x < clip.x + clip.z && hi.x > clip.x && lo.y < clip.y + clip.w && hi.y > clip.y;
}

}  // namespace

// On a failed compile nothing else is created and `ready` stays false, which turns Draw into a
// no-op.
bool UiRenderer::Init(bool gles) {
  program = CompileProgram("ui", UI_VERTEX, UI_FRAGMENT, gles);
  if (!program) return false;
  uScreen = glGetUniformLocation(program, "uScreen");
  uTexture = glGetUniformLocation(program, "uTexture");
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // The vertex array records this index buffer binding, and each attribute records the vertex
  // buffer bound when it is set, so both buffers are bound while `vao` is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto attrib = [&](GLuint index, GLint n, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  attrib(0, 2, offsetof(UiVertex, position));
  attrib(1, 2, offsetof(UiVertex, uv));
  attrib(2, 4, offsetof(UiVertex, color));
  attrib(3, 2, offsetof(UiVertex, local));
  attrib(4, 3, offsetof(UiVertex, shape));
  glBindVertexArray(0);
  // Stands in when a batch has no texture: sampling white leaves the vertex colour unchanged, so
  // plain shapes need no second shader.
  const uint8_t pixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  // GL's default minifying filter expects mipmaps; without this the one-level texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  ready = true;
  return true;
}

// Ids go back to 0, so a second call deletes nothing twice, and the emptied cache makes Bind
// upload again after a new Init.
void UiRenderer::Release() {
  for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
  textures.clear();
  if (white) glDeleteTextures(1, &white);
  if (vbo) glDeleteBuffers(1, &vbo);
  if (ibo) glDeleteBuffers(1, &ibo);
  if (vao) glDeleteVertexArrays(1, &vao);
  if (program) glDeleteProgram(program);
  white = vbo = ibo = vao = program = 0;
  ready = false;
}

unsigned UiRenderer::Bind(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
    glBindTexture(GL_TEXTURE_2D, white);
    return white;
  }
  // Creates an entry with id 0 on first sight, which the next test uses to tell a new texture from
  // a cached one.
  GpuTexture& t = textures[texture->Id()];
  if (t.id == 0) {
    glGenTextures(1, &t.id);
    // Held weakly, so the cache does not keep the texture alive and ReleaseUnused can notice its
    // end.
    t.source = texture;
  }
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Pixels are sent only when the version differs from the one last uploaded. A new entry starts
  // at 0, so a texture has to report another number to get its first upload. The filter is set
  // here too, so a change of `smooth` shows only with the next version.
  if (t.version != texture->Version()) {
    t.version = texture->Version();
    // Rows are tightly packed. With GL's default alignment of 4, a 5-pixel Alpha8 row would be
    // read as 8 bytes and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture->GetFormat() == Texture::Format::Alpha8) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture->Width(), texture->Height(), 0, GL_RED,
                   GL_UNSIGNED_BYTE, texture->Pixels().data());
      // Coverage reads as white with that alpha, so one shader draws glyphs and pictures.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, texture->Pixels().data());
    }
    const GLint filter = texture->smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return t.id;
}

// Runs at the end of Draw, while `commands` still holds this frame's textures, so those survive
// the sweep even if everyone else has let go.
void UiRenderer::ReleaseUnused() {
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

// Opacity and clip are passed by value, so a change here reaches this object and its descendants
// but not its siblings. An object's own graphics are appended before its children's, which puts
// children on top.
void UiRenderer::Walk(SceneObject& o, Canvas& canvas, float alpha, bool clipped, glm::vec4 clip) {
  if (!o.ActiveSelf()) return;
  for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
    if (!g->Enabled()) continue;
    // Under a parent opacity of 0.5, a group of 0.8 gives 0.4, or 0.8 when it ignores its parents.
    alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
  }
  // A faded-out subtree draws nothing at all.
  if (alpha <= 0.0f) return;
  RectTransform* rect = o.GetComponent<RectTransform>();
  // Handled before the graphics, so a mask clips those on its own object as well. Nested masks
  // narrow the box.
  if (RectMask* mask = o.GetComponent<RectMask>(); mask && mask->Enabled() && rect) {
    const UiRect r = rect->ScreenRect();
    const float px = canvas.PixelScale();
    const glm::vec4 box(r.min * px, r.size * px);
    clip = clipped ? Intersect(clip, box) : box;
    clipped = true;
    if (clip.z <= 0.0f || clip.w <= 0.0f) return;
  }
  const auto graphics = o.GetComponents<Graphic>();
  if (!graphics.empty() && rect) {
    const glm::mat3 toCanvas = rect->CanvasMatrix();
    // The scale given to Populate: with canvas scales of 2 and 1.5 and an x axis of length 0.5 it
    // is 1.5. The lower bound keeps a rect squashed to nothing from making the axis factor 0.
    const float ppu = canvas.ScaleFactor() * canvas.PixelScale() *
                      std::max(glm::length(glm::vec2(toCanvas[0])), 1e-4f);
    for (Graphic* g : graphics) {
      if (!g->Enabled() || g->GetColor().a * g->Tint().a <= 0.0f) continue;
      const bool graphicClipped = clipped && g->maskable;
      // Clipped away whole (a row scrolled out of its list): nothing to build.
      if (graphicClipped && !Overlaps(rect->ScreenRect(), canvas.PixelScale(), clip)) continue;
      scratch.Clear();
      g->Populate(scratch, ppu);
      for (UiBatch& b : scratch.batches) {
        if (b.indices.empty()) continue;
        // Batch indices count from the batch's own first vertex; with 40 vertices already stored,
        // index 2 becomes 42.
        const auto base = static_cast<uint32_t>(vertices.size());
        for (UiVertex v : b.vertices) {
          // The third component of 1 lets the matrix apply its translation. Only position and
          // alpha are changed; `local` and `shape` keep the units Populate wrote.
          v.position = canvas.CanvasToDrawable(glm::vec2(toCanvas * glm::vec3(v.position, 1.0f)));
          v.color.a *= alpha;
          vertices.push_back(v);
        }
        // Compares with the last command only, as reaching further back would change the paint
        // order: textures A, B, A make three commands. The clip box matters only when clipping,
        // and is compared in the whole pixels it is stored in.
        const bool sameState = !commands.empty() && commands.back().texture == b.texture &&
                               commands.back().clipped == graphicClipped &&
                               (!graphicClipped || commands.back().clip == glm::ivec4(clip));
        if (!sameState) {
          Command c;
          c.texture = b.texture;
          c.firstIndex = indices.size();
          c.clipped = graphicClipped;
          c.clip = glm::ivec4(clip);
          commands.push_back(c);
        }
        for (uint32_t i : b.indices) indices.push_back(base + i);
        // A command's indices stay in one unbroken run because they are appended while it is the
        // last command.
        commands.back().indexCount += b.indices.size();
      }
    }
  }
  for (Transform* child : o.GetTransform().Children()) {
    Walk(child->Object(), canvas, alpha, clipped, clip);
  }
}

// Appends a hollow, untextured, unclipped rectangle whose bars lie inside `lo` to `hi`. It joins
// the last command if that has the same state, so the ring's three frames share one draw.
void UiRenderer::AddFrame(glm::vec2 lo, glm::vec2 hi, float width, glm::vec4 color) {
  if (commands.empty() || commands.back().texture || commands.back().clipped) {
    Command c;
    c.firstIndex = indices.size();
    commands.push_back(c);
  }
  UiBatch bars;
  auto bar = [&](glm::vec2 a, glm::vec2 b) {
    UiVertex v[4];
    const glm::vec2 corners[4] = {{a.x, b.y}, {a.x, a.y}, {b.x, a.y}, {b.x, b.y}};
    for (int i = 0; i < 4; ++i) {
      v[i].position = corners[i];
      v[i].color = color;
    }
    bars.AddQuad(v[0], v[1], v[2], v[3]);
  };
  // Top and bottom bars take the full width and the side bars fit between them. Overlapping
  // corners would be blended twice and show darker in the translucent edge colour.
  bar(lo, {hi.x, lo.y + width});
  bar({lo.x, hi.y - width}, hi);
  bar({lo.x, lo.y + width}, {lo.x + width, hi.y - width});
  bar({hi.x - width, lo.y + width}, {hi.x, hi.y - width});
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), bars.vertices.begin(), bars.vertices.end());
  for (uint32_t i : bars.indices) indices.push_back(base + i);
  commands.back().indexCount += bars.indices.size();
}

void UiRenderer::AddFocusRing() {
  const EventSystem* events = EventSystem::Current();
  if (!events || !events->Focus().IsRingVisible()) return;
  // Focused() is used without a null check, so a visible ring must imply a focused object.
  const RectTransform* rect = events->Focus().Focused()->GetComponent<RectTransform>();
  const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  if (!canvas) return;
  const float px = canvas->PixelScale();
  const UiRect r = rect->ScreenRect();
  // The ring grows outward from the rect. With a pixel scale of 2 and a left side at 100, `lo.x`
  // is 178; the outer edge runs to 182, the band to 190 and the inner edge to 194, leaving 6
  // drawable pixels before the rect at 200.
  const glm::vec2 lo = (r.min - RING_GAP - RING_WIDTH - RING_EDGE) * px;
  const glm::vec2 hi = (r.Max() + RING_GAP + RING_WIDTH + RING_EDGE) * px;
  AddFrame(lo, hi, RING_EDGE * px, RING_EDGE_COLOR);
  AddFrame(lo + RING_EDGE * px, hi - RING_EDGE * px, RING_WIDTH * px, RING_COLOR);
  const glm::vec2 inner((RING_EDGE + RING_WIDTH) * px);
  AddFrame(lo + inner, hi - inner, RING_EDGE * px, RING_EDGE_COLOR);
}

void UiRenderer::Draw(glm::ivec2 drawableSize) {
  // Cleared ahead of the early return, so a skipped frame reports zero draws and vertices.
  drawCount = 0;
  vertices.clear();
  indices.clear();
  commands.clear();
  if (!ready || drawableSize.x <= 0 || drawableSize.y <= 0) return;
  target = drawableSize;
  Canvas::Roots(roots);
  for (Canvas* canvas : roots) {
    if (!canvas->IsActiveAndEnabled()) continue;
    Walk(canvas->Object(), *canvas, 1.0f, false, glm::vec4(0.0f));
  }
  AddFocusRing();
  if (!commands.empty()) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glUniform2f(uScreen, static_cast<float>(drawableSize.x), static_cast<float>(drawableSize.y));
    glUniform1i(uTexture, 0);
    // Bind works on the active unit, so unit 0, which the sampler reads, is chosen before the
    // loop.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    for (const Command& c : commands) {
      if (c.clipped) {
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from the bottom.
        glScissor(c.clip.x, drawableSize.y - c.clip.y - c.clip.w, c.clip.z, c.clip.w);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      Bind(c.texture);
      // With an index buffer bound, the pointer argument is a byte offset: first index 6 means 24.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(c.firstIndex * sizeof(uint32_t)));
      ++drawCount;
    }
    // A scissor or depth mask left as it was would also limit later clears. Depth testing and
    // culling stay off, so a later pass has to set what it needs.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
  }
  if (++framesSinceRelease >= RELEASE_EVERY_FRAMES) {
    framesSinceRelease = 0;
    ReleaseUnused();
  }
}

}  // namespace tw
