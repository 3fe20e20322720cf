/*
 * Paints into an image of four bytes per pixel whose colour is not premultiplied by its alpha.
 * RoundRect, Bar and Arrow build point lists for Polygon, which works out a coverage per pixel,
 * and Picture does the same for a bitmap. All of them write through Blend, which keeps to the
 * image's bounds. Shapes are composited at once, so a later call lies over an earlier one.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/image.h"

// Flat shapes over an image: convex polygons with 3x3 supersampling, rounded rectangles,
// bars and arrows. Pixels are picture pixels, y down.
namespace tw::art {

class Painter {
 public:
  explicit Painter(Image& image) : image(image) {}

  // Coverage scales the colour's alpha, and pixels outside the image are dropped, so callers may
  // paint over the edge.
  void Blend(int x, int y, glm::vec4 c, float coverage) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    if (a >= 1.0f) {
      for (int i = 0; i < 4; ++i) {
        p[i] =
            static_cast<uint8_t>(std::lround(std::clamp(i < 3 ? c[i] : 1.0f, 0.0f, 1.0f) * 255.0f));
      }
      return;
    }
    const float da = p[3] / 255.0f;
    // Dividing by the resulting alpha keeps a clear pixel's black out of the colour: white at a =
    // 0.5 over an empty pixel stays 255 with alpha 128, while over opaque black it becomes 128
    // with alpha 255.
    const float outA = a + da * (1.0f - a);
    for (int i = 0; i < 3; ++i) {
      const float src = c[i];
      const float dst = p[i] / 255.0f;
      const float out = outA > 0.0f ? (src * a + dst * da * (1.0f - a)) / outA : 0.0f;
      p[i] = static_cast<uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255.0f));
    }
    p[3] = static_cast<uint8_t>(std::lround(std::clamp(outA, 0.0f, 1.0f) * 255.0f));
  }

  // Any winding; the polygon must be convex. Three sample lines per pixel row, each
  // covering its span exactly along x.
  void Polygon(const std::vector<glm::vec2>& pts, glm::vec4 c) {
    if (pts.size() < 3) return;
    float top = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::lowest();
    for (const glm::vec2& p : pts) {
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int y1 = std::min(image.height - 1, static_cast<int>(std::ceil(bottom)));
    // Gathers one pixel row's coverage from its sample lines and is reused for the next row.
    std::vector<float> row(static_cast<size_t>(image.width) + 1);
    for (int y = y0; y <= y1; ++y) {
      // An empty range to begin with: if no sample line hits the shape, the blending loop below
      // does not run.
      int lo = image.width;
      int hi = -1;
      for (int sy = 0; sy < SAMPLES; ++sy) {
        const float yy = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / SAMPLES;
        float left = std::numeric_limits<float>::max();
        float right = std::numeric_limits<float>::lowest();
        for (size_t i = 0; i < pts.size(); ++i) {
          const glm::vec2 a = pts[i];
          const glm::vec2 b = pts[(i + 1) % pts.size()];
          // A corner exactly on the line counts as below it for both its edges, so crossings still
          // pair up. Level edges are skipped here too, which keeps the division below from being
          // by zero.
          if ((yy < a.y) == (yy < b.y)) continue;  // the edge does not cross this line
          const float x = a.x + (yy - a.y) / (b.y - a.y) * (b.x - a.x);
          left = std::min(left, x);
          right = std::max(right, x);
        }
        left = std::max(left, 0.0f);
        right = std::min(right, static_cast<float>(image.width));
        if (right <= left) continue;
        // A span from 2.25 to 5.0 touches pixels 2 to 4: pixel 2 is covered by 0.75, the others
        // fully, and each sample line adds a third of that.
        const int first = static_cast<int>(std::floor(left));
        const int last = std::min(image.width - 1, static_cast<int>(std::ceil(right)) - 1);
        for (int x = first; x <= last; ++x) {
          const float cover =
              std::min(right, static_cast<float>(x + 1)) - std::max(left, static_cast<float>(x));
          row[static_cast<size_t>(x)] += cover / SAMPLES;
        }
        lo = std::min(lo, first);
        hi = std::max(hi, last);
      }
      for (int x = lo; x <= hi; ++x) {
        float& cover = row[static_cast<size_t>(x)];
        // Blends once with the summed coverage; blending per sample line would give translucent
        // colours the wrong alpha. The cap takes off rounding above 1, and the reset readies the
        // entry for the next row.
        if (cover > 0.0f) Blend(x, y, c, std::min(cover, 1.0f));
        cover = 0.0f;
      }
    }
  }

  // The radius may be at most half the shorter side, or the corner centres change places and the
  // outline is no longer convex.
  void RoundRect(glm::vec2 min, glm::vec2 size, float radius, glm::vec4 c) {
    std::vector<glm::vec2> pts;
    const std::array<glm::vec2, 4> centres{
        glm::vec2(min.x + size.x - radius, min.y + radius),
        glm::vec2(min.x + size.x - radius, min.y + size.y - radius),
        glm::vec2(min.x + radius, min.y + size.y - radius),
        glm::vec2(min.x + radius, min.y + radius)};
    constexpr int STEPS = 8;
    for (int corner = 0; corner < 4; ++corner) {
      for (int i = 0; i <= STEPS; ++i) {
        // Starts pointing up and turns clockwise on screen, as y runs down, so the centres must
        // stay in this order: top right, bottom right, bottom left, top left. Joining one arc's
        // end to the next one's start makes the straight sides.
        const float a = glm::radians(-90.0f + 90.0f * static_cast<float>(corner) +
                                     90.0f * static_cast<float>(i) / STEPS);
        pts.push_back(centres[corner] + radius * glm::vec2(std::cos(a), std::sin(a)));
      }
    }
    Polygon(pts, c);
  }

  // A thick straight stroke from `a` to `b`.
  void Bar(glm::vec2 a, glm::vec2 b, float width, glm::vec4 c) {
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    // Too short to give a direction, and a length of zero would be divided by below.
    if (len < 1.0f) return;
    // Half the width, at right angles to the stroke: from (0, 0) to (10, 0) with width 4 it is (0,
    // 2).
    const glm::vec2 n = glm::vec2(-d.y, d.x) / len * (width * 0.5f);
    Polygon({a + n, b + n, b - n, a - n}, c);
  }

  // A thick arrow from `a` to `b` with its head at `b`.
  void Arrow(glm::vec2 a, glm::vec2 b, float width, glm::vec4 c) {
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    if (len < 1.0f) return;
    const glm::vec2 u = d / len;
    const glm::vec2 n(-u.y, u.x);
    // The cap leaves a short arrow some shaft: at length 40 and width 12 the head is min(26.4, 24)
    // = 24, and 16 remain.
    const float head = std::min(width * 2.2f, len * 0.6f);
    const glm::vec2 neck = b - u * head;
    Polygon({a + n * width * 0.5f, neck + n * width * 0.5f, neck - n * width * 0.5f,
             a - n * width * 0.5f},
            c);
    // The head is a polygon of its own because a whole arrow's outline is not convex.
    Polygon({neck + n * width * 1.2f, b, neck - n * width * 1.2f}, c);
  }

  // Copies `picture` in at `at` through a rounded-rect mask.
  void Picture(const Image& picture, glm::ivec2 at, float radius);

 private:
  // Sample lines per pixel row in Polygon, and the side of the sample grid in Picture.
  static constexpr int SAMPLES = 3;

  // Held by reference: the image must outlive the painter, and its rgba must already have its full
  // size.
  Image& image;
};

}  // namespace tw::art
