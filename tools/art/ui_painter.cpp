#include "ui_painter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include <glm/glm.hpp>

namespace tw::art {

using namespace UiArt;

namespace {

// Shapes are written as signed distances in a unit square (centre 0, y up, edges at ±1);
// each pixel takes the share of the shape's edge that crosses it, which antialiases every
// shape alike without supersampling.
using Shape = std::function<float(glm::vec2)>;

constexpr float PI = 3.14159265358979f;

class Painter {
 public:
  explicit Painter(int size) : Painter(size, size) {}
  // A wider picture: y still runs from -1 to 1, x as far as the width goes.
  Painter(int width, int height) : width(width), size(height) {
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  }

  // A hard-edged fill.
  void Fill(const Shape& shape, glm::vec4 color) { Paint(shape, color, 0.0f); }
  // A blurred fill, `blur` in unit lengths: for halos.
  void Soft(const Shape& shape, glm::vec4 color, float blur) { Paint(shape, color, blur); }

  Image Take() { return std::move(image); }

 private:
  void Paint(const Shape& shape, glm::vec4 color, float blur) {
    const float half = static_cast<float>(size) * 0.5f;
    const float halfWidth = static_cast<float>(width) * 0.5f;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < width; ++x) {
        const glm::vec2 p((static_cast<float>(x) + 0.5f - halfWidth) / half,
                          (half - static_cast<float>(y) - 0.5f) / half);
        const float d = shape(p);
        float cover = 0.0f;
        if (blur > 0.0f) {
          const float t = std::clamp((d + blur) / (2.0f * blur), 0.0f, 1.0f);
          cover = 1.0f - t * t * (3.0f - 2.0f * t);
        } else {
          cover = std::clamp(0.5f - d * half, 0.0f, 1.0f);
        }
        if (cover > 0.0f) Blend(x, y, color, cover * color.a);
      }
    }
  }

  void Blend(int x, int y, glm::vec4 color, float alpha) {
    uint8_t* px = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
    const float da = px[3] / 255.0f;
    const float outA = alpha + da * (1.0f - alpha);
    if (outA <= 0.0f) return;
    for (int i = 0; i < 3; ++i) {
      const float dc = px[i] / 255.0f;
      const float c = (color[i] * alpha + dc * da * (1.0f - alpha)) / outA;
      px[i] = static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    }
    px[3] = static_cast<uint8_t>(std::lround(std::clamp(outA, 0.0f, 1.0f) * 255.0f));
  }

  int width;
  int size;
  Image image;
};

float Circle(glm::vec2 p, glm::vec2 centre, float radius) {
  return glm::length(p - centre) - radius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
  const glm::vec2 pa = p - a;
  const glm::vec2 ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - halfWidth;
}

// A triangle, negative inside whatever the winding.
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  const glm::vec2 v[3] = {a, b, c};
  float d = glm::dot(p - a, p - a);
  float s = 1.0f;
  for (int i = 0, j = 2; i < 3; j = i, ++i) {
    const glm::vec2 e = v[j] - v[i];
    const glm::vec2 w = p - v[i];
    const glm::vec2 q = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(q, q));
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

glm::vec2 OnCircle(glm::vec2 centre, float radius, float degrees) {
  const float a = degrees * PI / 180.0f;
  return centre + radius * glm::vec2(std::cos(a), std::sin(a));
}

// A stroke along a circle from `from` to `to` degrees (counterclockwise when to > from),
// with round ends.
float Arc(glm::vec2 p, glm::vec2 centre, float radius, float from, float to, float halfWidth) {
  const float lo = std::min(from, to);
  const float span = std::abs(to - from);
  const glm::vec2 q = p - centre;
  float angle = std::atan2(q.y, q.x) * 180.0f / PI - lo;
  angle = std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
  if (angle <= span) return std::abs(glm::length(q) - radius) - halfWidth;
  const float toStart = glm::length(p - OnCircle(centre, radius, from));
  const float toEnd = glm::length(p - OnCircle(centre, radius, to));
  return std::min(toStart, toEnd) - halfWidth;
}

// An arrowhead whose tip lies `length` ahead of `base` along `direction`.
float Head(glm::vec2 p, glm::vec2 base, glm::vec2 direction, float length, float halfWidth) {
  const glm::vec2 d = glm::normalize(direction);
  const glm::vec2 n(-d.y, d.x);
  // Rounded a little: the triangle is drawn smaller and grown by the rounding.
  constexpr float ROUND = 0.03f;
  return Triangle(p, base + d * (length - ROUND), base + n * (halfWidth - ROUND),
                  base - n * (halfWidth - ROUND)) -
         ROUND;
}

