/*
 * Draws a frame with OpenGL: a background gradient, lit meshes, particles and then the UI, and can
 * read the finished picture back. Init must succeed before a frame is drawn. Each frame the
 * batcher gathers the scene's meshes into merged still geometry and instanced batches; changed
 * instances go into one shared buffer, and the draws read their slices of it. When nothing in the
 * scene has changed, a kept picture replaces the scene drawing, while the UI is still drawn on
 * top. Mesh buffers are made on first use and freed some time after their mesh is gone.
 */
#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "engine/render/ui_renderer.h"
#include "engine/scene/scene_object.h"

namespace tw {

namespace {

// One instance per drawn object: its pose and material come as per-instance attributes.
constexpr const char* LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aEmissionRim;
layout(location = 11) in vec4 aEdgeColor;
layout(location = 12) in vec4 aScaleEdge;
layout(location = 13) in float aUnlit;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vLocalPosition;
out vec3 vLocalNormal;
flat out vec4 vColor;
flat out vec4 vEmissionRim;
flat out vec4 vEdgeColor;
flat out vec4 vScaleEdge;
flat out float vUnlit;
void main() {
  vNormal = aNormalMatrix * aNormal;
  vLocalPosition = aPosition;
  vLocalNormal = aNormal;
  vColor = aColor;
  vEmissionRim = aEmissionRim;
  vEdgeColor = aEdgeColor;
  vScaleEdge = aScaleEdge;
  vUnlit = aUnlit;
  gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

// Soft wrapped key light over a sky/ground ambient, a faint rim, and for box meshes lines
// along the edges, measured in world units so stretched parts get lines as thin as cubes'.
constexpr const char* LIT_FRAGMENT = R"(
in vec3 vNormal;
in vec3 vLocalPosition;
in vec3 vLocalNormal;
flat in vec4 vColor;
flat in vec4 vEmissionRim;
flat in vec4 vEdgeColor;
flat in vec4 vScaleEdge;
flat in float vUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uWrap;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uRimColor;
uniform vec3 uViewDir;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 emission = vEmissionRim.rgb;
  float edge = vScaleEdge.w;
  vec3 n = normalize(vNormal);
  float diffuse = clamp((dot(n, uLightDir) + uWrap) / (1.0 + uWrap), 0.0, 1.0);
  diffuse = diffuse * diffuse * (3.0 - 2.0 * diffuse);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float rim = pow(1.0 - clamp(dot(n, uViewDir), 0.0, 1.0), 3.0) * vEmissionRim.a;
  vec3 lit = vColor.rgb * (ambient + uLightColor * diffuse) + uRimColor * rim + emission;
  vec3 rgb = mix(lit, vColor.rgb + emission, clamp(vUnlit, 0.0, 1.0));
  // A see-through face keeps its edge lines as solid as they are on an opaque one.
  float edgeCover = 0.0;
  if (edge > 0.0) {
    vec3 d = (0.5 - abs(vLocalPosition)) * vScaleEdge.xyz + abs(vLocalNormal) * 1.0e4;
    float e = min(d.x, min(d.y, d.z));
    float aa = max(fwidth(e), 1.0e-4);
    float k = 1.0 - smoothstep(edge - aa, edge + aa, e);
    edgeCover = k * vEdgeColor.a;
    rgb = mix(rgb, vEdgeColor.rgb, edgeCover);
  }
  fragColor = vec4(rgb, max(vColor.a, edgeCover));
}
)";

// Camera-facing particles: corner offsets come in the vertex, the shape is cut out here.
constexpr const char* PARTICLE_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The corner runs from -1 to 1 on both axes, so r is 1 at the middle of a side and about 1.41 in a
// corner. Shape 1 is the bubble, 2 a square, and other values give a soft disc: solid up to r =
// 0.55, half covered at 0.775 and gone at 1.
constexpr const char* PARTICLE_FRAGMENT = R"(
in vec2 vCorner;
in vec4 vColor;
uniform int uShape;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float aa = max(fwidth(r), 1.0e-3);
  float a;
  if (uShape == 1) {
    // A bubble: a thin bright ring with a faint fill and a small highlight.
    float ring = 1.0 - smoothstep(0.1 - aa, 0.1 + aa, abs(r - 0.86));
    float fill = (1.0 - smoothstep(0.86 - aa, 0.86 + aa, r)) * 0.18;
    float spot = 1.0 - smoothstep(0.12, 0.12 + aa * 2.0, length(vCorner - vec2(-0.36, 0.36)));
    a = max(max(ring, fill), spot);
  } else if (uShape == 2) {
    vec2 q = abs(vCorner);
    float m = max(q.x, q.y);
    a = 1.0 - smoothstep(0.9 - aa, 0.9 + aa, m);
  } else {
    a = 1.0 - smoothstep(0.55, 1.0, r);
  }
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// One triangle over the whole screen, from the vertex index alone.
constexpr const char* GRADIENT_VERTEX = R"(
out float vHeight;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vHeight = p.y;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// A faint dither keeps the soft gradient from banding.
constexpr const char* GRADIENT_FRAGMENT = R"(
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
  float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  vec3 rgb = mix(uBottom.rgb, uTop.rgb, clamp(vHeight, 0.0, 1.0));
  fragColor = vec4(rgb + (noise - 0.5) / 255.0, 1.0);
}
)";

