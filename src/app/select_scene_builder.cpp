/*
 * Builds the stage select scene entirely in code: a camera on a rig, a floor, a small unit of game
 * blocks, and one canvas with the group picker and the stage map. Small helpers create a rectangle
 * and put a graphic on it; the template functions build one item per call and are handed to the
 * views as factories. BuildSelectScene makes the world and both views first, because
 * StageSelectCanvas takes pointers to them, and adds the input listener, the layout and
 * SelectScene after it.
 */
#include "app/select_scene_builder.h"

#include <string>
#include <vector>

#include "app/game_content.h"
#include "app/game_scene_builder.h"
#include "app/select_layout.h"
#include "app/templates/block_templates.h"
#include "app/ui_art.h"
#include "app/ui_texts.h"
#include "common/kit/bg_gradation_controller.h"
#include "common/kit/page_scroll_buttons.h"
#include "common/kit/page_scroll_dot_view.h"
#include "common/kit/page_scroll_rect.h"
#include "common/kit/renderer_switch.h"
#include "engine/platform/development_mode.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/euler.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_image.h"
#include "game/blocks/lifted_block_controller.h"
#include "select/group_block_animators.h"
#include "select/select_scene.h"
#include "select/stage_group_block_unit.h"
#include "select/stage_group_item_view.h"
#include "select/stage_group_select_view.h"
#include "select/stage_select_camera_mover.h"
#include "select/stage_select_canvas.h"
#include "select/stage_select_debug_button.h"
#include "select/stage_select_debug_canvas.h"
#include "select/stage_select_input_listener.h"
#include "select/stage_select_item_view.h"
#include "select/stage_select_link_view.h"
#include "select/stage_select_view.h"
#include "select/unlock_animator.h"

