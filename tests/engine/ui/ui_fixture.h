#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "support/engine_fixture.h"

namespace tw::test {

// A window without a display whose drawable may be finer than the window (high DPI).
class ScreenPlatform : public NullPlatform {
 public:
  glm::ivec2 drawable{0};
  glm::ivec2 DrawableSize() const override { return drawable.x > 0 ? drawable : WindowSize(); }
};

// A canvas over a 1080x1920 window (one canvas unit per pixel) and an event system.
class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform.SetWindowSize({1080, 1920});
    Platform::SetCurrent(&platform);
    SceneObject& events = SceneObject::Create("events");
    eventSystem = &events.AddComponent<EventSystem>();
    SceneObject& root = SceneObject::Create("canvas");
    canvas = &root.AddComponent<Canvas>();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Platform::SetCurrent(nullptr);
  }

  RectTransform& Rect(const std::string& name, Transform* parent = nullptr,
                      glm::vec2 position = glm::vec2(0.0f), glm::vec2 size = glm::vec2(100.0f)) {
    SceneObject& o = SceneObject::Create(name, parent ? parent : &canvas->GetTransform());
    auto& r = o.AddComponent<RectTransform>();
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
  }
  // A plain image; `position` is its centre from the canvas centre.
  UiImage& Image(const std::string& name, glm::vec2 position, glm::vec2 size,
                 Transform* parent = nullptr) {
    RectTransform& r = Rect(name, parent, position, size);
    return r.Object().AddComponent<UiImage>();
  }
  // Window pixels of a point given from the canvas centre (y up).
  static glm::vec2 Screen(glm::vec2 fromCentre) {
    return {540.0f + fromCentre.x, 960.0f - fromCentre.y};
  }

  void Down(glm::vec2 at, int id = 1) { engine().GetInput().InjectPointer(id, Screen(at), 0); }
  void Move(glm::vec2 at, int id = 1) { engine().GetInput().InjectPointer(id, Screen(at), 1); }
  void Up(glm::vec2 at, int id = 1) { engine().GetInput().InjectPointer(id, Screen(at), 2); }
  void Tap(glm::vec2 at, int id = 1) {
    Down(at, id);
    Frames(1);
    Up(at, id);
    Frames(1);
  }

  ScreenPlatform platform;
  EventSystem* eventSystem = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace tw::test