constexpr glm::vec4 SHADOW{0.08f, 0.12f, 0.20f, 0.26f};
constexpr glm::vec4 RIM{0.77f, 0.83f, 0.90f, 1.0f};
constexpr glm::vec4 FACE{0.99f, 0.99f, 0.98f, 1.0f};
constexpr glm::vec4 FACE_PRESSED{0.87f, 0.91f, 0.96f, 1.0f};
constexpr glm::vec4 INK{0.23f, 0.30f, 0.41f, 1.0f};
constexpr glm::vec4 INK_PRESSED{0.95f, 0.53f, 0.20f, 1.0f};

Shape IconShape(Face face) {
  switch (face) {
    case Face::Move:
      return [](glm::vec2 p) {
        const float head = Head(p, {0.0f, 0.02f}, {0.0f, 1.0f}, 0.48f, 0.38f);
        const float shaft = Segment(p, {0.0f, 0.06f}, {0.0f, -0.40f}, 0.125f);
        return std::min(head, shaft);
      };
    case Face::Undo:
      // A return arrow: out to the left along the top, round the right, back along the bottom.
      return [](glm::vec2 p) {
        const glm::vec2 centre(0.10f, -0.06f);
        constexpr float R = 0.25f;
        constexpr float W = 0.085f;
        const float bend = Arc(p, centre, R, 90.0f, -90.0f, W);
        const float top = Segment(p, centre + glm::vec2(0.0f, R), {-0.22f, centre.y + R}, W);
        const float bottom = Segment(p, centre - glm::vec2(0.0f, R), {-0.18f, centre.y - R}, W);
        const float head = Head(p, {-0.24f, centre.y + R}, {-1.0f, 0.0f}, 0.26f, 0.25f);
        return std::min({bend, top, bottom, head});
      };
    case Face::Retry:
      // Clockwise round from the top right to the upper left, the head leading into the gap.
      return [](glm::vec2 p) {
        constexpr float R = 0.36f;
        constexpr float W = 0.085f;
        constexpr float FROM = 75.0f;
        constexpr float TO = FROM - 285.0f;
        const float ring = Arc(p, {0.0f, 0.0f}, R, FROM, TO, W);
        const float a = TO * PI / 180.0f;
        const glm::vec2 tangent(std::sin(a), -std::cos(a));
        const float head = Head(p, OnCircle({0.0f, 0.0f}, R, TO), tangent, 0.26f, 0.25f);
        return std::min(ring, head);
      };
    case Face::Settings:
      // A gear: a ring with eight teeth round a hole.
      return [](glm::vec2 p) {
        const float r = glm::length(p);
        const float angle = std::atan2(p.y, p.x);
        // Teeth: the outline swells where the cosine of eight times the angle is high.
        const float tooth = std::clamp(std::cos(angle * 8.0f) * 2.2f, -1.0f, 1.0f);
        const float outer = r - (0.36f + 0.07f * tooth);
        const float hole = 0.15f - r;
        return std::max(outer, hole);
      };
    case Face::Menu:
      return [](glm::vec2 p) {
        float d = 1.0f;
        for (float y : {0.22f, 0.0f, -0.22f}) {
          d = std::min(d, Segment(p, {-0.30f, y}, {0.30f, y}, 0.06f));
        }
        return d;
      };
  }
  return [](glm::vec2) { return 1.0f; };
}

// A parallelogram given by a corner and its two edges: the largest of the distances to its
// four edge lines, exact inside and close enough outside for the antialiased rim.
float Quad(glm::vec2 p, glm::vec2 corner, glm::vec2 u, glm::vec2 v) {
  const glm::vec2 points[4] = {corner, corner + u, corner + u + v, corner + v};
  const float winding = u.x * v.y - u.y * v.x > 0.0f ? 1.0f : -1.0f;
  float d = -1e9f;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = points[i];
    const glm::vec2 e = glm::normalize(points[(i + 1) % 4] - a);
    const glm::vec2 outward = winding * glm::vec2(e.y, -e.x);
    d = std::max(d, glm::dot(p - a, outward));
  }
  return d;
}

