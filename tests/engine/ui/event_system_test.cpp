#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_fixture.h"

namespace tw {
namespace {

// Writes every event a button sends into one log.
struct ButtonLog {
  std::vector<std::string> events;
  std::vector<Subscription> subs;
  void Watch(Button& b, const std::string& name) {
    subs.push_back(
        b.OnPointerDownEvent().Subscribe([this, name] { events.push_back(name + " down"); }));
    subs.push_back(
        b.OnPointerUpEvent().Subscribe([this, name] { events.push_back(name + " up"); }));
    subs.push_back(b.OnClickEvent().Subscribe([this, name] { events.push_back(name + " click"); }));
  }
};

// Records drags with their positions and deltas.
class DragProbe : public Component,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
 public:
  struct Entry {
    std::string kind;
    glm::vec2 position;
    glm::vec2 delta;
    int frame;
  };
  std::vector<Entry> entries;
  void OnBeginDrag(const PointerEventData& e) override { Add("begin", e); }
  void OnDrag(const PointerEventData& e) override { Add("drag", e); }
  void OnEndDrag(const PointerEventData& e) override { Add("end", e); }

 private:
  void Add(const char* kind, const PointerEventData& e);
};

class EventSystemTest : public test::UiTest {
 protected:
  Button& MakeButton(const std::string& name, glm::vec2 at, glm::vec2 size = {200, 100},
                     Transform* parent = nullptr) {
    UiImage& image = Image(name, at, size, parent);
    Button& b = image.Object().AddComponent<Button>();
    log.Watch(b, name);
    return b;
  }
  ButtonLog log;
};

void DragProbe::Add(const char* kind, const PointerEventData& e) {
  entries.push_back(
      {kind, e.position, e.delta, static_cast<int>(Engine::I().GetTime().FrameCount())});
}

using Events = std::vector<std::string>;

TEST_F(EventSystemTest, ClickIsDownAndUpOnTheSameButton) {
  MakeButton("a", {0, 0});
  Button& b = MakeButton("b", {0, 300});
  Down({10, 10});
  Frames(1);
  EXPECT_EQ(log.events, Events{"a down"});
  Up({20, -10});
  Frames(1);
  EXPECT_EQ(log.events, (Events{"a down", "a up", "a click"}));

  // Down on one, up on the other: the first is released, nobody clicks.
  log.events.clear();
  Down({0, 0});
  Frames(1);
  Move({0, 300});
  Frames(1);
  Up({0, 300});
  Frames(1);
  EXPECT_EQ(log.events, (Events{"a down", "a up"}));
  EXPECT_FALSE(b.IsPressed());

  // A tap shorter than a frame still clicks.
  log.events.clear();
  engine().GetInput().InjectPointer(2, Screen({0, 300}), 0);
  engine().GetInput().InjectPointer(2, Screen({0, 300}), 2);
  Frames(1);
  EXPECT_EQ(log.events, (Events{"b down", "b up", "b click"}));
  // Nothing happens beside the buttons.
  log.events.clear();
  Tap({400, -800});
  EXPECT_TRUE(log.events.empty());
}

TEST_F(EventSystemTest, NonInteractableButtonsSendNoDownNorClick) {
  Button& a = MakeButton("a", {0, 0});
  a.SetInteractable(false);
  Tap({0, 0});
  EXPECT_TRUE(log.events.empty());
  // Turned off while held: the press still ends, without a click.
  a.SetInteractable(true);
  Down({0, 0});
  Frames(1);
  EXPECT_TRUE(a.IsPressed());
  a.SetInteractable(false);
  Up({0, 0});
  Frames(1);
  EXPECT_EQ(log.events, (Events{"a down", "a up"}));
  // The disabled look follows the flag.
  EXPECT_EQ(a.TargetGraphic()->Tint(), a.disabledColor);
  a.SetInteractable(true);
  Frames(1);
  EXPECT_EQ(a.TargetGraphic()->Tint(), a.normalColor);
}

TEST_F(EventSystemTest, ACoveringGraphicTakesThePointerUnlessItLetsItThrough) {
  MakeButton("a", {0, 0});
  UiImage& cover = Image("cover", {0, 0}, {1080, 1920});
  cover.SetAlpha(0.0f);  // invisible, still in the way
  Tap({0, 0});
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(EventSystem::Raycast(Screen({0, 0})), &cover);
  EXPECT_TRUE(eventSystem->IsPointOverUI(Screen({0, 0})));

  cover.raycastTarget = false;
  Tap({0, 0});
  EXPECT_EQ(log.events, (Events{"a down", "a up", "a click"}));

  // A group that does not block raycasts lets pointers through its whole subtree.
  log.events.clear();
  cover.raycastTarget = true;
  CanvasGroup& group = cover.Object().AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  Tap({0, 0});
  EXPECT_EQ(log.events, (Events{"a down", "a up", "a click"}));
  // A disabled group does nothing.
  log.events.clear();
  group.SetEnabled(false);
  Tap({0, 0});
  EXPECT_TRUE(log.events.empty());
  // Neither do inactive objects.
  cover.Object().SetActive(false);
  Tap({0, 0});
  EXPECT_EQ(log.events, (Events{"a down", "a up", "a click"}));
}

TEST_F(EventSystemTest, CanvasGroupGatesInteractionOfEverythingBelow) {
  RectTransform& panel = Rect("panel", nullptr, {0, 0}, {1080, 1920});
  CanvasGroup& group = panel.Object().AddComponent<CanvasGroup>();
  Button& a = MakeButton("a", {0, 0}, {200, 100}, &panel.GetTransform());
  group.interactable = false;
  EXPECT_FALSE(a.IsInteractable());
  EXPECT_TRUE(a.Interactable());
  Tap({0, 0});
  EXPECT_TRUE(log.events.empty());
  // Still hit: a non-interactable button keeps pointers from what lies beneath.
  EXPECT_EQ(EventSystem::Raycast(Screen({0, 0})), a.TargetGraphic());
  group.interactable = true;
  Tap({0, 0});
  EXPECT_EQ(log.events, (Events{"a down", "a up", "a click"}));
  // An inner group may ignore the ones above it.
  log.events.clear();
  group.interactable = false;
  CanvasGroup& own = a.Object().AddComponent<CanvasGroup>();
  own.ignoreParentGroups = true;
  Tap({0, 0});
  EXPECT_EQ(log.events, (Events{"a down", "a up", "a click"}));
  group.alpha = 0.5f;
  own.alpha = 0.5f;
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(a.Object()), 0.5f);
  own.ignoreParentGroups = false;
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(a.Object()), 0.25f);
}

