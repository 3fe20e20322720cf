/*
 * Assembles the kit's widgets and small screens out of plain rects, rounded images and texts.
 * Rect, Plate and Label make the pieces; the larger functions nest them back to front, so a fill
 * is created before the words and the knob over it. A controller component comes after its pieces,
 * because its constructor takes pointers to them. The widget builders return a component already
 * attached to the scene tree, so a caller can place or recolour the widget through GetComponent on
 * the same object.
 */
#include "app/templates/kit_templates.h"

#include <filesystem>

#include "app/game_content.h"
#include "app/ui_parts.h"
#include "app/ui_texts.h"
#include "common/kit/alpha_model.h"
#include "common/kit/screens/credit_view.h"
#include "common/kit/screens/credit_view_element.h"
#include "common/kit/screens/external_site_confirm_dialog.h"
#include "common/kit/screens/external_site_url_button.h"
#include "common/kit/widgets/button_filler.h"
#include "common/kit/widgets/button_sound.h"
#include "common/kit/widgets/rounded_gauge.h"
#include "common/kit/widgets/toggle_controller.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace tw {

using namespace KitTemplates;

namespace {

// Much paler than ACCENT, since FillButton puts its INK label over the fill and the words have to
// stay readable.
constexpr glm::vec4 FILL_TINT{0.72f, 0.88f, 0.81f, 1.0f};
constexpr glm::vec2 TOGGLE_SIZE{300.0f, 110.0f};
// Leaves (110 - 92) / 2 = 9 units of track above and below the knob.
constexpr float KNOB_SIZE = 92.0f;

// The plate takes the pointer for the whole button, as the label lets it through. A corner radius
// of half the height gives round ends: 60 for a button 120 high. Callers that want a colour other
// than PLATE set it afterwards on the button's UiImage.
Button& MakeTextButton(const std::string& name, Transform& parent, glm::vec2 size,
                       std::string_view textId, SEClipName sound) {
  RectTransform& rect = Rect(name, parent, size);
  Plate(rect, PLATE, size.y * 0.5f, true);
  Label(rect.GetTransform(), textId, 48.0f, INK);
  auto& button = rect.Object().AddComponent<Button>();
  rect.Object().AddComponent<ButtonSound>(sound);
  return button;
}

}  // namespace

RectTransform& KitTemplates::Rect(const std::string& name, Transform& parent, glm::vec2 size) {
  return ui_parts::MakeRect(name, parent, size);
}

// Adds an image on each call, so use it once per rect; code that recolours a widget finds this
// image by type on the same object.
UiImage& KitTemplates::Plate(RectTransform& rect, glm::vec4 color, float cornerRadius,
                             bool raycast) {
  auto& image = rect.Object().AddComponent<UiImage>();
  image.SetColor(color);
  image.cornerRadius = cornerRadius;
  image.raycastTarget = raycast;
  return image;
}

Text& KitTemplates::Label(Transform& parent, std::string_view textId, float fontSize,
                          glm::vec4 color) {
  RectTransform& rect = Rect("Label", parent, glm::vec2(0.0f));
  // Replaces the zero size: the text box now follows the parent's rect.
  rect.Stretch();
  auto& text = rect.Object().AddComponent<Text>();
  text.fontSize = fontSize;
  text.alignment = TextAnchor::MiddleCenter;
  text.SetColor(color);
  text.raycastTarget = false;
  UiTexts::Localize(text, textId);
  return text;
}

