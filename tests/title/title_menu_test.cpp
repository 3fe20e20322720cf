#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "common/kit/widgets/button_filler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "title/title_fixture.h"

namespace tw {
namespace {

class TitleMenuTest : public test::TitleTest {
 protected:
  // The title, ready, with its menu open and settled on the main view.
  void OpenMenu() {
    BootTitle();
    RunUntil(2.0);
    TapKey(Key::M);
    menu = ui->MenuInstance();
    ASSERT_NE(menu, nullptr);
    Frames(40);
  }
  SceneObject* Named(const std::string& name) {
    for (RectTransform* r : menu->Object().GetComponentsInChildren<RectTransform>(true)) {
      if (r->Object().Name() == name) return &r->Object();
    }
    return nullptr;
  }
  // The fill button labelled by text `textId` in `group`.
  Button* ButtonIn(CanvasGroup* group, int index) {
    std::vector<ButtonFiller*> fillers =
        group->Object().GetComponentsInChildren<ButtonFiller>(true);
    return fillers.at(static_cast<size_t>(index))->GetComponent<Button>();
  }
  // A tap, then long enough for the fill (0.2 s) and the cross-fade (0.44 s), and past the
  // guard of the next press.
  void Press(Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Object().ActiveInHierarchy());
    Tap(Centre(*button));
    Frames(70);
  }
  bool Shows(CanvasGroup* group) {
    return menu->CurrentGroup() == group && group->Object().ActiveSelf() && group->alpha == 1.0f;
  }