// Counted in drawn frames, so about ten seconds at 60 frames per second.
constexpr int RELEASE_EVERY_FRAMES = 600;
// The lit shader's per-instance attributes take these locations (a mat4, a mat3, five more).
constexpr unsigned FIRST_INSTANCE_ATTRIBUTE = 2;
// The mat4 fills 2 to 5, the mat3 6 to 8 and the other five 9 to 13. These numbers must agree with
// the layout in LIT_VERTEX and with PointInstanceAttributes.
constexpr unsigned LAST_INSTANCE_ATTRIBUTE = 13;

}  // namespace

// One shared object for the process. DrawScene compares it with a copy from the frame before, so
// an edit to it shows without any notice being sent.
RenderSettings& RenderSettings::I() {
  static RenderSettings settings;
  return settings;
}

// Makes no GL calls; the GL objects come from Init and, for meshes, from the first draw that needs
// them.
GlRenderer::GlRenderer(Platform& platform) : platform(platform) {}

// Init can stop halfway, so objects made there are checked one by one. A mesh entry is stored with
// all three of its names already created and needs no such check.
GlRenderer::~GlRenderer() {
  if (!platform.HasWindow()) return;  // the context went with the window
  if (ui) ui->Release();
  kept.Release();
  for (auto& [id, m] : meshes) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  }
  if (still.vao) {
    glDeleteBuffers(1, &still.vbo);
    glDeleteBuffers(1, &still.ibo);
    glDeleteVertexArrays(1, &still.vao);
  }
  if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
  if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
  if (particleVao) glDeleteVertexArrays(1, &particleVao);
  if (particleVbo) glDeleteBuffers(1, &particleVbo);
  if (particleProgram) glDeleteProgram(particleProgram);
  if (litProgram) glDeleteProgram(litProgram);
  if (gradientProgram) glDeleteProgram(gradientProgram);
}

// The ready flag is set as the very last step. After a failure at any point Draw and Capture
// therefore return early, and what was created so far is left to the destructor.
bool GlRenderer::Init() {
  if (!platform.HasWindow()) {
    Log::Error("the renderer needs a window");
    return false;
  }
  const bool gles = platform.IsGLES();
  litProgram = CompileProgram("lit", LIT_VERTEX, LIT_FRAGMENT, gles);
  gradientProgram = CompileProgram("gradient", GRADIENT_VERTEX, GRADIENT_FRAGMENT, gles);
  particleProgram = CompileProgram("particle", PARTICLE_VERTEX, PARTICLE_FRAGMENT, gles);
  if (!litProgram || !gradientProgram || !particleProgram) return false;
  // A uniform that the GLSL compiler dropped gets location -1, which the glUniform calls silently
  // ignore.
  auto at = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  u.viewProjection = at(litProgram, "uViewProjection");
  u.lightDir = at(litProgram, "uLightDir");
  u.lightColor = at(litProgram, "uLightColor");
  u.wrap = at(litProgram, "uWrap");
  u.ambientSky = at(litProgram, "uAmbientSky");
  u.ambientGround = at(litProgram, "uAmbientGround");
  u.rimColor = at(litProgram, "uRimColor");
  u.viewDir = at(litProgram, "uViewDir");
  u.particleViewProjection = at(particleProgram, "uViewProjection");
  u.particleShape = at(particleProgram, "uShape");
  u.top = at(gradientProgram, "uTop");
  u.bottom = at(gradientProgram, "uBottom");
  // The gradient takes no vertex attributes, but a core profile context still refuses to draw
  // without a vertex array bound.
  glGenVertexArrays(1, &emptyVao);
  glGenBuffers(1, &instanceVbo);
  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleVbo);
  // The vertex array records the buffer and layout once. DrawParticles later replaces the buffer's
  // contents under the same name, so these pointers stay valid.
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<const void*>(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<const void*>(offsetof(ParticleVertex, corner)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
  glBindVertexArray(0);
  ui = std::make_unique<UiRenderer>();
  if (!ui->Init(gles)) return false;
  if (!kept.Init(gles)) return false;
  ready = true;
  return true;
}

// Returns the GPU copy of a mesh, creating it on the first request. Entries are found by mesh id
// and never refreshed, so changed geometry under an id already seen would not reach the GPU.
const GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
  auto it = meshes.find(mesh->Id());
  if (it != meshes.end()) return &it->second;
  GpuMesh m;
  // The entry does not keep the mesh alive; ReleaseUnused looks for sources that have expired.
  m.source = mesh;
  m.indexCount = static_cast<int>(mesh->Indices().size());
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(MeshVertex)),
               mesh->Vertices().data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(uint32_t)),
               mesh->Indices().data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  // Attributes 2 to 13 advance once per instance instead of once per vertex. They are enabled here
  // without a pointer, so PointInstancesAt has to run before this vertex array is drawn.
  for (unsigned a = FIRST_INSTANCE_ATTRIBUTE; a <= LAST_INSTANCE_ATTRIBUTE; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // Unbinding first keeps a later index buffer binding from being recorded in this mesh's vertex
  // array.
  glBindVertexArray(0);
  return &meshes.emplace(mesh->Id(), m).first->second;
}