TEST_F(EventSystemTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
  MakeButton("under", {0, 0});
  MakeButton("over", {50, 0});
  Tap({40, 0});
  EXPECT_EQ(log.events, (Events{"over down", "over up", "over click"}));
  log.events.clear();
  // A canvas with a higher sorting order is above, even if made first.
  SceneObject& topObject = SceneObject::Create("top canvas");
  Canvas& top = topObject.AddComponent<Canvas>();
  top.sortingOrder = 1;
  MakeButton("popup", {0, 0}, {100, 100}, &topObject.GetTransform());
  Tap({0, 0});
  EXPECT_EQ(log.events, (Events{"popup down", "popup up", "popup click"}));
  // A mask keeps what it clips from being hit outside it.
  log.events.clear();
  RectTransform& viewport = Rect("viewport", nullptr, {0, 500}, {100, 100});
  viewport.Object().AddComponent<RectMask>();
  MakeButton("clipped", {100, 0}, {300, 100}, &viewport.GetTransform());
  Tap({100, 500});
  EXPECT_TRUE(log.events.empty());
  Tap({40, 500});
  EXPECT_EQ(log.events, (Events{"clipped down", "clipped up", "clipped click"}));
  // Opting out of the mask makes it whole again.
  log.events.clear();
  Graphic::SetMaskableInChildren(viewport.Object(), false);
  Tap({100, 500});
  EXPECT_EQ(log.events, (Events{"clipped down", "clipped up", "clipped click"}));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndReportsPositionsAndDeltas) {
  UiImage& area = Image("area", {0, 0}, {1080, 1920});
  area.SetAlpha(0.0f);
  DragProbe& probe = area.Object().AddComponent<DragProbe>();
  Down({0, 0});
  Frames(1);
  Move({6, 0});  // under the 10-pixel threshold
  Frames(1);
  EXPECT_TRUE(probe.entries.empty());
  Move({30, 0});
  Frames(1);
  ASSERT_EQ(probe.entries.size(), 2u);
  EXPECT_EQ(probe.entries[0].kind, "begin");
  EXPECT_EQ(probe.entries[1].kind, "drag");
  EXPECT_EQ(probe.entries[0].position, Screen({30, 0}));
  EXPECT_EQ(probe.entries[1].delta, glm::vec2(24, 0));
  Frames(1);  // no movement, no drag event
  EXPECT_EQ(probe.entries.size(), 2u);
  Move({70, 10});
  Frames(1);
  ASSERT_EQ(probe.entries.size(), 3u);
  EXPECT_EQ(probe.entries[2].delta, glm::vec2(40, -10));  // window y runs down
  // Released where it last moved: the end carries that last movement (a flick).
  Up({70, 10});
  Frames(1);
  ASSERT_EQ(probe.entries.size(), 4u);
  EXPECT_EQ(probe.entries[3].kind, "end");
  EXPECT_EQ(probe.entries[3].delta, glm::vec2(40, -10));
  // Held still before the release: no flick.
  probe.entries.clear();
  Down({0, 0});
  Frames(1);
  Move({50, 0});
  Frames(1);
  Frames(1);
  Up({50, 0});
  Frames(1);
  ASSERT_EQ(probe.entries.size(), 3u);
  EXPECT_EQ(probe.entries[2].delta, glm::vec2(0, 0));
  // A press that never moved far enough ends with no drag at all.
  probe.entries.clear();
  Down({0, 0});
  Frames(1);
  Up({5, 0});
  Frames(1);
  EXPECT_TRUE(probe.entries.empty());
}

