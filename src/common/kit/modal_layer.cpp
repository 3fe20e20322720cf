#include "common/kit/modal_layer.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/ref.h"
#include "engine/ui/event_system.h"

namespace tw {

namespace {
// Never destroyed: layers leave it while the engine tears down at exit.
std::vector<Ref<ModalLayer>>& Open() {
  static auto* open = new std::vector<Ref<ModalLayer>>();
  return *open;
}

// The event system whose arrow keys a layer turned to moving the focus: where they are the
// player's moves (a stage), a layer holds them off the screen beneath, so they serve its
// buttons as Tab does. Given back when the last layer closes.
Ref<EventSystem>& ArrowKeysLent() {
  static auto* lent = new Ref<EventSystem>();
  return *lent;
}

void LendArrowKeys() {
  EventSystem* events = EventSystem::Current();
  if (!events || events->Focus().arrowKeysNavigate) return;
  events->Focus().arrowKeysNavigate = true;
  ArrowKeysLent() = Ref<EventSystem>(events);
}

void GiveArrowKeysBack() {
  if (EventSystem* events = ArrowKeysLent().Get()) events->Focus().arrowKeysNavigate = false;
  ArrowKeysLent().Reset();
}

void DropGone() {
  auto& open = Open();
  open.erase(std::remove_if(open.begin(), open.end(), [](const Ref<ModalLayer>& r) { return !r; }),
             open.end());
}
}  // namespace

ModalLayer::ModalLayer(std::function<void()> onCancel) : onCancel(std::move(onCancel)) {}

bool ModalLayer::AnyOpen() {
  DropGone();
  return !Open().empty();
}

bool ModalLayer::CancelTop() {
  DropGone();
  if (Open().empty()) return false;
  ModalLayer* top = Open().back().Get();
  if (top->enabledFrame == Engine::I().GetTime().FrameCount()) return true;
  if (top->onCancel) top->onCancel();
  return true;
}

void ModalLayer::OnEnable() {
  enabledFrame = Engine::I().GetTime().FrameCount();
  DropGone();
  if (Open().empty()) LendArrowKeys();
  Open().push_back(Ref<ModalLayer>(this));
}

void ModalLayer::OnDisable() {
  auto& open = Open();
  open.erase(std::remove_if(open.begin(), open.end(),
                            [this](const Ref<ModalLayer>& r) { return !r || r.Get() == this; }),
             open.end());
  if (open.empty()) GiveArrowKeysBack();
}

}  // namespace tw
