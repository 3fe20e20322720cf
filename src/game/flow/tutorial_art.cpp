#include "game/flow/tutorial_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include <glm/glm.hpp>

#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_layout.h"
#include "game/blocks/block_palette.h"

namespace tw::TutorialArt {

namespace {

using Language = LocalizeManager::Language;

// --- A tiny rasteriser: convex polygons with 3x3 supersampling, blended over the image.

class Painter {
 public:
  explicit Painter(Image& image) : image(image) {}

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
    std::vector<float> row(static_cast<size_t>(image.width) + 1);
    for (int y = y0; y <= y1; ++y) {
      int lo = image.width;
      int hi = -1;
      for (int sy = 0; sy < SAMPLES; ++sy) {
        const float yy = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / SAMPLES;
        float left = std::numeric_limits<float>::max();
        float right = std::numeric_limits<float>::lowest();
        for (size_t i = 0; i < pts.size(); ++i) {
          const glm::vec2 a = pts[i];
          const glm::vec2 b = pts[(i + 1) % pts.size()];
          if ((yy < a.y) == (yy < b.y)) continue;  // the edge does not cross this line
          const float x = a.x + (yy - a.y) / (b.y - a.y) * (b.x - a.x);
          left = std::min(left, x);
          right = std::max(right, x);
        }
        left = std::max(left, 0.0f);
        right = std::min(right, static_cast<float>(image.width));
        if (right <= left) continue;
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
        if (cover > 0.0f) Blend(x, y, c, std::min(cover, 1.0f));
        cover = 0.0f;
      }
    }
  }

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
    if (len < 1.0f) return;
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
    const float head = std::min(width * 2.2f, len * 0.6f);
    const glm::vec2 neck = b - u * head;
    Polygon({a + n * width * 0.5f, neck + n * width * 0.5f, neck - n * width * 0.5f,
             a - n * width * 0.5f},
            c);
    Polygon({neck + n * width * 1.2f, b, neck - n * width * 1.2f}, c);
  }

 private:
  static constexpr int SAMPLES = 3;

  Image& image;
};

// --- Isometric diagrams of a few cells.

enum class Kind { Floor, Player, Fusion, Goal, Cutter, Blade, Lift, Spine };

struct Cube {
  glm::vec3 pos;
  Kind kind;
  float alpha = 1.0f;
  bool highlight = false;  // a fused body is outlined in gold
  glm::vec3 size{1.0f};
};

struct Move {
  glm::vec3 from;
  glm::vec3 to;
};

struct Diagram {
  std::vector<Cube> cubes;
  std::vector<Move> moves;
  bool failed = false;  // a red cross: the run ends here
};

constexpr glm::vec4 Rgb(int r, int g, int b, float a = 1.0f) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, a};
}

// The colours the pieces have in play.
glm::vec4 BaseColor(Kind kind) {
  switch (kind) {
    case Kind::Floor:
      return BlockPalette::GROUND;
    case Kind::Player:
      return BlockPalette::PLAYER;
    case Kind::Fusion:
      return BlockPalette::FUSION;
    case Kind::Goal:
      return BlockPalette::GOAL;
    case Kind::Cutter:
      return BlockPalette::CUTTER;
    case Kind::Blade:
      return BlockPalette::BLADE;
    case Kind::Lift:
      return BlockPalette::LIFT_SHAFT;
    case Kind::Spine:
      return BlockPalette::SPINE;
  }
  return Rgb(255, 255, 255);
}

// Grid to picture: +x runs down to the right, +z down to the left, +y up.
glm::vec2 Iso(glm::vec3 p) {
  return {(p.x - p.z) * 0.8660254f, (p.x + p.z) * 0.5f - p.y};
}

struct View {
  float scale = 1.0f;
  glm::vec2 origin{0.0f};
  glm::vec2 operator()(glm::vec3 p) const { return origin + Iso(p) * scale; }
};