TEST_F(EventSystemTest, DragOfAParentTakesTheClickFromAButtonInside) {
  RectTransform& page = Rect("page", nullptr, {0, 0}, {1080, 1920});
  DragProbe& probe = page.Object().AddComponent<DragProbe>();
  MakeButton("item", {0, 0}, {200, 200}, &page.GetTransform());
  Down({0, 0});
  Frames(1);
  Move({60, 0});
  Frames(1);
  Up({60, 0});
  Frames(1);
  EXPECT_EQ(log.events, (Events{"item down", "item up"}));
  ASSERT_EQ(probe.entries.size(), 3u);
  // Without moving, the same press clicks.
  log.events.clear();
  Tap({0, 0});
  EXPECT_EQ(log.events, (Events{"item down", "item up", "item click"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHoveringPointer) {
  Button& a = MakeButton("a", {0, 0});
  std::vector<std::string> hover;
  auto s1 = a.OnPointerEnterEvent().Subscribe([&] { hover.push_back("enter"); });
  auto s2 = a.OnPointerExitEvent().Subscribe([&] { hover.push_back("exit"); });
  Move({300, 300}, 0);
  Frames(1);
  Move({0, 0}, 0);
  Frames(1);
  EXPECT_TRUE(a.IsHovered());
  EXPECT_TRUE(eventSystem->IsPointerOverUI(0));
  EXPECT_TRUE(eventSystem->IsPointerOverUI());
  EXPECT_FALSE(eventSystem->IsPointerOverUI(5));
  Move({300, 300}, 0);
  Frames(1);
  EXPECT_EQ(hover, (std::vector<std::string>{"enter", "exit"}));
  EXPECT_FALSE(eventSystem->IsPointerOverUI(0));
  // A touch leaves the frame after it lifts.
  hover.clear();
  Tap({0, 0}, 3);
  Frames(1);
  EXPECT_EQ(hover, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(EventSystemTest, HandlersMayDestroyOrDisableWhatThePointerIsOn) {
  Button& a = MakeButton("a", {0, 0});
  auto s = a.OnClickEvent().Subscribe([&] { a.Object().Destroy(); });
  Tap({0, 0});
  EXPECT_EQ(log.events, (Events{"a down", "a up", "a click"}));
  Frames(2);
  Tap({0, 0});
  EXPECT_EQ(log.events.size(), 3u);

  // Deactivated while held: the press is released at once.
  Button& b = MakeButton("b", {0, 0});
  Down({0, 0});
  Frames(1);
  b.Object().SetActive(false);
  EXPECT_FALSE(b.IsPressed());
  EXPECT_EQ(log.events.back(), "b up");
  Up({0, 0});
  Frames(1);
  EXPECT_EQ(log.events.back(), "b up");
}

}  // namespace
}  // namespace tw