namespace tw {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr vec4 INK{0.23f, 0.30f, 0.41f, 1.0f};
constexpr vec4 PLATE{1.0f, 1.0f, 1.0f, 0.72f};
constexpr vec4 ACCENT{0.98f, 0.62f, 0.26f, 1.0f};
constexpr vec4 LOCKED_BLOCK{0.50f, 0.56f, 0.65f, 1.0f};
// For images that show nothing but must exist to catch presses and drags, as on the two viewports.
constexpr vec4 CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
constexpr vec4 CLEARED_MARK{0.30f, 0.70f, 0.52f, 1.0f};
constexpr vec4 PAR_MARK{0.93f, 0.66f, 0.12f, 1.0f};
// The badges, the corner radii and the best-count line of a stage button are all derived from this
// size.
constexpr float ITEM_SIZE = 210.0f;
// How far a map button's focus frame reaches out of it.
constexpr float FOCUS_OUTSET = 18.0f;
// Shared by both screens: the map's viewport starts below it, and the picker's card, page buttons
// and dots are placed from it.
constexpr float HEADER_HEIGHT = 250.0f;
constexpr float CORNER_BUTTON = 130.0f;
// From the screen's edges to the centre of a corner button, so a button of 130 leaves 35 units
// free. The titles use it too and line up with the buttons.
constexpr float CORNER_INSET = 100.0f;

// The camera looks down on the unit from the same angle as in a stage.
constexpr float CAMERA_PITCH = 30.0f;
constexpr float CAMERA_YAW = 45.0f;
// The view is orthographic, so the distance does not change how large the unit looks; CAMERA_SIZE
// does that.
constexpr float CAMERA_DISTANCE = 40.0f;
// Half the height of the view: 13 world units fit from top to bottom.
constexpr float CAMERA_SIZE = 6.5f;
// The unit sits in the lower half of a tall screen, under the group's card; on a wide one
// beside the card, a little below the middle.
constexpr vec3 CAMERA_LOOK_AT{0.0f, 2.2f, 0.0f};
// The higher the camera looks, the lower the unit appears. At a pitch of 30 degrees, 2.2 puts the
// base 1.9 units below the middle (2.2 * cos 30), 0.9 only 0.8.
constexpr vec3 WIDE_CAMERA_LOOK_AT{0.0f, 0.9f, 0.0f};

// The zero default size suits rectangles that are stretched right after, or that get their extent
// from elsewhere.
RectTransform& MakeRect(const std::string& name, Transform& parent, vec2 size = vec2(0.0f)) {
  SceneObject& o = SceneObject::Create(name, &parent);
  auto& rect = o.AddComponent<RectTransform>();
  rect.sizeDelta = size;
  return rect;
}

// Presses pass through an image unless raycast is asked for, so decoration laid over a button does
// not take its presses.
UiImage& AddImage(RectTransform& rect, vec4 color, float cornerRadius = 0.0f,
                  bool raycast = false) {
  auto& image = rect.Object().AddComponent<UiImage>();
  image.SetColor(color);
  image.cornerRadius = cornerRadius;
  image.raycastTarget = raycast;
  return image;
}

UiImage& AddIcon(RectTransform& rect, UiArt::Icon icon, vec4 color) {
  UiImage& image = AddImage(rect, color);
  image.SetSprite(UiArt::IconSprite(icon));
  return image;
}

Text& AddText(RectTransform& rect, const std::string& value, float size, vec4 color) {
  auto& text = rect.Object().AddComponent<Text>(value);
  text.fontSize = size;
  text.alignment = TextAnchor::MiddleCenter;
  // Without wrapping, a text too long for its rectangle runs past the sides and stays on one line.
  text.wrap = false;
  text.SetColor(color);
  // A label lies over its button's image; as a target it would catch the press first.
  text.raycastTarget = false;
  return text;
}

Button& MakeIconButton(const std::string& name, Transform& parent, UiArt::Icon icon, float size) {
  RectTransform& rect = MakeRect(name, parent, vec2(size));
  // A corner radius of half the size makes the plate a circle. It is the press target; the glyph
  // on top is not.
  AddImage(rect, PLATE, size * 0.5f, true);
  auto& button = rect.Object().AddComponent<Button>();
  RectTransform& glyph = MakeRect("Icon", rect.GetTransform(), vec2(size * 0.5f));
  AddIcon(glyph, icon, INK);
  return button;
}

Button& MakeBackButton(Transform& parent) {
  Button& back = MakeIconButton("BackButton", parent, UiArt::Icon::Back, CORNER_BUTTON);
  auto& rect = *back.GetComponent<RectTransform>();
  // The anchor is the top left corner and y grows upwards, so the inset is positive across and
  // negative down.
  rect.SetAnchor({0.0f, 1.0f});
  rect.anchoredPosition = {CORNER_INSET, -CORNER_INSET};
  return back;
}

// A round badge in a top corner of a stage button: `side` 1 is the right corner, -1 the left.
RectTransform& MakeBadge(const char* name, Transform& item, float side, vec4 color) {
  RectTransform& disc = MakeRect(name, item, vec2(84.0f));
  // The centre lies 84 units out both ways and the radius is 42, so a badge reaches 126 from the
  // button's centre: 21 past the button's edge and 3 past the focus frame.
  disc.anchoredPosition = {ITEM_SIZE * 0.4f * side, ITEM_SIZE * 0.4f};
  AddImage(disc, color, 42.0f);
  return disc;
}

// One stage button of the map: the cleared check in its right corner, the at-par star in
// its left one.
StageSelectItemView& StageItemTemplate(Transform& parent) {
  RectTransform& root = MakeRect("StageSelectItemView", parent, vec2(ITEM_SIZE));
  // Stage buttons and links share the top-centre anchor, so the same coordinates mean the same
  // place for both.
  root.SetAnchor({0.5f, 1.0f});
  RectTransform& frame = MakeRect("ShadowFrame", root.GetTransform(), vec2(ITEM_SIZE));
  UiImage& frameImage = AddImage(frame, ACCENT, ITEM_SIZE * 0.22f);
  // A full plate 36 units larger than the button, not an outline: with the face over its middle,
  // an 18-unit rim remains.
  RectTransform& focus =
      MakeRect("FocusFrame", root.GetTransform(), vec2(ITEM_SIZE + 2.0f * FOCUS_OUTSET));
  AddImage(focus, INK, ITEM_SIZE * 0.3f);
  // Hidden at first; the item view gets the object as focusObj.
  focus.Object().SetActive(false);
  RectTransform& face = MakeRect("Face", root.GetTransform());
  face.Stretch();
  // The one image of the item that takes presses, so the Button sits on the face and not on the
  // root.
  UiImage& faceImage = AddImage(face, vec4(1.0f), ITEM_SIZE * 0.22f, true);
  auto& button = face.Object().AddComponent<Button>();
  // White keeps a disabled button from being dimmed; the locked look comes from the overlay built
  // further down.
  button.disabledColor = vec4(1.0f);
  RectTransform& label = MakeRect("StageIdText", face.GetTransform());
  label.Stretch();
  Text& text = AddText(label, "", 66.0f, INK);
  RectTransform& best = MakeRect("BestMoveCountText", face.GetTransform(), vec2(ITEM_SIZE, 44.0f));
  // 69 units below the centre, the 44-unit line ends 91 down, inside the button's half height of
  // 105.
  best.anchoredPosition = {0.0f, -ITEM_SIZE * 0.33f};
  Text& bestText = AddText(best, "", 34.0f, INK);
  RectTransform& cleared = MakeBadge("ClearedMark", root.GetTransform(), 1.0f, CLEARED_MARK);
  RectTransform& check = MakeRect("Check", cleared.GetTransform(), vec2(56.0f));
  AddIcon(check, UiArt::Icon::Check, vec4(1.0f));
  RectTransform& par = MakeBadge("AtParMark", root.GetTransform(), -1.0f, PAR_MARK);
  RectTransform& star = MakeRect("Star", par.GetTransform());
  star.Stretch();
  // The star is a character drawn by the font, unlike the check, which is an icon sprite.
  AddText(star, "★", 54.0f, vec4(1.0f));

  // Lies over the whole button, yet none of its images is a press target, so the face beneath
  // still gets the presses.
  RectTransform& overlay = MakeRect("UnlockAnimator", root.GetTransform());
  overlay.Stretch();
  RectTransform& block = MakeRect("LockedBlock", overlay.GetTransform());
  block.Stretch();
  UiImage& blockImage = AddImage(block, LOCKED_BLOCK, ITEM_SIZE * 0.22f);
  RectTransform& ring = MakeRect("UnlockRipple", overlay.GetTransform(), vec2(150.0f));
  UiImage& ringImage = AddIcon(ring, UiArt::Icon::Ring, vec4(1.0f));
  RectTransform& lock = MakeRect("LockedIcon", overlay.GetTransform(), vec2(100.0f));
  UiImage& lockImage = AddIcon(lock, UiArt::Icon::Lock, UnlockAnimator::LOCKED_ICON_COLOR);
  RectTransform& open = MakeRect("UnlockIcon", overlay.GetTransform(), vec2(100.0f));
  UiImage& openImage = AddIcon(open, UiArt::Icon::Unlock, ACCENT);
  // The argument order is block, locked icon, open icon, ring, which is not the order they are
  // made in. All four are UiImage pointers, so a swap would compile unnoticed.
  auto& animator = overlay.Object().AddComponent<UnlockAnimator>(&blockImage, &lockImage,
                                                                 &openImage, &ringImage);

  StageSelectItemView::Parts parts;
  parts.viewRectTransform = &root;
  parts.image = &faceImage;
  parts.button = &button;
  parts.stageIdText = &text;
  parts.clearedObj = &cleared.Object();
  parts.shadowFrameImage = &frameImage;
  parts.unlockAnimator = &animator;
  parts.focusObj = &focus.Object();
  parts.bestText = &bestText;
  parts.bestTemplates = UiTexts::Get("select.best");
  parts.parObj = &par.Object();
  // Added last, since the view is given pointers to objects that must already exist. They all
  // belong to this item's own tree.
  return root.Object().AddComponent<StageSelectItemView>(std::move(parts));
}

StageSelectLinkView& StageLinkTemplate(Transform& parent) {
  // The corner radius of 13 used below is half this height, which rounds the ends of the bar.
  RectTransform& rect = MakeRect("StageSelectLinkView", parent, vec2(100.0f, 26.0f));
  rect.SetAnchor({0.5f, 1.0f});
  UiImage& image = AddImage(rect, vec4(1.0f), 13.0f);
  return rect.Object().AddComponent<StageSelectLinkView>(&rect, &image);
}

// A page of the group picker: the group's card, pressed to open it.
SceneObject& GroupPageTemplate(Transform& parent) {
  RectTransform& page = MakeRect("StageGroupItemView", parent);
  RectTransform& card = MakeRect("Card", page.GetTransform(), vec2(700.0f, 560.0f));
  // SelectLayout later overwrites only the x of this anchor, so the height set here holds for tall
  // and wide screens alike.
  card.SetAnchor({0.5f, 1.0f});
  // The centre is 550 below the top and the card 560 high, so it spans 270 to 830 and starts 20
  // units under the header band.
  card.anchoredPosition = {0.0f, -HEADER_HEIGHT - 300.0f};
  AddImage(card, PLATE, 60.0f, true);
  // SelectLayout finds the card through the RectTransform on this button's object, so the Button
  // has to stay on the card itself.
  auto& button = card.Object().AddComponent<Button>();
  RectTransform& caption = MakeRect("Caption", card.GetTransform(), vec2(600.0f, 80.0f));
  caption.anchoredPosition = {0.0f, 190.0f};
  // The text starts empty and is bound to a key, so its wording comes from UiTexts and not from
  // here.
  UiTexts::Localize(AddText(caption, "", 56.0f, INK), "select.group");
  RectTransform& number = MakeRect("GroupIdText", card.GetTransform(), vec2(600.0f, 200.0f));
  number.anchoredPosition = {0.0f, 40.0f};
  Text& groupId = AddText(number, "", 190.0f, INK);
  RectTransform& track = MakeRect("Gauge", card.GetTransform(), vec2(520.0f, 44.0f));
  track.anchoredPosition = {0.0f, -120.0f};
  AddImage(track, {0.23f, 0.30f, 0.41f, 0.18f}, 22.0f);
  RectTransform& fill = MakeRect("Filled", track.GetTransform());
  fill.Stretch();
  UiImage& gauge = AddImage(fill, ACCENT, 22.0f);
  // The fill covers the whole track and is cut off from the right by its fill amount, so its
  // rectangle never needs resizing.
  gauge.type = UiImage::Type::Filled;
  gauge.fillMethod = UiImage::FillMethod::Horizontal;
  gauge.fillOrigin = UiImage::ORIGIN_LEFT;
  RectTransform& rate = MakeRect("ClearedRateText", card.GetTransform(), vec2(600.0f, 70.0f));
  rate.anchoredPosition = {0.0f, -205.0f};
  Text& cleared = AddText(rate, "", 52.0f, INK);
  // The parts are given by position: the group number's text first, the cleared rate's text last.
  // Both are Text pointers, so the order matters.
  page.Object().AddComponent<StageGroupItemView>(
      StageGroupItemView::Parts{&groupId, &button, &gauge, &cleared});
  return page.Object();
}

// The picker's pages come from GroupPageTemplate through PageScrollRect, while title, back button,
// page buttons and dots belong to the view itself and stay put as pages scroll.
StageGroupSelectView& BuildGroupView(Transform& root) {
  RectTransform& view = MakeRect("StageGroupSelectView", root);
  view.Stretch();
  auto& group = view.Object().AddComponent<CanvasGroup>();
  RectTransform& viewport = MakeRect("Viewport", view.GetTransform());
  viewport.Stretch();
  // Invisible, but it lets a drag start anywhere on the screen, also beside the cards.
  AddImage(viewport, CLEAR, 0.0f, true);
  RectTransform& content = MakeRect("Content", viewport.GetTransform());
  // Full height, with anchor and pivot on the left edge: the strip of pages grows to the right and
  // its first page stays in place.
  content.anchorMin = {0.0f, 0.0f};
  content.anchorMax = {0.0f, 1.0f};
  content.pivot = {0.0f, 0.5f};
  content.Object().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal);
  auto& pages = viewport.Object().AddComponent<PageScrollRect>(
      &content, nullptr,
      [](Transform& parent) -> SceneObject& { return GroupPageTemplate(parent); });

