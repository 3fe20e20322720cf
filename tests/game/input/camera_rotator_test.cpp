/*
 * Checks that horizontal drags turn the camera rig and the button panel to the same yaw. Most
 * tests call the rotator's drag handlers directly with window positions; the last one sends
 * pointer input through the event system. A drag over the full width of 1080 pixels turns by 90
 * degrees times rotateSpeed, measured from the rotation at the drag's beginning, and a stage start
 * sets both angles back to zero.
 */
#include "game/input/camera_rotator.h"

#include <gtest/gtest.h>

#include "engine/scene/euler.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_image.h"
#include "game/flow/camera_mover.h"
#include "game/input/move_button_rotator.h"
#include "game/state/game_state_handler.h"

namespace tw {
namespace {

// A camera rig with a mover, the button panel, and a full-screen drag area behind it.
class CameraRotatorTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameStateHandler::ResetForTests();
    rig = &SceneObject::Create("CameraRig");
    rig->AddComponent<CameraMover>();
    UiImage& area = Image("DragArea", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    area.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    UiImage& panelImage = Image("MoveButtons", {0.0f, -600.0f}, {400.0f, 400.0f});
    // Keeps the panel's image from catching pointer hits meant for the drag area.
    panelImage.raycastTarget = false;
    panel = &panelImage.Object().AddComponent<MoveButtonRotator>();
    rotator = &area.Object().AddComponent<CameraRotator>(&rig->GetTransform(), panel);
  }
  void TearDown() override {
    UiTest::TearDown();
    GameStateHandler::ResetForTests();
  }

  float RigYaw() const { return rig->GetTransform().EulerAngles().y; }

  static PointerEventData At(float x, float y) {
    PointerEventData e;
    e.position = {x, y};
    return e;
  }
  void Drag(float fromX, float toX, float y0 = 900.0f, float y1 = 900.0f) {
    rotator->OnBeginDrag(At(fromX, y0));
    rotator->OnDrag(At((fromX + toX) * 0.5f, (y0 + y1) * 0.5f));
    rotator->OnDrag(At(toX, y1));
  }

  SceneObject* rig = nullptr;
  MoveButtonRotator* panel = nullptr;
  CameraRotator* rotator = nullptr;
};

TEST_F(CameraRotatorTest, AStageStartsUnturnedAndHalfAWidthLeftTurnsBy45) {
  // Both are turned away first, so the zeros below can only come from the stage start.
  rig->GetTransform().SetEulerAngles({0.0f, 100.0f, 0.0f});
  panel->Rotate(100.0f);
  GameStateHandler::OnLoad({1, 1, 0});
  GameStateHandler::OnInitialize(StageData{});
  EXPECT_NEAR(panel->Angle(), 0.0f, 1e-3f);
  EXPECT_NEAR(RigYaw(), 0.0f, 1e-3f);

  Drag(800.0f, 800.0f - 540.0f, 900.0f, 1500.0f);  // and down: vertical motion is ignored
  EXPECT_NEAR(RigYaw(), 315.0f, 1e-3f);
  EXPECT_NEAR(panel->Angle(), 315.0f, 1e-3f);
  EXPECT_NEAR(rig->GetTransform().EulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(CameraRotatorTest, TurnFollowsDragWidthAndSpeed) {
  struct Case {
    float rotateSpeed;
    float dx;  // window pixels, of 1080
    float yaw;
  };
  // The yaw is dx / 1080 * 90 * rotateSpeed, wrapped into 0 to 360: -540 at speed 2 gives -90, so
  // 270.
  const Case cases[] = {
      {1.0f, 1080.0f, 90.0f}, {1.0f, -270.0f, 337.5f}, {2.0f, -540.0f, 270.0f},
      {0.5f, 540.0f, 22.5f},  {1.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // Only the rig is reset between cases. The panel still has to match, so it must take over the
    // rig's yaw rather than add up turns.
    rig->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    rotator->rotateSpeed = c.rotateSpeed;
    Drag(0.0f, c.dx);
    // The shift by 180 gives a signed difference, so a yaw of 359.9995 counts as -0.0005 from 0.
    EXPECT_NEAR(NormalizeAngle(RigYaw() - c.yaw + 180.0f) - 180.0f, 0.0f, 1e-3f)
        << c.rotateSpeed << " " << c.dx;
    EXPECT_NEAR(NormalizeAngle(panel->Angle() - c.yaw + 180.0f) - 180.0f, 0.0f, 1e-3f);
  }
}

TEST_F(CameraRotatorTest, EachDragStartsFromTheRotationAtItsBeginning) {
  Drag(540.0f, 0.0f);    // -45
  Drag(100.0f, 370.0f);  // +22.5 from there
  EXPECT_NEAR(RigYaw(), 337.5f, 1e-3f);
  // Going back and forth within one drag does not drift.
  rotator->OnBeginDrag(At(500.0f, 900.0f));
  // The last position is the starting one, so the turn is zero. Adding up the offsets from the
  // start would leave 400 - 400 + 200 + 0 = 200 pixels, about 16.7 degrees.
  for (float x : {900.0f, 100.0f, 700.0f, 500.0f}) rotator->OnDrag(At(x, 900.0f));
  EXPECT_NEAR(RigYaw(), 337.5f, 1e-3f);
}

TEST_F(CameraRotatorTest, APointerDragOnTheAreaTurnsTheRig) {
  // Through the event system: the drag begins once the pointer has moved past the
  // threshold, from where it is then.
  Down({0.0f, 0.0f});
  Frames(1);
  Move({20.0f, 0.0f});
  Frames(1);
  // 540 pixels left of where the drag began, half the width, so -45 degrees or 315.
  Move({20.0f - 540.0f, 0.0f});
  Frames(1);
  Up({20.0f - 540.0f, 0.0f});
  Frames(1);
  EXPECT_NEAR(RigYaw(), 315.0f, 1e-2f);
  EXPECT_NEAR(panel->Angle(), 315.0f, 1e-2f);
}

}  // namespace
}  // namespace tw