std::vector<glm::vec2> Shrunk(const std::vector<glm::vec2>& pts, float by) {
  glm::vec2 centre(0.0f);
  for (const glm::vec2& p : pts) centre += p;
  centre /= static_cast<float>(pts.size());
  std::vector<glm::vec2> out;
  for (const glm::vec2& p : pts) {
    const glm::vec2 d = p - centre;
    const float len = glm::length(d);
    out.push_back(len > by ? centre + d * ((len - by) / len) : centre);
  }
  return out;
}

glm::vec4 Shade(glm::vec4 c, float k) {
  return {glm::vec3(c) * k, c.a};
}

void DrawFace(Painter& paint, const std::vector<glm::vec2>& face, glm::vec4 fill, glm::vec4 edge,
              float edgeWidth) {
  paint.Polygon(face, edge);
  paint.Polygon(Shrunk(face, edgeWidth), fill);
}

void DrawCube(Painter& paint, const View& view, const Cube& cube) {
  const glm::vec3 a = cube.pos;
  const glm::vec3 b = cube.pos + cube.size;
  const glm::vec4 base = BaseColor(cube.kind);
  glm::vec4 edge = cube.highlight ? Rgb(255, 196, 40) : Rgb(60, 64, 78);
  const float edgeWidth = std::max(2.0f, view.scale * (cube.highlight ? 0.07f : 0.04f));
  edge.a = cube.alpha;
  auto face = [&](std::initializer_list<glm::vec3> corners, float shade) {
    std::vector<glm::vec2> pts;
    for (const glm::vec3& c : corners) pts.push_back(view(c));
    glm::vec4 fill = Shade(base, shade);
    fill.a = cube.alpha;
    DrawFace(paint, pts, fill, edge, edgeWidth);
  };
  face({{a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}}, 1.0f);
  face({{b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}}, 0.82f);
  face({{a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}}, 0.68f);

  const glm::vec3 mid((a.x + b.x) * 0.5f, b.y, (a.z + b.z) * 0.5f);
  glm::vec4 mark = Rgb(255, 255, 255, 0.9f * cube.alpha);
  switch (cube.kind) {
    case Kind::Cutter: {
      // The slit the blade comes out of.
      std::vector<glm::vec2> slit;
      for (glm::vec3 c :
           {glm::vec3(a.x + 0.45f, b.y, a.z + 0.1f), glm::vec3(a.x + 0.55f, b.y, a.z + 0.1f),
            glm::vec3(a.x + 0.55f, b.y, b.z - 0.1f), glm::vec3(a.x + 0.45f, b.y, b.z - 0.1f)}) {
        slit.push_back(view(c));
      }
      paint.Polygon(slit, Rgb(70, 30, 30, cube.alpha));
      break;
    }
    case Kind::Lift: {
      const glm::vec2 p = view(mid);
      paint.Arrow(p + glm::vec2(0.0f, view.scale * 0.18f), p - glm::vec2(0.0f, view.scale * 0.22f),
                  view.scale * 0.12f, mark);
      break;
    }
    case Kind::Spine: {
      // A spike on top: the two faces that show.
      const glm::vec3 apex = mid + glm::vec3(0.0f, 0.8f, 0.0f);
      const glm::vec4 spike{glm::vec3(BlockPalette::SPIKE), cube.alpha};
      for (auto [p, q, k] :
           {std::tuple{glm::vec3(b.x, b.y, a.z), glm::vec3(b.x, b.y, b.z), 0.85f},
            std::tuple{glm::vec3(a.x, b.y, b.z), glm::vec3(b.x, b.y, b.z), 0.7f}}) {
        const glm::vec3 inset = (mid - p) * 0.2f;
        const glm::vec3 inset2 = (mid - q) * 0.2f;
        DrawFace(paint, {view(p + inset), view(q + inset2), view(apex)}, Shade(spike, k), edge,
                 edgeWidth * 0.8f);
      }
      break;
    }
    default:
      break;
  }
}

