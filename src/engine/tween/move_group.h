#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/life_token.h"
#include "engine/tween/tween_core.h"

namespace tw {

class Component;

// One tween that moves many transforms by the same world distance along one axis, on one
// clock and one ease: what a relative move tween per transform, each made in the same frame
// right after the one before, would do member by member in the order they joined, for the
// price of one. A stage's blocks rise this way; a tween each made the first frame of a
// retry on a large stage pay for thousands of them.
class MoveGroupCore : public TweenCore {
 public:
  // `onMemberStart` runs for each member, in joining order, when the move starts, before
  // the member is taken from where it stands.
  MoveGroupCore(int axis, float distance, std::function<void(Component&)> onMemberStart);
  ~MoveGroupCore() override;

  // Whether members may still join: the group has not played yet.
  bool Open() const { return active && !played && !started; }
  // Adds the transform of `member`'s object, moved while that object exists; its index.
  size_t Join(Component& member);
  // Member `index` stops where it is (no callbacks); once none is left the group ends.
  void Drop(size_t index);
  int DropPartsOf(const LifeToken* token) override;

 protected:
  void OnStart() override;
  void Render(int64_t loop, double pos, bool completionCallbacks) override;
  void OnEnded(bool completed) override;

 private:
  struct Member {
    Component* component = nullptr;
    WeakLifeToken life;  // the component's object
    float start = 0.0f;
    bool live = true;
  };
  static std::vector<Member>& Spare();
  void DropMember(Member& member);
  // Whether the member still moves; one whose object is gone is dropped here.
  bool Moves(Member& member);

  int axis;
  float distance;
  std::function<void(Component&)> onMemberStart;
  std::vector<Member> members;
  size_t live = 0;
  double lastPos = -1;  // the time of the last move; the same time again moves nothing
};

// A group playing from the next tween update (see MoveGroupCore).
std::shared_ptr<MoveGroupCore> StartMoveGroup(int axis, float distance, double duration, Ease ease,
                                              std::function<void(Component&)> onMemberStart);

}  // namespace tw
