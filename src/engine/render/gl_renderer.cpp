#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "engine/render/ui_renderer.h"
#include "engine/scene/scene_object.h"

namespace tw {

namespace {

constexpr const char* LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vLocalPosition;
out vec3 vLocalNormal;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vLocalPosition = aPosition;
  vLocalNormal = aNormal;
  gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Soft wrapped key light over a sky/ground ambient, a faint rim, and for box meshes lines
// along the edges, measured in world units so stretched parts get lines as thin as cubes'.
constexpr const char* LIT_FRAGMENT = R"(
in vec3 vNormal;
in vec3 vLocalPosition;
in vec3 vLocalNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uRim;
uniform float uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uWrap;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uRimColor;
uniform vec3 uViewDir;
uniform vec3 uScale;
uniform float uEdge;
uniform vec4 uEdgeColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = clamp((dot(n, uLightDir) + uWrap) / (1.0 + uWrap), 0.0, 1.0);
  diffuse = diffuse * diffuse * (3.0 - 2.0 * diffuse);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float rim = pow(1.0 - clamp(dot(n, uViewDir), 0.0, 1.0), 3.0) * uRim;
  vec3 lit = uColor.rgb * (ambient + uLightColor * diffuse) + uRimColor * rim + uEmission;
  vec3 rgb = mix(lit, uColor.rgb + uEmission, clamp(uUnlit, 0.0, 1.0));
  // A see-through face keeps its edge lines as solid as they are on an opaque one.
  float edgeCover = 0.0;
  if (uEdge > 0.0) {
    vec3 d = (0.5 - abs(vLocalPosition)) * uScale + abs(vLocalNormal) * 1.0e4;
    float e = min(d.x, min(d.y, d.z));
    float aa = max(fwidth(e), 1.0e-4);
    float k = 1.0 - smoothstep(uEdge - aa, uEdge + aa, e);
    edgeCover = k * uEdgeColor.a;
    rgb = mix(rgb, uEdgeColor.rgb, edgeCover);
  }
  fragColor = vec4(rgb, max(uColor.a, edgeCover));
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

constexpr int RELEASE_EVERY_FRAMES = 600;

}  // namespace

RenderSettings& RenderSettings::I() {
  static RenderSettings settings;
  return settings;
}

GlRenderer::GlRenderer(Platform& platform) : platform(platform) {}

GlRenderer::~GlRenderer() {
  if (!platform.HasWindow()) return;  // the context went with the window
  if (ui) ui->Release();
  for (auto& [id, m] : meshes) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  }
  if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
  if (particleVao) glDeleteVertexArrays(1, &particleVao);
  if (particleVbo) glDeleteBuffers(1, &particleVbo);
  if (particleProgram) glDeleteProgram(particleProgram);
  if (litProgram) glDeleteProgram(litProgram);
  if (gradientProgram) glDeleteProgram(gradientProgram);
}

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
  auto at = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  u.model = at(litProgram, "uModel");
  u.viewProjection = at(litProgram, "uViewProjection");
  u.normalMatrix = at(litProgram, "uNormalMatrix");
  u.color = at(litProgram, "uColor");
  u.emission = at(litProgram, "uEmission");
  u.rim = at(litProgram, "uRim");
  u.unlit = at(litProgram, "uUnlit");
  u.lightDir = at(litProgram, "uLightDir");
  u.lightColor = at(litProgram, "uLightColor");
  u.wrap = at(litProgram, "uWrap");
  u.ambientSky = at(litProgram, "uAmbientSky");
  u.ambientGround = at(litProgram, "uAmbientGround");
  u.rimColor = at(litProgram, "uRimColor");
  u.viewDir = at(litProgram, "uViewDir");
  u.scale = at(litProgram, "uScale");
  u.edge = at(litProgram, "uEdge");
  u.edgeColor = at(litProgram, "uEdgeColor");
  u.particleViewProjection = at(particleProgram, "uViewProjection");
  u.particleShape = at(particleProgram, "uShape");
  u.top = at(gradientProgram, "uTop");
  u.bottom = at(gradientProgram, "uBottom");
  glGenVertexArrays(1, &emptyVao);
  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &particleVbo);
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
  ready = true;
  return true;
}

const GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
  auto it = meshes.find(mesh->Id());
  if (it != meshes.end()) return &it->second;
  GpuMesh m;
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
  glBindVertexArray(0);
  return &meshes.emplace(mesh->Id(), m).first->second;
}