  RectTransform& title = MakeRect("Title", view.GetTransform(), vec2(700.0f, 100.0f));
  title.SetAnchor({0.5f, 1.0f});
  title.anchoredPosition = {0.0f, -CORNER_INSET};
  UiTexts::Localize(AddText(title, "", 60.0f, INK), "select.title");
  Button& back = MakeBackButton(view.GetTransform());

  // side is -1 for the left button and 1 for the right one. The negated inset moves either
  // inwards: 90 from the left edge, or -90 from the right.
  auto pageButton = [&](const char* name, UiArt::Icon icon, float side) -> Button& {
    Button& b = MakeIconButton(name, view.GetTransform(), icon, SelectLayout::PAGE_BUTTON_SIZE);
    auto& rect = *b.GetComponent<RectTransform>();
    rect.SetAnchor({side > 0 ? 1.0f : 0.0f, 1.0f});
    // The same height as the card's centre. Size and inset come from SelectLayout, which reckons
    // the room for the card from them, so the two cannot drift apart.
    rect.anchoredPosition = {-side * SelectLayout::PAGE_BUTTON_INSET, -HEADER_HEIGHT - 300.0f};
    return b;
  };
  Button& prev = pageButton("PrevPageButton", UiArt::Icon::Back, -1.0f);
  Button& next = pageButton("NextPageButton", UiArt::Icon::Forward, 1.0f);
  view.Object().AddComponent<PageScrollButtons>(&prev, &next);