// The three seen faces of a unit cube drawn in isometric view, centred at `c` with edge
// `e` and turned `turn` degrees in the picture's plane.
void IsoCube(Painter& paint, glm::vec2 c, float e, float turn, glm::vec4 top, glm::vec4 left,
             glm::vec4 right) {
  const float a = turn * PI / 180.0f;
  const glm::mat2 rot(std::cos(a), std::sin(a), -std::sin(a), std::cos(a));
  const glm::vec2 ux = rot * glm::vec2(0.866f, -0.5f) * e;   // down right
  const glm::vec2 uz = rot * glm::vec2(-0.866f, -0.5f) * e;  // down left
  const glm::vec2 uy = rot * glm::vec2(0.0f, 1.0f) * e;      // up
  const glm::vec2 centre = c - (ux + uz + uy) * 0.5f;        // the hidden back-bottom corner
  const glm::vec2 front = centre + ux + uz;                  // the near bottom corner
  paint.Fill([=](glm::vec2 p) { return Quad(p, front, -uz, uy); }, right);
  paint.Fill([=](glm::vec2 p) { return Quad(p, front, -ux, uy); }, left);
  paint.Fill([=](glm::vec2 p) { return Quad(p, front + uy, -ux, -uz); }, top);
}

float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float round) {
  const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(round);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

Shape SelectIconShape(Icon icon) {
  constexpr float W = 0.09f;
  switch (icon) {
    case Icon::Lock:
    case Icon::Unlock: {
      // The open shackle is lifted and swung clear of the body on its right leg.
      const float lift = icon == Icon::Unlock ? 0.18f : 0.0f;
      const float shift = icon == Icon::Unlock ? 0.2f : 0.0f;
      return [lift, shift](glm::vec2 p) {
        const float body = Box(p, {0.0f, -0.28f}, {0.5f, 0.38f}, 0.08f);
        const glm::vec2 c(shift, 0.22f + lift);
        const float bow = Arc(p, c, 0.3f, 0.0f, 180.0f, W);
        const float left = Segment(p, c + glm::vec2(-0.3f, 0.0f), {shift - 0.3f, 0.05f + lift}, W);
        const float right = Segment(p, c + glm::vec2(0.3f, 0.0f), {shift + 0.3f, 0.05f}, W);
        const float keyhole = -std::min(Circle(p, {0.0f, -0.22f}, 0.1f),
                                        Segment(p, {0.0f, -0.22f}, {0.0f, -0.45f}, 0.045f));
        return std::min(std::max(body, keyhole), std::min({bow, left, right}));
      };
    }
    case Icon::Check:
      return [](glm::vec2 p) {
        return std::min(Segment(p, {-0.5f, 0.02f}, {-0.15f, -0.38f}, 0.13f),
                        Segment(p, {-0.15f, -0.38f}, {0.55f, 0.42f}, 0.13f));
      };
    case Icon::Ring:
      return [](glm::vec2 p) { return std::abs(Circle(p, {0.0f, 0.0f}, 0.82f)) - 0.07f; };
    case Icon::Back:
    case Icon::Forward: {
      const float sx = icon == Icon::Back ? 1.0f : -1.0f;
      return [sx](glm::vec2 p) {
        p.x *= sx;
        return std::min(Segment(p, {0.22f, 0.5f}, {-0.28f, 0.0f}, 0.12f),
                        Segment(p, {-0.28f, 0.0f}, {0.22f, -0.5f}, 0.12f));
      };
    }
  }
  return [](glm::vec2) { return 1.0f; };
}

}  // namespace

Image DrawIcon(Icon icon) {
  Painter paint(ICON_SIZE);
  paint.Fill(SelectIconShape(icon), {1.0f, 1.0f, 1.0f, 1.0f});
  return paint.Take();
}

Image DrawButton(Face face, bool pressed) {
  Painter paint(face == Face::Move ? MOVE_BUTTON_SIZE : ROUND_BUTTON_SIZE);
  paint.Soft([](glm::vec2 p) { return Circle(p, {0.0f, 0.0f}, 0.88f); }, SHADOW, 0.10f);
  paint.Fill([](glm::vec2 p) { return Circle(p, {0.0f, 0.0f}, 0.88f); }, RIM);
  // A pressed face sinks a little into its rim.
  const float faceRadius = pressed ? 0.76f : 0.80f;
  paint.Fill(
      [faceRadius](glm::vec2 p) {
        return Circle(p, {0.0f, 0.0f}, faceRadius);
      },
      pressed ? FACE_PRESSED : FACE);
  const float scale = pressed ? 0.94f : 1.0f;
  const Shape icon = IconShape(face);
  paint.Fill([icon, scale](glm::vec2 p) { return icon(p / scale) * scale; },
             pressed ? INK_PRESSED : INK);
  return paint.Take();
}