void GlRenderer::ReleaseUnused() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.source.expired()) {
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      glDeleteVertexArrays(1, &it->second.vao);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::DrawMesh(MeshRenderer& r, const GpuMesh& m) {
  const glm::mat4 model = r.GetTransform().LocalToWorldMatrix();
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  const RenderSettings& s = RenderSettings::I();
  static const Material FALLBACK;
  const Material& mat = r.SharedMaterial() ? *r.SharedMaterial() : FALLBACK;
  glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(u.color, 1, glm::value_ptr(mat.Color()));
  glUniform3fv(u.emission, 1, glm::value_ptr(glm::vec3(mat.GetColor(Material::COLOR_EMISSION))));
  glUniform1f(u.rim, mat.GetFloat(Material::FLOAT_RIM, s.rimStrength));
  glUniform1f(u.unlit, mat.GetFloat(Material::FLOAT_UNLIT, 0.0f));
  const glm::vec3 scale(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                        glm::length(glm::vec3(model[2])));
  glUniform3fv(u.scale, 1, glm::value_ptr(scale));
  glUniform1f(u.edge, mat.GetFloat(Material::FLOAT_EDGE, 0.0f));
  glUniform4fv(u.edgeColor, 1,
               glm::value_ptr(mat.GetColor(Material::COLOR_EDGE, Material::DEFAULT_EDGE_COLOR)));
  // A mirrored object turns its faces inside out.
  glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
  glBindVertexArray(m.vao);
  glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCount;
}

void GlRenderer::Draw() {
  drawCount = 0;
  if (!ready) return;
  if (++framesSinceRelease >= RELEASE_EVERY_FRAMES) {
    framesSinceRelease = 0;
    ReleaseUnused();
  }
  const glm::ivec2 size = platform.DrawableSize();
  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawScene(size);
  ui->Draw(size);
}

int GlRenderer::LastUiDrawCount() const {
  return ui ? ui->LastDrawCount() : 0;
}

int GlRenderer::UiVertexCount() const {
  return ui ? ui->LastVertexCount() : 0;
}

void GlRenderer::DrawScene(glm::ivec2 size) {
  Camera* camera = Camera::Main();
  if (!camera || size.x <= 0 || size.y <= 0) return;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(gradientProgram);
  glUniform4fv(u.top, 1, glm::value_ptr(camera->backgroundTop));
  glUniform4fv(u.bottom, 1, glm::value_ptr(camera->backgroundBottom));
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);

  const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  const glm::mat4 view = camera->ViewMatrix();
  const glm::mat4 viewProjection = camera->ProjectionMatrix(aspect) * view;
  const RenderSettings& s = RenderSettings::I();
  glUseProgram(litProgram);
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  const glm::vec3 towardLight = -glm::normalize(s.lightDirection);
  glUniform3fv(u.lightDir, 1, glm::value_ptr(towardLight));
  glUniform3fv(u.lightColor, 1, glm::value_ptr(s.lightColor * s.lightIntensity));
  glUniform1f(u.wrap, s.wrap);
  glUniform3fv(u.ambientSky, 1, glm::value_ptr(s.ambientSky));
  glUniform3fv(u.ambientGround, 1, glm::value_ptr(s.ambientGround));
  glUniform3fv(u.rimColor, 1, glm::value_ptr(s.rimColor));
  const glm::vec3 towardCamera = -camera->Forward();
  glUniform3fv(u.viewDir, 1, glm::value_ptr(towardCamera));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  transparent.clear();
  for (MeshRenderer* r : MeshRenderer::Visible()) {
    if (!r->GetMesh() || !r->IsDrawn()) continue;
    if (r->SharedMaterial() && r->SharedMaterial()->IsTransparent()) {
      if (r->SharedMaterial()->Color().a <= 0.0f) continue;
      const float depth = (view * glm::vec4(r->GetTransform().Position(), 1.0f)).z;
      transparent.emplace_back(depth, r);
      continue;
    }
    DrawMesh(*r, *Upload(r->GetMesh()));
  }
  if (!transparent.empty()) {
    // Farthest first, so nearer see-through surfaces blend over farther ones.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (auto& [depth, r] : transparent) DrawMesh(*r, *Upload(r->GetMesh()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  DrawParticles(viewProjection, view);
  glBindVertexArray(0);
}

void GlRenderer::DrawParticles(const glm::mat4& viewProjection, const glm::mat4& view) {
  if (ParticleSystem::Visible().empty()) return;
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
  static constexpr glm::vec2 CORNERS[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (ParticleSystem* system : ParticleSystem::Visible()) {
    if (!system->IsActiveAndEnabled() || system->Count() == 0) continue;
    particleVertices.clear();
    for (const ParticleSystem::Particle& p : system->Particles()) {
      const ParticleSystem::Sprite sprite = system->SpriteOf(p);
      if (sprite.size <= 0.0f || sprite.color.a <= 0.0f) continue;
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
    glUniform1i(u.particleShape, static_cast<int>(system->settings.shape));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices.size()));
    ++drawCount;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::Render() {
  Draw();
  platform.SwapBuffers();
}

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
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom up; the window's alpha is meaningless.
  image.rgba.resize(pixels.size());
  for (int y = 0; y < size.y; ++y) {
    std::memcpy(&image.rgba[static_cast<size_t>(y) * row],
                &pixels[static_cast<size_t>(size.y - 1 - y) * row], row);
  }
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace tw