  RectTransform& dots = MakeRect("PageDots", view.GetTransform(), vec2(0.0f, 30.0f));
  dots.SetAnchor({0.5f, 1.0f});
  // Centred 870 below the top; the dots' row begins at 855, 25 units under the card's lower edge
  // at 830.
  dots.anchoredPosition = {0.0f, -HEADER_HEIGHT - 620.0f};
  dots.Object().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal).spacing = 22.0f;
  // Returns a factory for dots of one colour. The colour is captured by value because the factory
  // is used after this call has returned.
  auto dot = [](vec4 color) {
    return [color](Transform& parent) -> SceneObject& {
      RectTransform& d = MakeRect("Dot", parent, vec2(26.0f));
      AddImage(d, color, 13.0f);
      return d.Object();
    };
  };
  // Two factories, a full-strength dot and a faint one of the same ink, so the dot view can build
  // either kind.
  dots.Object().AddComponent<PageScrollDotView>(dot(INK), dot({0.23f, 0.30f, 0.41f, 0.28f}));
  return view.Object().AddComponent<StageGroupSelectView>(
      StageGroupSelectView::Parts{&back, &pages, &group});
}

// The map scrolls inside a viewport below the header; the header and back button hang on the view
// itself and so do not scroll.
StageSelectView& BuildMapView(Transform& root) {
  RectTransform& view = MakeRect("StageSelectView", root);
  view.Stretch();
  auto& group = view.Object().AddComponent<CanvasGroup>();
  RectTransform& viewport = MakeRect("Viewport", view.GetTransform());
  // Leaves the top 250 units free. The header plate, 110 high and centred 100 down, ends at 155
  // and stays clear of the map.
  viewport.Stretch({0.0f, 0.0f}, {0.0f, HEADER_HEIGHT});
  AddImage(viewport, CLEAR, 0.0f, true);
  // Cuts off stage buttons scrolled up past the viewport, which would otherwise show behind the
  // header.
  viewport.Object().AddComponent<RectMask>();
  RectTransform& content = MakeRect("Content", viewport.GetTransform());
  content.SetAnchor({0.5f, 1.0f});
  // Hung from the top edge, the content grows downwards, in keeping with the top-centre anchor of
  // the buttons and links.
  content.pivot = {0.5f, 1.0f};
  RectTransform& links = MakeRect("Links", content.GetTransform());
  links.Stretch();
  // A group of their own lets the links be faded apart from the stage buttons.
  auto& linkGroup = links.Object().AddComponent<CanvasGroup>();
  auto& scroll = viewport.Object().AddComponent<ScrollRect>(&content);
  scroll.horizontal = false;
  // A button reached by the keys shows whole with its focus frame and the badges standing
  // out of its corners (a little more than the frame).
  scroll.revealMargin = 2.0f * FOCUS_OUTSET;

  RectTransform& header = MakeRect("Header", view.GetTransform(), vec2(520.0f, 110.0f));
  header.SetAnchor({0.5f, 1.0f});
  header.anchoredPosition = {0.0f, -CORNER_INSET};
  AddImage(header, PLATE, 55.0f);
  RectTransform& title = MakeRect("GroupTitle", header.GetTransform());
  title.Stretch();
  Text& groupTitle = AddText(title, "", 60.0f, INK);
  Button& back = MakeBackButton(view.GetTransform());

  StageSelectView::Parts parts;
  parts.canvasGroup = &group;
  parts.backButton = &back;
  parts.scrollRect = &scroll;
  // The factories capture nothing, so the view may call them long after this function has
  // returned.
  parts.itemViewOrigin = [](Transform& parent) -> StageSelectItemView& {
    return StageItemTemplate(parent);
  };
  parts.linkViewOrigin = [](Transform& parent) -> StageSelectLinkView& {
    return StageLinkTemplate(parent);
  };
  parts.linkParent = &links;
  parts.linkCanvasGroup = &linkGroup;
  parts.groupTitle = &groupTitle;
  // The view gets the templates together with the Text, where the picker's title is bound to its
  // key by Localize.
  parts.groupTitleTemplates = UiTexts::Get("select.groupTitle");
  return view.Object().AddComponent<StageSelectView>(std::move(parts));
}