// Fits the diagram into the box (picture pixels) and draws it, far cubes first.
void DrawDiagram(Painter& paint, Diagram diagram, glm::vec2 boxMin, glm::vec2 boxSize) {
  glm::vec2 lo(std::numeric_limits<float>::max());
  glm::vec2 hi(std::numeric_limits<float>::lowest());
  for (const Cube& c : diagram.cubes) {
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner = c.pos + c.size * glm::vec3(i & 1, (i >> 1) & 1, (i >> 2) & 1);
      lo = glm::min(lo, Iso(corner + glm::vec3(0.0f, c.kind == Kind::Spine ? 0.8f : 0.0f, 0.0f)));
      lo = glm::min(lo, Iso(corner));
      hi = glm::max(hi, Iso(corner));
    }
  }
  if (diagram.cubes.empty()) return;
  const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1e-3f));
  const float scale = std::min(boxSize.x / extent.x, boxSize.y / extent.y) * 0.86f;
  View view;
  view.scale = scale;
  view.origin = boxMin + boxSize * 0.5f - (lo + hi) * 0.5f * scale;

  std::stable_sort(diagram.cubes.begin(), diagram.cubes.end(), [](const Cube& a, const Cube& b) {
    const glm::vec3 ca = a.pos + a.size * 0.5f;
    const glm::vec3 cb = b.pos + b.size * 0.5f;
    return ca.x + ca.y + ca.z < cb.x + cb.y + cb.z;
  });
  for (const Cube& c : diagram.cubes) DrawCube(paint, view, c);
  for (const Move& m : diagram.moves) {
    paint.Arrow(view(m.from), view(m.to), scale * 0.16f, Rgb(60, 64, 78, 0.9f));
  }
  if (diagram.failed) {
    const glm::vec2 c = boxMin + glm::vec2(boxSize.x * 0.78f, boxSize.y * 0.2f);
    const float r = std::min(boxSize.x, boxSize.y) * 0.1f;
    const float w = r * 0.35f;
    for (glm::vec2 d : {glm::vec2(1.0f, 1.0f), glm::vec2(1.0f, -1.0f)}) {
      paint.Bar(c - d * r, c + d * r, w, Rgb(220, 50, 50));
    }
  }
}

std::vector<Cube> Floor(int xs, int zs, std::map<std::pair<int, int>, Kind> special = {}) {
  std::vector<Cube> out;
  for (int x = 0; x < xs; ++x) {
    for (int z = 0; z < zs; ++z) {
      auto it = special.find({x, z});
      out.push_back({glm::vec3(x, -1, z), it == special.end() ? Kind::Floor : it->second});
    }
  }
  return out;
}

Diagram With(std::vector<Cube> floor, std::vector<Cube> cubes, std::vector<Move> moves = {},
             bool failed = false) {
  Diagram d;
  d.cubes = std::move(floor);
  d.cubes.insert(d.cubes.end(), cubes.begin(), cubes.end());
  d.moves = std::move(moves);
  d.failed = failed;
  return d;
}

std::vector<Diagram> Diagrams(Card card) {
  const float ghost = 0.35f;
  switch (card) {
    case Card::Basics:
      return {
          // Tip the cube over an edge.
          With(Floor(3, 2), {{{0, 0, 0}, Kind::Player}, {{1, 0, 0}, Kind::Player, ghost}},
               {{{0.5f, 1.35f, 0.5f}, {1.6f, 1.35f, 0.5f}}}),
          // Roll it against the blue block: they fuse.
          With(Floor(3, 2),
               {{{1, 0, 0}, Kind::Player, 1.0f, true}, {{2, 0, 0}, Kind::Fusion, 1.0f, true}}),
          // Stand the pair upright on the goal.
          With(Floor(3, 2, {{{1, 0}, Kind::Goal}}),
               {{{1, 0, 0}, Kind::Player, 1.0f, true}, {{1, 1, 0}, Kind::Fusion, 1.0f, true}}),
      };
    case Card::Cutter:
      return {
          With(Floor(3, 1, {{{1, 0}, Kind::Cutter}}),
               {{{0, 0, 0}, Kind::Player, 1.0f, true}, {{1, 0, 0}, Kind::Fusion, 1.0f, true}}),
          With(Floor(3, 1, {{{1, 0}, Kind::Cutter}}),
               {{{0, 0, 0}, Kind::Player},
                {{1.45f, 0.0f, 0.1f}, Kind::Blade, 1.0f, false, {0.1f, 0.95f, 0.8f}},
                {{1.6f, 0.0f, 0.0f}, Kind::Fusion}}),
      };
    case Card::Lift:
      return {
          With(Floor(2, 1, {{{1, 0}, Kind::Lift}}), {{{1, 0, 0}, Kind::Player}}),
          With(Floor(2, 1, {{{1, 0}, Kind::Lift}}),
               {{{1, 0, 0}, Kind::Lift}, {{1, 1, 0}, Kind::Player}},
               {{{1.5f, 2.25f, 1.2f}, {1.5f, 3.0f, 1.2f}}}),
      };
    case Card::Spine:
      return {
          With(Floor(2, 1, {{{1, 0}, Kind::Spine}}), {{{0, 0, 0}, Kind::Player}},
               {{{0.5f, 1.35f, 0.5f}, {1.6f, 1.35f, 0.5f}}}),
          With(Floor(2, 1, {{{1, 0}, Kind::Spine}}), {{{1, 0.9f, 0}, Kind::Player, 0.55f}}, {},
               true),
      };
  }
  return {};
}

