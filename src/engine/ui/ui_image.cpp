/*
 * Turns a rect, a colour and an optional sprite into quads and triangles for the canvas mesh.
 * Populate picks the batch for the sprite's texture, then draws one quad, a grid of slices or a
 * partial fill. The vertices come from VertexMaker, which derives texture coordinates from the
 * position and gives every piece the centre, half size and corner radius of the whole rect.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

namespace tw {

namespace {

// Makes vertices over a rect whose texture coordinates span the sprite's region.
struct VertexMaker {
  UiRect rect;  // the area the whole sprite maps onto
  glm::vec2 uvMin;
  glm::vec2 uvMax;
  glm::vec4 color;
  glm::vec2 centre;
  glm::vec3 shape;

  UiVertex At(glm::vec2 p) const {
    // 0 to 1 across the rect; the tiny floor avoids dividing by zero on an empty side.
    const glm::vec2 t = (p - rect.min) / glm::max(rect.size, glm::vec2(1e-6f));
    UiVertex v;
    v.position = p;
    // Texture rows run top first; canvas y runs up.
    v.uv = {uvMin.x + (uvMax.x - uvMin.x) * t.x, uvMax.y - (uvMax.y - uvMin.y) * t.y};
    v.color = color;
    // Measured from the whole rect's centre, not the piece's, so a cut piece still rounds at the
    // full rect's corners.
    v.local = p - centre;
    v.shape = shape;
    return v;
  }
  // For slices, whose texture coordinates don't run evenly across the rect.
  UiVertex At(glm::vec2 p, glm::vec2 uv) const {
    UiVertex v = At(p);
    v.uv = uv;
    return v;
  }
  void Quad(UiBatch& b, glm::vec2 lo, glm::vec2 hi) const {
    b.AddQuad(At(lo), At({lo.x, hi.y}), At(hi), At({hi.x, lo.y}));
  }
};

}  // namespace

void UiImage::SetSprite(const std::string& name) {
  if (name.empty()) {
    sprite.reset();
    return;
  }
  auto found = SpriteRegistry::I().Find(name);
  if (!found) {
    Log::Error("sprite not found: " + name);
    return;
  }
  sprite = std::move(found);
}

void UiImage::SetFillAmount(float value) {
  fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void UiImage::SetNativeSize() {
  if (sprite) Rect().SetSize(sprite->Size());
}

void UiImage::Populate(UiMesh& mesh, float) {
  UiRect r = Rect().Rect();
  if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
  const glm::vec4 c = GetColor() * Tint();
  if (preserveAspect && sprite && type == Type::Simple) {
    const glm::vec2 s = sprite->Size();
    if (s.x > 0.0f && s.y > 0.0f) {
      // The smaller ratio fits both sides: a 50 by 50 sprite in a 200 by 100 rect gets k = 2, so
      // it is drawn 100 by 100 with 50 units free on the left and right.
      const float k = std::min(r.size.x / s.x, r.size.y / s.y);
      const glm::vec2 fitted = s * k;
      r = UiRect{r.min + (r.size - fitted) * 0.5f, fitted};
    }
  }
  UiBatch& batch = mesh.For(sprite ? sprite->GetTexture() : nullptr);
  // A sliced image without a sprite or a border falls through to the single quad.
  if (type == Type::Sliced && sprite && sprite->Border() != glm::vec4(0.0f)) {
    PopulateSliced(batch, r, c);
  } else if (type == Type::Filled) {
    PopulateFilled(batch, r, c);
  } else {
    VertexMaker m{r,
                  sprite ? sprite->UvMin() : glm::vec2(0.0f),
                  sprite ? sprite->UvMax() : glm::vec2(1.0f),
                  c,
                  r.Center(),
                  glm::vec3(r.size * 0.5f, cornerRadius)};
    m.Quad(batch, r.min, r.Max());
  }
}

void UiImage::PopulateSliced(UiBatch& batch, const UiRect& r, const glm::vec4& c) {
  const glm::vec4 borderPx = sprite->Border();
  const float unitsPerPixel =
      1.0f / (sprite->PixelsPerUnit() * std::max(pixelsPerUnitMultiplier, 1e-3f));
  // left, bottom, right, top in canvas units; shrunk together when the rect is too small.
  glm::vec4 b = borderPx * unitsPerPixel;
  // Borders of 20 and 40 in a width of 30 give k = 0.5, so they become 10 and 20 and meet with no
  // middle between them.
  if (b.x + b.z > r.size.x) {
    const float k = r.size.x / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (b.y + b.w > r.size.y) {
    const float k = r.size.y / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  const glm::vec2 uvMin = sprite->UvMin();
  const glm::vec2 uvMax = sprite->UvMax();
  const glm::vec2 texSize(static_cast<float>(sprite->GetTexture()->Width()),
                          static_cast<float>(sprite->GetTexture()->Height()));
  const float xs[4] = {r.min.x, r.min.x + b.x, r.Max().x - b.z, r.Max().x};
  const float ys[4] = {r.min.y, r.min.y + b.y, r.Max().y - b.w, r.Max().y};
  // Texture coordinates at the same cuts; v runs from the top.
  const float us[4] = {uvMin.x, uvMin.x + borderPx.x / texSize.x, uvMax.x - borderPx.z / texSize.x,
                       uvMax.x};
  // These cuts use the border in pixels, before any shrinking, so a small rect scales the corner
  // art down instead of cropping it.
  const float vs[4] = {uvMax.y, uvMax.y - borderPx.y / texSize.y, uvMin.y + borderPx.w / texSize.y,
                       uvMin.y};
  VertexMaker m{r, uvMin, uvMax, c, r.Center(), glm::vec3(r.size * 0.5f, cornerRadius)};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // Skips slices without area, such as a side with no border or a middle squeezed out by the
      // shrinking.
      if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
      batch.AddQuad(m.At({xs[i], ys[j]}, {us[i], vs[j]}),
                    m.At({xs[i], ys[j + 1]}, {us[i], vs[j + 1]}),
                    m.At({xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}),
                    m.At({xs[i + 1], ys[j]}, {us[i + 1], vs[j]}));
    }
  }
}

void UiImage::PopulateFilled(UiBatch& batch, const UiRect& r, const glm::vec4& c) {
  if (fillAmount <= 0.0f) return;
  VertexMaker m{r,
                sprite ? sprite->UvMin() : glm::vec2(0.0f),
                sprite ? sprite->UvMax() : glm::vec2(1.0f),
                c,
                r.Center(),
                glm::vec3(r.size * 0.5f, cornerRadius)};
  const float f = fillAmount;
  if (fillMethod == FillMethod::Horizontal) {
    // Only the quad is cut: its texture coordinates still come from the full rect, so the picture
    // is revealed rather than squeezed.
    const float w = r.size.x * f;
    if (fillOrigin == ORIGIN_RIGHT) {
      m.Quad(batch, {r.Max().x - w, r.min.y}, r.Max());
    } else {
      m.Quad(batch, r.min, {r.min.x + w, r.Max().y});
    }
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    const float h = r.size.y * f;
    if (fillOrigin == ORIGIN_TOP) {
      m.Quad(batch, {r.min.x, r.Max().y - h}, r.Max());
    } else {
      m.Quad(batch, r.min, {r.Max().x, r.min.y + h});
    }
    return;
  }
  if (f >= 1.0f) {
    m.Quad(batch, r.min, r.Max());
    return;
  }
  // Radial: a fan from the centre to the rect's outline, swept in the rect's own
  // proportions (the corners sit at 45 degrees whatever the aspect).
  constexpr float PI = 3.14159265358979f;
  // Angles run counterclockwise from the right, in the order bottom, right, top, left; a clockwise
  // sweep is therefore negative.
  const float starts[4] = {-PI / 2, 0.0f, PI / 2, PI};
  const float start = starts[std::clamp(fillOrigin, 0, 3)];
  const float sweep = 2.0f * PI * f * (fillClockwise ? -1.0f : 1.0f);
  auto outline = [&](float angle) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    // Scaling the larger component to 1 puts the direction on a square's edge, which the rect's
    // size then stretches: 0 degrees gives the middle of the right side, 45 the upper right
    // corner.
    const glm::vec2 n = d / std::max(std::abs(d.x), std::abs(d.y));
    return r.Center() + n * r.size * 0.5f;
  };
  std::vector<glm::vec2> points{outline(start)};
  // Corners passed on the way, in sweep order.
  const float step = PI / 2;
  const float dir = sweep < 0 ? -1.0f : 1.0f;
  // The first corner strictly past the start. From the top (90 degrees) going clockwise, ceil(0.5)
  // - 1 is 0, which gives the corner at 45.
  float corner = PI / 4 + step * (dir > 0 ? std::floor((start - PI / 4) / step) + 1
                                          : std::ceil((start - PI / 4) / step) - 1);
  // Without the corners the fan would cut straight across them. Half a fill clockwise from the top
  // passes 45 and -45 and stops before -135, giving four points and three triangles.
  while ((corner - start) * dir < std::abs(sweep)) {
    points.push_back(outline(corner));
    corner += step * dir;
  }
  points.push_back(outline(start + sweep));
  const UiVertex centre = m.At(r.Center());
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    batch.AddTriangle(centre, m.At(points[i]), m.At(points[i + 1]));
  }
}

}  // namespace tw