// Takes the label as it stands, with no lookup in UiTexts; the debug panel is its user, and its
// words are plain English.
Button& MakeTextButton(const std::string& name, Transform& parent, const std::string& label,
                       vec2 size, vec2 position) {
  RectTransform& rect = MakeRect(name, parent, size);
  rect.anchoredPosition = position;
  // Half the height as the radius gives a pill shape at whatever width the caller asks for.
  AddImage(rect, vec4(1.0f), size.y * 0.5f, true);
  auto& button = rect.Object().AddComponent<Button>();
  RectTransform& text = MakeRect("Label", rect.GetTransform());
  text.Stretch();
  AddText(text, label, 46.0f, INK);
  return button;
}

// The developer's unlocking panel, over everything, its backdrop taking every press.
StageSelectDebugCanvas& DebugPanelTemplate(Transform& parent,
                                           const std::shared_ptr<StageDataHolder>& stages) {
  RectTransform& root = MakeRect("StageSelectDebugCanvas", parent);
  root.Stretch();
  AddImage(root, {0.1f, 0.12f, 0.16f, 0.6f}, 0.0f, true);
  RectTransform& card = MakeRect("Card", root.GetTransform(), vec2(820.0f, 900.0f));
  // A press target as well, so a press between the buttons stops at the card.
  AddImage(card, {0.97f, 0.97f, 0.96f, 1.0f}, 48.0f, true);
  Transform& c = card.GetTransform();
  RectTransform& title = MakeRect("Title", c, vec2(700.0f, 90.0f));
  title.anchoredPosition = {0.0f, 350.0f};
  AddText(title, "Debug: cleared stages", 52.0f, INK);
  RectTransform& field = MakeRect("InputField", c, vec2(560.0f, 110.0f));
  field.anchoredPosition = {0.0f, 210.0f};
  AddImage(field, {0.88f, 0.90f, 0.93f, 1.0f}, 20.0f, true);
  // Text longer than the field is cut off at its edge.
  field.Object().AddComponent<RectMask>();
  RectTransform& typed = MakeRect("Text", field.GetTransform());
  typed.Stretch();
  Text& typedText = AddText(typed, "", 52.0f, INK);
  // AddText centres everything; a field needs its text to start at the left, and the hint below
  // must match it.
  typedText.alignment = TextAnchor::MiddleLeft;
  RectTransform& hint = MakeRect("Placeholder", field.GetTransform());
  // Where the field's own padding puts typed text.
  hint.Stretch({16.0f, 0.0f}, {16.0f, 0.0f});
  // Shows the expected form, a group and a stage number, in faint ink while sharing the typed
  // text's size.
  Text& hintText = AddText(hint, "1-3", 52.0f, {0.23f, 0.30f, 0.41f, 0.4f});
  hintText.alignment = TextAnchor::MiddleLeft;
  auto& input = field.Object().AddComponent<TextInput>(&typedText, &hintText);
  StageSelectDebugCanvas::Parts parts;
  parts.inputField = &input;
  parts.unlockUntilButton =
      &MakeTextButton("UnlockUntilButton", c, "Unlock until", {560, 110}, {0, 70});
  parts.unlockAllButton = &MakeTextButton("UnlockAllButton", c, "Unlock all", {560, 110}, {0, -80});
  parts.lockAllButton = &MakeTextButton("LockAllButton", c, "Lock all", {560, 110}, {0, -210});
  parts.closeButton = &MakeTextButton("CloseButton", c, "Close", {360, 100}, {0, -350});
  // Shares ownership of the stage data, so the panel does not depend on the builder's copy.
  parts.stageDataHolder = stages;
  return root.Object().AddComponent<StageSelectDebugCanvas>(std::move(parts));
}

