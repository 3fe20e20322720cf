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
void main() {
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* LIT_FRAGMENT = R"(
in vec3 vNormal;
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
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = clamp((dot(n, uLightDir) + uWrap) / (1.0 + uWrap), 0.0, 1.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float rim = pow(1.0 - clamp(dot(n, uViewDir), 0.0, 1.0), 3.0) * uRim;
  vec3 lit = uColor.rgb * (ambient + uLightColor * diffuse) + uRimColor * rim + uEmission;
  vec3 rgb = mix(lit, uColor.rgb + uEmission, clamp(uUnlit, 0.0, 1.0));
  fragColor = vec4(rgb, uColor.a);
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
  if (!litProgram || !gradientProgram) return false;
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
  u.top = at(gradientProgram, "uTop");
  u.bottom = at(gradientProgram, "uBottom");
  glGenVertexArrays(1, &emptyVao);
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
    if (!r->GetMesh() || !r->IsActiveAndEnabled()) continue;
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
  glBindVertexArray(0);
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