// Frees the buffers of meshes that no longer exist. Draw calls it before the scene is gathered, so
// no batch of the current frame has been built yet.
void GlRenderer::ReleaseUnused() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.source.expired()) {
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      glDeleteVertexArrays(1, &it->second.vao);
      // The batcher is told while the entry still exists, since the id is read from it; erase then
      // yields the next valid iterator.
      batcher.Forget(it->first);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
}

// Describes one MeshInstance to the shader, reading from the bound array buffer into the bound
// vertex array, so both must be bound first. Offset and stride are parameters because the same
// layout is used for packed instances and for instance data embedded in each still vertex.
void GlRenderer::PointInstanceAttributes(size_t offset, size_t stride) {
  const auto at = [offset](size_t member) {
    return reinterpret_cast<const void*>(offset + member);
  };
  const auto step = static_cast<GLsizei>(stride);
  // A matrix attribute takes one location per column. The model's four columns lie 16 bytes apart
  // at locations 2 to 5; the normal matrix follows with three columns 12 bytes apart at 6 to 8.
  for (unsigned c = 0; c < 4; ++c) {
    glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, step,
                          at(offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
  }
  for (unsigned c = 0; c < 3; ++c) {
    glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, step,
                          at(offsetof(MeshInstance, normalMatrix) + c * sizeof(glm::vec3)));
  }
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, step, at(offsetof(MeshInstance, color)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, step, at(offsetof(MeshInstance, emissionRim)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, step, at(offsetof(MeshInstance, edgeColor)));
  glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, step, at(offsetof(MeshInstance, scaleEdge)));
  glVertexAttribPointer(13, 1, GL_FLOAT, GL_FALSE, step, at(offsetof(MeshInstance, unlit)));
}

// Selects a batch's slice by moving the attribute pointers instead of using a base instance in the
// draw call. For first = 8 the shader's instance 0 reads the ninth MeshInstance in the buffer.
void GlRenderer::PointInstancesAt(size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  PointInstanceAttributes(first * sizeof(MeshInstance), sizeof(MeshInstance));
}