// --- Words, laid out by the UI's text layout and drawn from the font's glyphs.

void DrawText(Image& image, const std::string& text, glm::vec2 boxMin, glm::vec2 boxSize,
              float fontSize, bool bold, glm::vec4 color) {
  std::shared_ptr<Font> font = Font::Default();
  if (!font) return;
  TextSettings settings;
  settings.font = font;
  settings.fontSize = fontSize;
  settings.alignment = TextAnchor::MiddleCenter;
  settings.wrap = true;
  settings.lineSpacing = 1.15f;
  settings.rect = UiRect{glm::vec2(0.0f), boxSize};
  std::vector<TextRun> runs = ParseRichText(text, false);
  for (TextRun& run : runs) run.bold = bold;
  const TextLayout layout = LayoutText(runs, settings);
  Painter paint(image);
  for (const LaidGlyph& g : layout.glyphs) {
    if (g.codepoint == U' ' || g.codepoint == U'\n' || g.size <= 0.0f) continue;
    const int px = std::clamp(static_cast<int>(std::lround(g.size)), 1, Font::MAX_PIXEL_SIZE);
    const Font::Glyph& glyph = font->GetGlyph(g.codepoint, px, g.bold);
    if (!glyph.visible || !glyph.page) continue;
    const Texture& page = *glyph.page;
    const glm::ivec2 src(std::lround(glyph.uvMin.x * static_cast<float>(page.Width())),
                         std::lround(glyph.uvMin.y * static_cast<float>(page.Height())));
    // The layout's y runs up from the box's bottom; the picture's runs down from its top.
    const glm::vec2 pen(boxMin.x + g.pen.x, boxMin.y + boxSize.y - g.pen.y);
    const glm::ivec2 dst(std::lround(pen.x + glyph.offset.x), std::lround(pen.y + glyph.offset.y));
    const glm::ivec2 size(glyph.size);
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        const int sx = src.x + x;
        const int sy = src.y + y;
        if (sx < 0 || sy < 0 || sx >= page.Width() || sy >= page.Height()) continue;
        const uint8_t coverage = page.Pixels()[static_cast<size_t>(sy) * page.Width() + sx];
        if (coverage) paint.Blend(dst.x + x, dst.y + y, color, coverage / 255.0f);
      }
    }
  }
}

int& Drawn() {
  static int count = 0;
  return count;
}

}  // namespace

int DrawCount() {
  return Drawn();
}

Words WordsFor(Card card, Language language) {
  const bool ja = language == Language::Ja;
  switch (card) {
    case Card::Basics:
      return ja ? Words{"遊び方",
                        "キューブを転がして青いブロックにくっつけよう。"
                        "つながった2つのキューブをゴールの上に立てればクリア！"}
                : Words{"How to play",
                        "Roll the cube into the blue block to fuse them. Stand the joined pair "
                        "upright on the goal to clear the stage!"};
    case Card::Cutter:
      return ja ? Words{"カッター",
                        "くっついたキューブがカッターの上にのると、2つに切り離されてしまう。"}
                : Words{"Cutter", "A fused pair lying over a cutter is cut back into two cubes."};
    case Card::Lift:
      return ja ? Words{"リフト", "リフトの上にのると、1マス上に持ち上げられる。"}
                : Words{"Lift", "Stop on a lift and it raises you by one cell."};
    case Card::Spine:
      return ja ? Words{"トゲ", "トゲにのるとやられてしまう。戻るボタンで一手前に戻れます。"}
                : Words{"Spine", "Landing on a spine ends the run. Tap undo to take back a move."};
  }
  return {};
}

