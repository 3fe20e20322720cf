#pragma once

#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace tw {

class Sprite;

// A picture or a plain colour over the rect. Named UiImage because Image is the pixel
// buffer of the renderer.
class UiImage : public Graphic {
 public:
  enum class Type {
    Simple,
    // 9-slice: the sprite's border keeps its size, the middle stretches.
    Sliced,
    // Only part of the image, by fillAmount.
    Filled,
  };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Where filling starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.
  static constexpr int ORIGIN_LEFT = 0;
  static constexpr int ORIGIN_RIGHT = 1;
  static constexpr int ORIGIN_BOTTOM = 0;
  static constexpr int ORIGIN_TOP = 1;
  static constexpr int RADIAL_BOTTOM = 0;
  static constexpr int RADIAL_RIGHT = 1;
  static constexpr int RADIAL_TOP = 2;
  static constexpr int RADIAL_LEFT = 3;

  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Rounds the corners of whatever is drawn, in canvas units (0: square).
  float cornerRadius = 0.0f;
  // Simple images keep the sprite's proportions inside the rect.
  bool preserveAspect = false;
  // Scales a sliced sprite's border: 2 draws the border at half size.
  float pixelsPerUnitMultiplier = 1.0f;

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
  void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
  // The sprite registered under this name; an unknown name is logged and changes nothing,
  // an empty one clears the picture.
  void SetSprite(const std::string& name);

  float FillAmount() const { return fillAmount; }
  // Clamped to 0..1.
  void SetFillAmount(float value);

  // Sizes the rect to the sprite's natural size.
  void SetNativeSize();

  void Populate(UiMesh& mesh, float pixelsPerUnit) override;

 private:
  void PopulateSliced(UiBatch& batch, const UiRect& r, const glm::vec4& color);
  void PopulateFilled(UiBatch& batch, const UiRect& r, const glm::vec4& color);

  std::shared_ptr<Sprite> sprite;
  float fillAmount = 1.0f;
};

}  // namespace tw