// Copies the batcher's merged still mesh to the GPU when its id differs from the one uploaded
// last. Unchanged still geometry thus costs one comparison per frame.
void GlRenderer::UploadStill() {
  const MeshBatcher::Still& mesh = batcher.StillMesh();
  if (mesh.id == stillUploaded) return;
  stillUploaded = mesh.id;
  if (!still.vao) {
    glGenVertexArrays(1, &still.vao);
    glGenBuffers(1, &still.vbo);
    glGenBuffers(1, &still.ibo);
    glBindVertexArray(still.vao);
    glBindBuffer(GL_ARRAY_BUFFER, still.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, still.ibo);
    // Each vertex holds its mesh data followed by a full instance record. The MeshVertex offsets
    // are used with the larger stride, which requires the mesh part to sit at the very start of
    // StillVertex.
    constexpr auto STRIDE = static_cast<GLsizei>(sizeof(StillVertex));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, STRIDE,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, STRIDE,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    PointInstanceAttributes(offsetof(StillVertex, instance), sizeof(StillVertex));
    // No divisor is set here, unlike in Upload: the instance fields are repeated in each vertex
    // and advance with it, so a plain indexed draw feeds the same lit shader.
    for (unsigned a = 0; a <= LAST_INSTANCE_ATTRIBUTE; ++a) glEnableVertexAttribArray(a);
  } else {
    // The index buffer binding belongs to the vertex array and returns with it, but the array
    // buffer binding does not and must be made again before glBufferData.
    glBindVertexArray(still.vao);
    glBindBuffer(GL_ARRAY_BUFFER, still.vbo);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(StillVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  still.indexCount = static_cast<int>(mesh.indices.size());
  glBindVertexArray(0);
}

// Draws the merged geometry run by run. DrawScene must have set the lit program, its uniforms and
// the depth and culling state beforehand.
void GlRenderer::DrawStill(const glm::vec3& towardCamera) {
  if (!batcher.StillShown()) return;
  UploadStill();
  if (still.indexCount == 0) return;
  // Needed even right after an upload, because UploadStill leaves no vertex array bound.
  glBindVertexArray(still.vao);
  glFrontFace(GL_CW);
  for (const MeshBatcher::Still::Run& run : batcher.StillMesh().runs) {
    // The orthographic view sees a run's triangles from behind when the camera lies behind
    // their axis direction; face culling would drop every one of them.
    constexpr float BEHIND = -1.0e-3f;
    // A run facing (0, 1, 0) with the camera toward (0, -0.7, 0.7) gives -0.7 and is skipped. One
    // seen edge-on gives 0 and is drawn; the small margin keeps rounding from dropping it. A zero
    // facing also gives 0, so such a run is drawn from any side.
    if (run.count == 0 || glm::dot(run.facing, towardCamera) < BEHIND) continue;
    // The run counts indices while GL wants a byte offset: first = 36 becomes 144.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.first * sizeof(uint32_t)));
    ++drawCount;
    // Still draws are counted in both totals, so this number is a part of drawCount.
    ++stillDrawCount;
  }
}

// Packs the instances of all batches into one buffer and notes where each batch starts. Two opaque
// batches of 3 and 5 and a transparent one of 2 get the starts 0, 3 and 8.
void GlRenderer::UploadInstances() {
  const size_t total = batcher.InstanceCount();
  if (total == 0) return;
  // A fresh store each frame: the driver need not wait for last frame's draws to finish.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(MeshInstance)), nullptr,
               GL_STREAM_DRAW);
  size_t first = 0;
  batchFirst.clear();
  // Opaque before transparent is the order in which DrawScene walks batchFirst with a single
  // counter; changing one without the other would pair batches with the wrong instances.
  for (const auto* list : {&batcher.Opaque(), &batcher.Transparent()}) {
    for (const MeshBatcher::Batch& b : *list) {
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(MeshInstance)),
                      static_cast<GLsizeiptr>(b.count * sizeof(MeshInstance)), b.instances);
      batchFirst.push_back(first);
      first += b.count;
    }
  }
}

// Here first is the batch's start from batchFirst, counted in instances. The vertex array has to
// be bound before the pointers are set, because they are stored in it.
void GlRenderer::DrawBatch(const MeshBatcher::Batch& batch, size_t first) {
  const GpuMesh& m = *Upload(*batch.mesh);
  glBindVertexArray(m.vao);
  PointInstancesAt(first);
  // A mirrored object turns its faces inside out.
  glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(batch.count));
  ++drawCount;
}

// Draws a frame into the back buffer without presenting it, which leaves room for a Capture before
// the swap. The counters are reset ahead of the ready check, so an uninitialised renderer reports
// zero draws.
void GlRenderer::Draw() {
  drawCount = 0;
  stillDrawCount = 0;
  keptShown = false;
  if (!ready) return;
  if (++framesSinceRelease >= RELEASE_EVERY_FRAMES) {
    framesSinceRelease = 0;
    ReleaseUnused();
  }
  const glm::ivec2 size = platform.DrawableSize();
  glViewport(0, 0, size.x, size.y);
  // glClear obeys the depth mask: with writes left off, the old depth would survive the clear.
  glDepthMask(GL_TRUE);
  glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawScene(size);
  ui->Draw(size);
}