Image Draw(Card card, Language language) {
  ++Drawn();
  Image image;
  image.width = WIDTH;
  image.height = HEIGHT;
  image.rgba.assign(static_cast<size_t>(WIDTH) * HEIGHT * 4, 0);
  Painter paint(image);
  const float w = static_cast<float>(WIDTH);
  const float h = static_cast<float>(HEIGHT);
  // A soft shadow, then the card.
  paint.RoundRect({14.0f, 20.0f}, {w - 28.0f, h - 28.0f}, 48.0f, Rgb(0, 0, 0, 0.25f));
  paint.RoundRect({8.0f, 8.0f}, {w - 28.0f, h - 28.0f}, 48.0f, Rgb(250, 250, 252));
  paint.RoundRect({8.0f, 8.0f}, {w - 28.0f, 150.0f}, 48.0f, Rgb(255, 226, 150));
  paint.Polygon({{8.0f, 110.0f}, {w - 20.0f, 110.0f}, {w - 20.0f, 158.0f}, {8.0f, 158.0f}},
                Rgb(255, 226, 150));

  const Words words = WordsFor(card, language);
  DrawText(image, words.title, {40.0f, 20.0f}, {w - 100.0f, 130.0f}, 76.0f, true, Rgb(70, 60, 50));

  const std::vector<Diagram> diagrams = Diagrams(card);
  const int n = static_cast<int>(diagrams.size());
  const float areaTop = 200.0f;
  const float areaHeight = 560.0f;
  const float gap = 56.0f;  // room for the arrow between two panels
  const float left = 40.0f;
  const float areaWidth = w - 100.0f;
  const float panel =
      n > 0 ? (areaWidth - gap * static_cast<float>(n - 1)) / static_cast<float>(n) : 0.0f;
  for (int i = 0; i < n; ++i) {
    const glm::vec2 boxMin(left + static_cast<float>(i) * (panel + gap), areaTop);
    paint.RoundRect(boxMin, {panel, areaHeight}, 28.0f, Rgb(236, 240, 246));
    DrawDiagram(paint, diagrams[static_cast<size_t>(i)], boxMin + glm::vec2(8.0f),
                {panel - 16.0f, areaHeight - 16.0f});
    if (i + 1 < n) {
      const float x = boxMin.x + panel + 8.0f;
      paint.Arrow({x, areaTop + areaHeight * 0.5f}, {x + gap - 16.0f, areaTop + areaHeight * 0.5f},
                  12.0f, Rgb(120, 126, 140));
    }
  }

  DrawText(image, words.caption, {60.0f, 800.0f}, {w - 140.0f, 330.0f}, 50.0f, false,
           Rgb(60, 60, 70));
  return image;
}

std::shared_ptr<Sprite> GetSprite(Card card, Language language) {
  static std::map<std::pair<Card, Language>, std::shared_ptr<Sprite>> cache;
  auto& slot = cache[{card, language}];
  if (!slot) {
    slot = Sprite::FromImage(Draw(card, language),
                             std::string("tutorial/") + std::to_string(static_cast<int>(card)) +
                                 "/" + std::string(LocalizeManager::LanguageName(language)));
  }
  return slot;
}

std::vector<TutorialData> DefaultTutorials() {
  std::vector<TutorialData> out;
  for (auto [group, card] : {std::pair{1, Card::Basics}, std::pair{2, Card::Cutter},
                             std::pair{3, Card::Lift}, std::pair{4, Card::Spine}}) {
    out.push_back({IdSet{group, 1, 0}, nullptr, nullptr,
                   [card = card](Language language) { return GetSprite(card, language); }});
  }
  return out;
}

}  // namespace tw::TutorialArt