// The track's object carries the controller and the plate that takes taps; fill, words and knob
// are its children and let pointers through. The starting state is not set here: the key and the
// pieces to move go to the controller.
ToggleController& KitTemplates::Toggle(Transform& parent, std::string key) {
  RectTransform& track = Rect("Toggle", parent, TOGGLE_SIZE);
  Plate(track, TRACK, TOGGLE_SIZE.y * 0.5f, true);
  RectTransform& fillRect = Rect("Fill", track.GetTransform(), glm::vec2(0.0f));
  fillRect.Stretch();
  UiImage& fill = Plate(fillRect, ACCENT, TOGGLE_SIZE.y * 0.5f, false);
  fill.type = UiImage::Type::Filled;
  fill.fillMethod = UiImage::FillMethod::Horizontal;
  fill.fillOrigin = UiImage::ORIGIN_LEFT;

  // The words sit on the side the knob leaves free.
  RectTransform& on = Rect("On", track.GetTransform(), {TOGGLE_SIZE.x * 0.5f, TOGGLE_SIZE.y});
  // 0.22 x 300 = 66 units left of centre: the word's box, 150 wide, spans -141 to 9 and stays
  // inside the track's -150 to 150. The off word mirrors it.
  on.anchoredPosition.x = -TOGGLE_SIZE.x * 0.22f;
  // White, because this word lies over the ACCENT fill; the off word lies on the pale track and
  // uses INK.
  Label(on.GetTransform(), "kit.toggle.on", 40.0f, {1.0f, 1.0f, 1.0f, 1.0f});
  RectTransform& off = Rect("Off", track.GetTransform(), {TOGGLE_SIZE.x * 0.5f, TOGGLE_SIZE.y});
  off.anchoredPosition.x = TOGGLE_SIZE.x * 0.22f;
  Label(off.GetTransform(), "kit.toggle.off", 40.0f, INK);

  RectTransform& knob = Rect("Handle", track.GetTransform(), glm::vec2(KNOB_SIZE));
  Plate(knob, {1.0f, 1.0f, 1.0f, 1.0f}, KNOB_SIZE * 0.5f, false);
  return track.Object().AddComponent<ToggleController>(
      ToggleController::Parts{std::move(key), &on.Object(), &off.Object(), &fill, &knob});
}

ButtonFiller& KitTemplates::FillButton(Transform& parent, std::string_view textId, glm::vec2 size) {
  RectTransform& rect = Rect("FillButton", parent, size);
  Plate(rect, PLATE, size.y * 0.5f, true);
  RectTransform& fillRect = Rect("Fill", rect.GetTransform(), glm::vec2(0.0f));
  fillRect.Stretch();
  UiImage& fill = Plate(fillRect, FILL_TINT, size.y * 0.5f, false);
  fill.type = UiImage::Type::Filled;
  fill.fillMethod = UiImage::FillMethod::Horizontal;
  fill.fillOrigin = UiImage::ORIGIN_LEFT;
  Label(rect.GetTransform(), textId, 48.0f, INK);
  auto& button = rect.Object().AddComponent<Button>();
  // This lookup finds the plate, since the fill's image is on a child object.
  button.SetTargetGraphic(rect.Object().GetComponent<UiImage>());
  rect.Object().AddComponent<ButtonSound>(SEClipName::BUTTON_POSITIVE);
  // Filler, Button and plate image share one object, so the title menu can get from the returned
  // filler to the other two by GetComponent.
  return rect.Object().AddComponent<ButtonFiller>(&fill);
}

RoundedGauge& KitTemplates::Gauge(Transform& parent, glm::vec2 size) {
  RectTransform& back = Rect("Gauge", parent, size);
  Plate(back, TRACK, size.y * 0.5f, false);
  // The filled part is as wide as the gauge and hangs left of its anchor at the gauge's left
  // edge, so its anchored x is how far it has come in; the mask cuts off the rest.
  back.Object().AddComponent<RectMask>();
  RectTransform& filled = Rect("Filled", back.GetTransform(), size);
  filled.SetAnchor({0.0f, 0.5f});
  // With the default width of 600, an anchored x of 0 shows nothing, 300 fills the left half and
  // 600 fills the gauge.
  filled.pivot = {1.0f, 0.5f};
  Plate(filled, ACCENT, size.y * 0.5f, false);
  return back.Object().AddComponent<RoundedGauge>(&filled);
}

CreditViewElement& KitTemplates::CreditElement(Transform& parent, float width) {
  // The height stays zero until Credits has measured the text. The text sits on the entry's own
  // rect, so `width` is also the width it is laid out in.
  RectTransform& rect = Rect("CreditViewElement", parent, {width, 0.0f});
  auto& text = rect.Object().AddComponent<Text>();
  text.fontSize = 26.0f;
  text.SetColor(INK);
  text.raycastTarget = false;
  return rect.Object().AddComponent<CreditViewElement>(&text);
}