// A block of the game's own look, drawn at once (in a stage the display raises it).
SceneObject& Block(const BlockPrefabDataHolder& prefabs, BlockType type, Transform& parent,
                   vec3 position) {
  // There must be a prefab for the type asked for, since the result is called straight away.
  const Prefab* prefab = prefabs.GetPrefab(type);
  SceneObject& o = (*prefab)();
  // With false the block keeps its local transform under the new parent; the next line then sets
  // its place in the parent's space.
  o.GetTransform().SetParent(&parent, false);
  o.GetTransform().SetLocalPosition(position);
  // The argument true takes in switches on inactive children, so no part stays dark when it is
  // activated later.
  for (RendererSwitch* part : o.GetComponentsInChildren<RendererSwitch>(true)) part->SetOn(true);
  return o;
}

// Where each group's special blocks stand on the base.
constexpr vec3 SPECIAL_CELLS[] = {{-1, 1, 1}, {1, 1, -1}, {1, 1, 1}};

// Everything hangs under RotationBase, so turning that one transform turns base, special blocks
// and goal together. The four groups fill the same three cells and would overlap if shown at once.
void BuildBlockUnit(const std::shared_ptr<StageDataHolder>& stages) {
  auto prefabs = MakeBlockPrefabDataHolder();
  SceneObject& unit = SceneObject::Create("StageGroupBlockUnit");
  SceneObject& rotation = SceneObject::Create("RotationBase", &unit.GetTransform());
  Transform& base = rotation.GetTransform();
  for (int x = -1; x <= 1; ++x) {
    for (int z = -1; z <= 1; ++z) {
      // A checkerboard: corners and centre get NormalBlock, the four edge cells NormalBlock2.
      // Negative sums work too, as -1 % 2 is -1 and not 0.
      const BlockType kind = (x + z) % 2 == 0 ? BlockType::NormalBlock : BlockType::NormalBlock2;
      Block(*prefabs, kind, base, vec3(x, 0, z));
    }
  }
  SceneObject& group1 = SceneObject::Create("Group1Blocks", &base);
  SceneObject& group2 = SceneObject::Create("Group2Blocks", &base);
  SceneObject& group3 = SceneObject::Create("Group3Blocks", &base);
  SceneObject& group4 = SceneObject::Create("Group4Blocks", &base);
  std::vector<Transform*> blades;
  std::vector<Group3BlockAnimator::LiftedBlock> lifts;
  std::vector<Transform*> spines;
  for (vec3 cell : SPECIAL_CELLS) {
    // The three cells are corners, where the base has NormalBlock, so the other kind on top
    // carries on the alternation.
    Block(*prefabs, BlockType::NormalBlock2, group1.GetTransform(), cell);
    SceneObject& cutter = Block(*prefabs, BlockType::CutterBlock, group2.GetTransform(), cell);
    // A cutter without a child of this name still stands in the unit but is left out of the
    // animation.
    if (Transform* blade = cutter.GetTransform().Find("CutterMain")) {
      blades.push_back(blade);
    }
    SceneObject& lift = Block(*prefabs, BlockType::LiftBlock, group3.GetTransform(), cell);
    if (auto* lifted = lift.GetComponentInChildren<LiftedBlockController>(true)) {
      lifts.push_back(
          {&lifted->GetTransform(), [ref = Ref<LiftedBlockController>(lifted)](bool on) {
             // The callback holds a Ref and asks it on every call, so once the block is gone it
             // does nothing.
             if (LiftedBlockController* l = ref.Get()) l->SetLight(on);
           }});
    }
    // The spine's animator gets the whole block, where the cutter's and the lift's get only the
    // moving part.
    spines.push_back(
        &Block(*prefabs, BlockType::SpineBlock, group4.GetTransform(), cell).GetTransform());
  }
  // Added after the loop because each animator receives its finished list when it is constructed.
  group1.AddComponent<Group1BlockAnimator>();
  group2.AddComponent<Group2BlockAnimator>(blades);
  group3.AddComponent<Group3BlockAnimator>(lifts);
  group4.AddComponent<Group4BlockAnimator>(spines);
  // One step under the middle of the base, a child of the rotating base like the rest, and also
  // handed to the unit by its own transform.
  SceneObject& goal = Block(*prefabs, BlockType::GoalBlock, base, vec3(0, -1, 0));
  unit.AddComponent<StageGroupBlockUnit>(stages, &base, &goal.GetTransform());
}

}  // namespace