  TitleMenuCanvasController* menu = nullptr;
};

TEST_F(TitleMenuTest, OpensOnTheMainViewOverADimmedTitle) {
  OpenMenu();
  EXPECT_TRUE(Shows(menu->MainGroup()));
  EXPECT_FALSE(menu->CreditGroup()->Object().ActiveSelf());
  EXPECT_FALSE(menu->LinkGroup()->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(menu->MainGroup()->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(TitleMenuTest, CreditsAndBack) {
  OpenMenu();
  Press(ButtonIn(menu->MainGroup(), 0));
  ASSERT_TRUE(Shows(menu->CreditGroup()));
  EXPECT_FALSE(menu->MainGroup()->Object().ActiveSelf());
  // The credits' own close button, the last fill button of the view.
  std::vector<ButtonFiller*> fillers =
      menu->CreditGroup()->Object().GetComponentsInChildren<ButtonFiller>();
  Press(fillers.back()->GetComponent<Button>());
  EXPECT_TRUE(Shows(menu->MainGroup()));
  EXPECT_FALSE(menu->CreditGroup()->Object().ActiveSelf());
}

TEST_F(TitleMenuTest, DecliningTheLinkOpensNothingAndConfirmingOpensOurPrivacyPage) {
  OpenMenu();
  Press(ButtonIn(menu->MainGroup(), 1));  // privacy policy
  ASSERT_TRUE(Shows(menu->LinkGroup()));
  EXPECT_NE(menu->LinkURL().find("privacy/privacy.html"), std::string::npos) << menu->LinkURL();
  std::vector<ButtonFiller*> linkButtons =
      menu->LinkGroup()->Object().GetComponentsInChildren<ButtonFiller>();
  ASSERT_EQ(linkButtons.size(), 2u);  // yes, no
  Press(linkButtons[1]->GetComponent<Button>());
  EXPECT_TRUE(Shows(menu->MainGroup()));
  EXPECT_TRUE(platform.OpenedUrls().empty());

  Press(ButtonIn(menu->MainGroup(), 1));
  Press(linkButtons[0]->GetComponent<Button>());
  EXPECT_TRUE(Shows(menu->MainGroup())) << "back on the main view after a yes";
  ASSERT_EQ(platform.OpenedUrls().size(), 1u);
  const std::string& opened = platform.OpenedUrls()[0];
  EXPECT_EQ(opened.rfind("file://", 0), 0u) << opened;
  EXPECT_NE(opened.find("privacy/privacy.html"), std::string::npos) << opened;
}

TEST_F(TitleMenuTest, AButtonWithoutAnAddressIsNotShown) {
  OpenMenu();
  // The shipped settings name no recommended-apps page and no social-media profile.
  EXPECT_TRUE(ButtonIn(menu->MainGroup(), 1)->Object().ActiveSelf());
  EXPECT_FALSE(ButtonIn(menu->MainGroup(), 2)->Object().ActiveSelf());
  ASSERT_NE(menu->TwitterButton(), nullptr);
  EXPECT_FALSE(menu->TwitterButton()->Object().ActiveSelf());
}

// Back from a view by Escape or by its own last button (the credits' close, the link's
// cancel), the main view's button that opened it has the focus, so Enter opens it again.
TEST_F(TitleMenuTest, BackFromAViewItsButtonHasTheFocusSoEnterOpensItAgain) {
  struct Row {
    const char* view;
    int opener;  // the main view's fill button that opens it
    CanvasGroup* (TitleMenuCanvasController::*group)() const;
  };
  const Row rows[] = {
      {.view = "credits", .opener = 0, .group = &TitleMenuCanvasController::CreditGroup},
      {.view = "privacy link", .opener = 1, .group = &TitleMenuCanvasController::LinkGroup},
  };
  for (const Row& row : rows) {
    for (bool byKey : {true, false}) {
      SCOPED_TRACE(std::string(row.view) + (byKey ? ", Escape" : ", its button"));
      OpenMenu();
      CanvasGroup* view = (menu->*row.group)();
      Press(ButtonIn(menu->MainGroup(), row.opener));
      ASSERT_TRUE(Shows(view));
      if (byKey) {
        TapKey(Key::Escape);
        Frames(40);
      } else {
        std::vector<ButtonFiller*> fillers = view->Object().GetComponentsInChildren<ButtonFiller>();
        Press(fillers.back()->GetComponent<Button>());
      }
      ASSERT_TRUE(Shows(menu->MainGroup()));
      EXPECT_TRUE(platform.OpenedUrls().empty());
      EventSystem* events = EventSystem::Current();
      ASSERT_NE(events, nullptr);
      EXPECT_EQ(events->Focus().Focused(), &ButtonIn(menu->MainGroup(), row.opener)->Object());
      EXPECT_EQ(events->Focus().IsRingVisible(), byKey) << "a pointer's press shows no ring";
      // Without the ring a first Enter only shows where the focus is.
      if (!byKey) TapKey(Key::Return);
      EXPECT_FALSE(Shows(view));
      TapKey(Key::Return);
      Frames(70);
      EXPECT_TRUE(Shows(view));
      TapKey(Key::Escape);
      Frames(40);
      TapKey(Key::Escape);
      Frames(30);
      ASSERT_EQ(OpenMenus(), 0);
    }
  }
}

// The credits open, their scroll view at the start.
class CreditScrollTest : public TitleMenuTest {
 protected:
  void OpenCredits() {
    OpenMenu();
    Press(ButtonIn(menu->MainGroup(), 0));
    ASSERT_TRUE(Shows(menu->CreditGroup()));
    std::vector<ScrollRect*> views =
        menu->CreditGroup()->Object().GetComponentsInChildren<ScrollRect>();
    ASSERT_EQ(views.size(), 1u);
    scroll = views.front();
    ASSERT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
  }
  float ContentY() const { return scroll->Content()->anchoredPosition.y; }
  void Wheel(float notches, glm::vec2 at) {
    engine().GetInput().InjectWheel({0.0f, notches}, at);
    Frames(1);
  }
  SceneObject* Focused() { return EventSystem::Current()->Focus().Focused(); }
  SceneObject* CloseButton() {
    return &menu->CreditGroup()->Object().GetComponentsInChildren<ButtonFiller>().back()->Object();
  }

  ScrollRect* scroll = nullptr;
};

TEST_F(CreditScrollTest, TheWheelOverThemScrollsThemAStepANotchUpToTheirEnds) {
  OpenCredits();
  const glm::vec2 view = Centre(*scroll);
  const float start = ContentY();
  Wheel(-1.0f, view);
  EXPECT_NEAR(ContentY() - start, scroll->scrollStep, 0.01f)
      << "towards the player shows what follows";
  Wheel(1.0f, view);
  EXPECT_NEAR(ContentY(), start, 0.01f);
  // Past an end it stops there, with no stretch to spring back from.
  Wheel(1.0f, view);
  EXPECT_NEAR(ContentY(), start, 0.01f);
  Wheel(-1000.0f, view);
  Frames(1);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
  const float end = ContentY();
  Frames(30);
  EXPECT_FLOAT_EQ(ContentY(), end);
  // Over the close button the wheel is not the list's.
  Wheel(3.0f, Centre(*CloseButton()->GetComponent<RectTransform>()));
  EXPECT_FLOAT_EQ(ContentY(), end);
}

TEST_F(CreditScrollTest, TheKeysReadThemToTheirEndBeforeTheFocusGoesToTheButtons) {
  OpenCredits();
  const float start = ContentY();
  for (int i = 1; i <= 3; ++i) {
    TapKey(Key::Down);
    EXPECT_NEAR(ContentY() - start, static_cast<float>(i) * scroll->scrollStep, 0.01f);
    EXPECT_NE(Focused(), CloseButton());
  }
  const float page = scroll->ViewBounds().size.y - scroll->scrollStep;
  float before = ContentY();
  TapKey(Key::PageDown);
  EXPECT_NEAR(ContentY() - before, page, 0.01f) << "a page keeps a step of the last in sight";
  int pages = 1;
  while (scroll->VerticalNormalizedPosition() > 1e-4f && pages < 1000) {
    before = ContentY();
    TapKey(Key::PageDown);
    ++pages;
    ASSERT_GT(ContentY(), before);
    ASSERT_NE(Focused(), CloseButton());
  }
  EXPECT_LT(pages, 1000);
  // At the end the next Down leaves for the buttons, and the text stays read to its end.
  const float end = ContentY();
  TapKey(Key::PageDown);
  EXPECT_FLOAT_EQ(ContentY(), end);
  TapKey(Key::Down);
  TapKey(Key::Right);
  EXPECT_EQ(Focused(), CloseButton());
  EXPECT_FLOAT_EQ(ContentY(), end);
  TapKey(Key::Up);
  EXPECT_NEAR(end - ContentY(), scroll->scrollStep, 0.01f) << "Up reads back";
  EXPECT_EQ(Focused(), CloseButton());
  TapKey(Key::PageUp);
  EXPECT_NEAR(end - ContentY(), scroll->scrollStep + page, 0.01f);
  // Tab moves the focus as ever and leaves the text where it is.
  const float read = ContentY();
  const std::vector<SceneObject*> order = FocusNavigator::Candidates();
  const auto at = std::find(order.begin(), order.end(), CloseButton());
  ASSERT_NE(at, order.end());
  SceneObject* next = std::next(at) == order.end() ? order.front() : *std::next(at);
  TapKey(Key::Tab);
  EXPECT_EQ(Focused(), next);
  EXPECT_FLOAT_EQ(ContentY(), read);
}

TEST_F(CreditScrollTest, EndAndHomeJumpToTheirEndsAndLeaveTheFocusWhereItIs) {
  OpenCredits();
  const float start = ContentY();
  SceneObject* focused = Focused();
  TapKey(Key::End);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f) << "the last line in sight";
  const float end = ContentY();
  EXPECT_GT(end - start, scroll->ViewBounds().size.y);
  EXPECT_EQ(Focused(), focused);
  Frames(30);
  EXPECT_FLOAT_EQ(ContentY(), end) << "no spring back";
  TapKey(Key::End);
  EXPECT_FLOAT_EQ(ContentY(), end);
  TapKey(Key::Home);
  EXPECT_NEAR(ContentY(), start, 0.01f);
  EXPECT_EQ(Focused(), focused);
}

TEST_F(TitleMenuTest, EscapeGoesBackOneView) {
  OpenMenu();
  Press(ButtonIn(menu->MainGroup(), 0));
  ASSERT_TRUE(Shows(menu->CreditGroup()));
  TapKey(Key::Escape);
  Frames(40);
  EXPECT_TRUE(Shows(menu->MainGroup()));
  Press(ButtonIn(menu->MainGroup(), 1));
  ASSERT_TRUE(Shows(menu->LinkGroup()));
  TapKey(Key::Escape);
  Frames(40);
  EXPECT_TRUE(Shows(menu->MainGroup()));
  EXPECT_TRUE(platform.OpenedUrls().empty());
  TapKey(Key::Escape);
  EXPECT_TRUE(menu->IsClosing());
  Frames(30);
  EXPECT_EQ(OpenMenus(), 0);
  // With the menu gone the keys are the title's again.
  TapKey(Key::Return);
  EXPECT_FALSE(ui->CanPlay());
}

}  // namespace
}  // namespace tw