CreditView& KitTemplates::Credits(Transform& parent, std::vector<CreditData> credits, float width) {
  constexpr float SPACING = 48.0f;
  // Tall enough to lay out any licence; each entry then takes the height its text needs.
  constexpr float LAYOUT_HEIGHT = 1.0e6f;
  // The view goes on the parent's own object, and the entries become children of the transform it
  // hands to the factory. The loop below needs them to exist as soon as the view is constructed.
  auto& view = parent.Object().AddComponent<CreditView>(
      std::move(credits),
      [width](Transform& p) -> CreditViewElement& { return CreditElement(p, width); });
  float y = 0.0f;
  for (CreditViewElement* element : view.Elements()) {
    auto* rect = element->GetComponent<RectTransform>();
    // Anchor and pivot at the top centre hold the upper edge in place, so going from LAYOUT_HEIGHT
    // to the measured height moves just the lower edge.
    rect->SetAnchor({0.5f, 1.0f});
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {width, LAYOUT_HEIGHT};
    const float height = element->CreditTextTarget()->Layout().size.y;
    rect->sizeDelta.y = height;
    rect->anchoredPosition = {0.0f, -y};
    // Entries 100 and 200 high land at y 0 and -148 (100 + 48). An empty list skips the loop and
    // leaves a view without entries.
    y += height + SPACING;
  }
  return view;
}

std::vector<CreditData> KitTemplates::ShippedCredits() {
  std::string error;
  auto credits = CreditDataFile::Load(GameContent::Directory() / CreditDataFile::FILE_NAME, error);
  if (!credits) {
    Log::Error(error);
    return {};
  }
  // Moved out explicitly, because returning `*credits` would copy the whole list.
  return std::move(*credits);
}

ExternalSiteConfirmDialog& KitTemplates::ConfirmDialog(Transform& parent) {
  RectTransform& root = Rect("ExternalSiteConfirmDialog", parent, glm::vec2(0.0f));
  root.Stretch();
  // The dimmed screen takes every tap that misses the panel.
  Plate(root, {0.0f, 0.0f, 0.0f, AlphaModel::Alpha}, 0.0f, true);
  RectTransform& panel = Rect("Panel", root.GetTransform(), {860.0f, 560.0f});
  // The panel lets pointers through, so a tap beside its buttons lands on the dimmed root behind
  // it and goes no further.
  Plate(panel, {1.0f, 1.0f, 1.0f, 1.0f}, 48.0f, false);
  RectTransform& message = Rect("Message", panel.GetTransform(), {760.0f, 240.0f});
  message.anchoredPosition = {0.0f, 110.0f};
  auto& text = message.Object().AddComponent<Text>();
  text.fontSize = 50.0f;
  text.alignment = TextAnchor::MiddleCenter;
  text.SetColor(INK);
  text.raycastTarget = false;
  UiTexts::Localize(text, "link.confirm");
  Button& yes = MakeTextButton("ConfirmButton", panel.GetTransform(), {340.0f, 120.0f}, "link.yes",
                               SEClipName::BUTTON_POSITIVE);
  // The buttons are 340 wide, so centres at 190 and -190 leave a gap of 40 between them and 70 to
  // each side of the panel.
  yes.GetComponent<RectTransform>()->anchoredPosition = {190.0f, -150.0f};
  yes.GetComponent<UiImage>()->SetColor(ACCENT);
  Button& no = MakeTextButton("CancelButton", panel.GetTransform(), {340.0f, 120.0f}, "link.no",
                              SEClipName::BUTTON_NEGATIVE);
  no.GetComponent<RectTransform>()->anchoredPosition = {-190.0f, -150.0f};
  no.GetComponent<UiImage>()->SetColor(TRACK);
  auto& dialog = root.Object().AddComponent<ExternalSiteConfirmDialog>(&yes, &no);
  dialog.Close();
  return dialog;
}

// The button gets a pointer to the dialog, so the dialog must live as long as the button can be
// tapped. Several link buttons can share one dialog.
ExternalSiteUrlButton& KitTemplates::UrlButton(Transform& parent, ExternalSiteConfirmDialog& dialog,
                                               std::string url, std::string_view textId,
                                               glm::vec2 size) {
  Button& button =
      MakeTextButton("ExternalSiteUrlButton", parent, size, textId, SEClipName::BUTTON_POSITIVE);
  return button.Object().AddComponent<ExternalSiteUrlButton>(&dialog, std::move(url), &button);
}

}  // namespace tw