Image DrawPanel() {
  Painter paint(PANEL_SIZE);
  paint.Soft(
      [](glm::vec2 p) {
        return Circle(p, {0.0f, 0.0f}, 0.93f);
      },
      {1.0f, 1.0f, 1.0f, 0.26f}, 0.06f);
  paint.Fill(
      [](glm::vec2 p) {
        return std::abs(Circle(p, {0.0f, 0.0f}, 0.93f)) - 0.006f;
      },
      {1.0f, 1.0f, 1.0f, 0.55f});
  // Marks between the buttons, so the base reads as turning with the view.
  for (float degrees : {0.0f, 90.0f, 180.0f, 270.0f}) {
    const glm::vec2 at = OnCircle({0.0f, 0.0f}, 0.80f, degrees);
    paint.Fill([at](glm::vec2 p) { return Circle(p, at, 0.028f); }, {1.0f, 1.0f, 1.0f, 0.7f});
  }
  return paint.Take();
}

Image DrawLogo() {
  Painter paint(LOGO_SIZE);
  // The resting cube, the tipping one leaning on its edge, and the weld's spark between.
  const glm::vec4 warmTop{1.0f, 0.86f, 0.55f, 1.0f};
  const glm::vec4 warmLeft{0.98f, 0.62f, 0.36f, 1.0f};
  const glm::vec4 warmRight{0.86f, 0.44f, 0.30f, 1.0f};
  const glm::vec4 coolTop{0.78f, 0.90f, 1.0f, 1.0f};
  const glm::vec4 coolLeft{0.45f, 0.66f, 0.92f, 1.0f};
  const glm::vec4 coolRight{0.32f, 0.50f, 0.80f, 1.0f};
  paint.Soft(
      [](glm::vec2 p) {
        return Circle(p, {0.0f, -0.62f}, 0.22f);
      },
      {0.08f, 0.12f, 0.20f, 0.16f}, 0.14f);
  IsoCube(paint, {-0.30f, -0.22f}, 0.52f, 0.0f, coolTop, coolLeft, coolRight);
  IsoCube(paint, {0.34f, 0.10f}, 0.52f, -24.0f, warmTop, warmLeft, warmRight);
  const glm::vec2 spark{0.02f, -0.04f};
  paint.Soft([spark](glm::vec2 p) { return Circle(p, spark, 0.10f); }, {1.0f, 0.95f, 0.6f, 0.9f},
             0.12f);
  for (float degrees : {0.0f, 45.0f, 90.0f, 135.0f}) {
    const glm::vec2 d = OnCircle({0.0f, 0.0f}, 0.19f, degrees);
    paint.Fill([spark, d](glm::vec2 p) { return Segment(p, spark - d, spark + d, 0.018f); },
               {1.0f, 1.0f, 0.92f, 1.0f});
  }
  return paint.Take();
}

Image DrawFlag(bool japanese) {
  Painter paint(FLAG_WIDTH, FLAG_HEIGHT);
  const float w = static_cast<float>(FLAG_WIDTH) / static_cast<float>(FLAG_HEIGHT);
  auto box = [](glm::vec2 p, glm::vec2 half, float radius) {
    return Box(p, glm::vec2(0.0f), half, radius);
  };
  const glm::vec4 red{0.80f, 0.13f, 0.20f, 1.0f};
  paint.Fill(
      [&](glm::vec2 p) {
        return box(p, {w - 0.02f, 0.98f}, 0.12f);
      },
      {0.80f, 0.83f, 0.88f, 1.0f});
  paint.Fill(
      [&](glm::vec2 p) {
        return box(p, {w - 0.08f, 0.92f}, 0.08f);
      },
      {1.0f, 1.0f, 1.0f, 1.0f});
  if (japanese) {
    paint.Fill([](glm::vec2 p) { return Circle(p, {0.0f, 0.0f}, 0.54f); }, red);
  } else {
    paint.Fill(
        [&](glm::vec2 p) {
          return std::max(std::min(std::abs(p.x) - 0.17f, std::abs(p.y) - 0.17f),
                          box(p, {w - 0.08f, 0.92f}, 0.08f));
        },
        red);
  }
  return paint.Take();
}

}  // namespace tw::art