// The UI renderer does not exist before Init gets to it, so the count is 0 until then.
int GlRenderer::LastUiDrawCount() const {
  return ui ? ui->LastDrawCount() : 0;
}

int GlRenderer::UiVertexCount() const {
  return ui ? ui->LastVertexCount() : 0;
}

// Draws the world part of the frame, or puts up the kept picture of it.
void GlRenderer::DrawScene(glm::ivec2 size) {
  Camera* camera = Camera::Main();
  // With no camera or no area the cleared background stays. The remembered look and picture are
  // dropped, so the next real frame is drawn in full.
  if (!camera || size.x <= 0 || size.y <= 0) {
    lastLook.reset();
    kept.Forget();
    return;
  }
  const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  const glm::mat4 view = camera->ViewMatrix();
  const glm::mat4 projection = camera->ProjectionMatrix(aspect);
  const RenderSettings& s = RenderSettings::I();
  // Unchanged batches keep last frame's instances in the buffer.
  const bool changed = batcher.Gather(view, projection, camera->nearClip, s.rimStrength);
  // This has to happen on the very frame that reports a change, because a following unchanged
  // frame relies on the buffer as it stands.
  if (changed) UploadInstances();

  // A scene that is the last frame's, with no particle in it, looks as it did then.
  const SceneLook look{camera, size, camera->backgroundTop, camera->backgroundBottom, s};
  const bool particles = AnyParticles();
  // Take a scene that stops changing. The first frame with the new look is not steady and is drawn
  // normally; the second is steady, drawn once more and kept; from the third on the kept picture
  // can be shown.
  const bool steady = !changed && !particles && lastLook == look;
  lastLook = look;
  // The last picture with particles must not count as a match for the first frame without them, so
  // that frame starts the comparison afresh.
  if (particles) lastLook.reset();
  // Dropping the picture before asking whether one is held ensures that a stale one is not shown.
  if (!steady) kept.Forget();
  if (kept.Holds()) {
    kept.Show();
    keptShown = true;
    ++drawCount;
    return;
  }

  // The gradient covers the whole viewport. With the depth test off it writes no depth either, so
  // the cleared depth stays in place for the meshes.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(gradientProgram);
  glUniform4fv(u.top, 1, glm::value_ptr(look.top));
  glUniform4fv(u.bottom, 1, glm::value_ptr(look.bottom));
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);

  const glm::mat4 viewProjection = projection * view;
  glUseProgram(litProgram);
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  // The setting is the direction in which the light travels, while the shader wants the direction
  // toward the light. A zero vector cannot be normalised, so the setting must have some length.
  const glm::vec3 towardLight = -glm::normalize(s.lightDirection);
  glUniform3fv(u.lightDir, 1, glm::value_ptr(towardLight));
  glUniform3fv(u.lightColor, 1, glm::value_ptr(s.lightColor * s.lightIntensity));
  // Wrap lets light reach past the edge of the lit side. At 0.5 a surface at right angles to the
  // light gets (0 + 0.5) / 1.5 = 0.33, which the shader's smoothing turns into about 0.26; at 0 it
  // would get none.
  glUniform1f(u.wrap, s.wrap);
  glUniform3fv(u.ambientSky, 1, glm::value_ptr(s.ambientSky));
  glUniform3fv(u.ambientGround, 1, glm::value_ptr(s.ambientGround));
  glUniform3fv(u.rimColor, 1, glm::value_ptr(s.rimColor));
  // An orthographic camera sees all points along the same direction, so one vector serves the rim
  // light and the culling of still runs.
  const glm::vec3 towardCamera = -camera->Forward();
  glUniform3fv(u.viewDir, 1, glm::value_ptr(towardCamera));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  DrawStill(towardCamera);
  // Runs on through both loops, since batchFirst lists the transparent batches straight after the
  // opaque ones.
  size_t batch = 0;
  for (const MeshBatcher::Batch& b : batcher.Opaque()) DrawBatch(b, batchFirst[batch++]);
  if (!batcher.Transparent().empty()) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent faces are still tested against opaque depth but write none, so they do not hide
    // each other. They blend in the order the batcher lists them.
    glDepthMask(GL_FALSE);
    for (const MeshBatcher::Batch& b : batcher.Transparent()) DrawBatch(b, batchFirst[batch++]);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  // Particles come last in the scene, so they blend over both opaque and transparent meshes.
  if (particles) DrawParticles(viewProjection, view);
  glBindVertexArray(0);
  // Only a scene that stood one frame is kept, so frames with movement pay nothing for it.
  if (steady) kept.Keep(size);
}