void BuildSelectScene(Scene&) {
  EnsureSingletonManagerObject();
  const std::shared_ptr<const GameContent>& content = GameContent::Current();
  // Without loaded content both holders are null and the scene is built all the same. The copies
  // keep the data alive for the components that hold them, even if the current content is
  // replaced.
  std::shared_ptr<StageDataHolder> stages = content ? content->stages : nullptr;
  std::shared_ptr<const StageColorDataHolder> colors = content ? content->colors : nullptr;

  SceneObject& rig = SceneObject::Create("CameraRig");
  // The mover sits on the rig and SelectLayout writes the camera's local position under it, so
  // neither overwrites the other's placement.
  auto& mover = rig.AddComponent<StageSelectCameraMover>();
  SceneObject& cameraObject = SceneObject::Create("Main Camera", &rig.GetTransform());
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.orthographicSize = CAMERA_SIZE;
  camera.backgroundTop = {0.70f, 0.86f, 0.78f, 1};
  camera.backgroundBottom = {0.96f, 0.94f, 0.86f, 1};
  Transform& t = cameraObject.GetTransform();
  t.SetLocalRotation(EulerToQuat({CAMERA_PITCH, CAMERA_YAW, 0.0f}));
  // Needs the rotation set just before. The offset comes to about (-24.5, 20, -24.5): 40 units
  // straight back along the line of sight, which keeps the look-at point in the middle of the
  // view.
  t.SetLocalPosition(CAMERA_LOOK_AT + t.LocalRotation() * vec3(0.0f, 0.0f, -CAMERA_DISTANCE));
  auto& gradation = cameraObject.AddComponent<BgGradationController>(&camera);

  SceneObject& floor = SceneObject::Create("Floor");
  // 0.1 thick and centred at -0.55, the slab has its top at -0.5, level with the underside of unit
  // blocks centred at 0.
  floor.GetTransform().SetLocalPosition({0.0f, -0.55f, 0.0f});
  floor.GetTransform().SetLocalScale({200.0f, 0.1f, 200.0f});
  auto& floorRenderer = floor.AddComponent<MeshRenderer>();
  floorRenderer.SetMesh(Mesh::Cube());
  // Starts with an alpha of 0; the renderer goes to StageSelectCanvas along with the colour data.
  floorRenderer.GetMaterial().SetColor({1.0f, 1.0f, 1.0f, 0.0f});
  BuildBlockUnit(stages);

  // The select screens move their own focus with the arrows (locked stages too).
  SceneObject::Create("EventSystem").AddComponent<EventSystem>().Focus().arrowKeysNavigate = false;
  SceneObject& canvasObject = SceneObject::Create("SelectCanvas");
  Canvas& uiCanvas = canvasObject.AddComponent<Canvas>();
  Transform& root = canvasObject.GetTransform();
  // The picker is made before the map, and the debug button after both, as siblings under one
  // root.
  StageGroupSelectView& groupView = BuildGroupView(root);
  StageSelectView& mapView = BuildMapView(root);
  StageSelectCanvas::Parts parts;
  parts.stageGroupSelectView = &groupView;
  parts.stageSelectView = &mapView;
  parts.bgGradationController = &gradation;
  parts.cameraMover = &mover;
  parts.floorMeshRenderer = &floorRenderer;
  parts.stageDataHolder = stages;
  parts.colorDataHolder = colors;
  // Two components on one object: uiCanvas is the engine's drawing canvas, canvas the one that
  // runs the select screens.
  auto& canvas = canvasObject.AddComponent<StageSelectCanvas>(std::move(parts));
  // Stays null outside development mode, and the input listener is then given null in its place.
  StageSelectDebugButton* debug = nullptr;
  if (IsDevelopmentMode()) {
    Button& open = MakeIconButton("StageSelectDebugButton", root, UiArt::Icon::Lock, CORNER_BUTTON);
    auto& rect = *open.GetComponent<RectTransform>();
    // The mirror image of the back button: same size and inset, but from the top right corner.
    rect.SetAnchor({1.0f, 1.0f});
    rect.anchoredPosition = {-CORNER_INSET, -CORNER_INSET};
    // The panel is built by this factory only when called for, so the lambda keeps its own share
    // of the stage data until then.
    debug = &open.Object().AddComponent<StageSelectDebugButton>(
        [stages](Transform& parent) -> StageSelectDebugCanvas& {
          return DebugPanelTemplate(parent, stages);
        },
        canvasObject.GetComponent<RectTransform>());
  }
  canvasObject.AddComponent<StageSelectInputListener>(&canvas, debug);
  // Comes after the views because it looks up the page dots in the finished picker. It moves the
  // rectangle on the same object as PageScrollDotView, so that component must stay on the row of
  // dots. Apply runs at once, so the scene is in place before the first Update.
  canvasObject
      .AddComponent<SelectLayout>(&uiCanvas, &camera, &groupView,
                                  groupView.Object()
                                      .GetComponentInChildren<PageScrollDotView>()
                                      ->GetComponent<RectTransform>(),
                                  t.LocalRotation() * vec3(0.0f, 0.0f, -CAMERA_DISTANCE),
                                  CAMERA_LOOK_AT, WIDE_CAMERA_LOOK_AT)
      .Apply();

  // Made last, when the canvas it is given is complete.
  SceneObject::Create("SelectScene").AddComponent<SelectScene>(&canvas);
}

}  // namespace tw