// Shared by the steady check and the drawing, so both agree on which systems count.
bool GlRenderer::HasParticles(const ParticleSystem& system) {
  return system.IsActiveAndEnabled() && system.Count() > 0;
}

bool GlRenderer::AnyParticles() {
  return std::ranges::any_of(ParticleSystem::Visible(),
                             [](const ParticleSystem* p) { return HasParticles(*p); });
}

// Builds camera-facing quads on the CPU and draws each system with one call. Depth is tested but
// not written, so particles vanish behind solid meshes without cutting into each other.
void GlRenderer::DrawParticles(const glm::mat4& viewProjection, const glm::mat4& view) {
  // The camera's right and up in world space: rows of the view's rotation.
  const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
  const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(particleProgram);
  glUniformMatrix4fv(u.particleViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  // Two triangles per quad, both winding the same way. The corner also goes to the shader, which
  // cuts the shape from it.
  static constexpr glm::vec2 CORNERS[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (ParticleSystem* system : ParticleSystem::Visible()) {
    if (!HasParticles(*system)) continue;
    particleVertices.clear();
    for (const ParticleSystem::Particle& p : system->Particles()) {
      const ParticleSystem::Sprite sprite = system->SpriteOf(p);
      // Sprites without size or opacity would add vertices but no visible pixels.
      if (sprite.size <= 0.0f || sprite.color.a <= 0.0f) continue;
      // Corners lie at -1 and 1, so half the size gives the full width: size 2 at corner (1, -1)
      // lands one unit right and one unit down.
      const float half = sprite.size * 0.5f;
      for (const glm::vec2& c : CORNERS) {
        particleVertices.push_back(
            {sprite.position + (right * c.x + up * c.y) * half, c, sprite.color});
      }
    }
    if (particleVertices.empty()) continue;
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(particleVertices.size() * sizeof(ParticleVertex)),
                 particleVertices.data(), GL_STREAM_DRAW);
    // The enum's integer value goes straight to uShape, so its order must match the numbers tested
    // in PARTICLE_FRAGMENT.
    glUniform1i(u.particleShape, static_cast<int>(system->settings.shape));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices.size()));
    ++drawCount;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

// After the swap the back buffer's contents are undefined, so a picture is captured between Draw
// and the swap, not after this call.
void GlRenderer::Render() {
  Draw();
  platform.SwapBuffers();
}

// Reads the back buffer into a top-down RGBA image with full alpha. An image left at its defaults
// is returned when the renderer is not ready or the window has no area.
Image GlRenderer::Capture() const {
  Image image;
  if (!ready) return image;
  const glm::ivec2 size = platform.DrawableSize();
  if (size.x <= 0 || size.y <= 0) return image;
  image.width = size.x;
  image.height = size.y;
  const size_t row = static_cast<size_t>(size.x) * 4;
  std::vector<uint8_t> pixels(row * static_cast<size_t>(size.y));
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // A multisampled window is read through a resolve, as it is presented: Mesa reads one
  // sample of each pixel otherwise, which a frame putting up the kept picture (whose samples
  // are the resolved pixel) would not match.
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  GLint window = 0;
  // Remembered so that the window's framebuffer can be bound again after the resolve has changed
  // the bindings.
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &window);
  GLuint resolved = 0, color = 0;
  if (samples > 0) {
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &resolved);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    // Where the driver refuses the resolve, the window is read as it is.
    if (CopyPicture(size)) glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
  }
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (samples > 0) {
    // Restores the read and the draw binding in one call, before the temporary framebuffer is
    // deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window));
    glDeleteFramebuffers(1, &resolved);
    glDeleteRenderbuffers(1, &color);
  }
  // GL's rows run bottom up; the window's alpha is meaningless.
  image.rgba.resize(pixels.size());
  // In an image three rows high, row 0 is taken from GL's row 2 and row 2 from GL's row 0.
  for (int y = 0; y < size.y; ++y) {
    std::memcpy(&image.rgba[static_cast<size_t>(y) * row],
                &pixels[static_cast<size_t>(size.y - 1 - y) * row], row);
  }
  // Every fourth byte from index 3 on is an alpha value: 3, 7, 11 and so forth.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace tw
