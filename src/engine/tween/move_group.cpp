/*
 * Moves a list of transforms along one world axis from a single tween. Members join before the
 * first play, OnStart records where each one stands, and Render places them from that start plus
 * the eased share of the distance. Dropped members are only flagged, so the indices handed out by
 * Join stay valid until the group ends. Dropping the last live member kills the group, so loops
 * over the members check `active` after anything that may drop one.
 */
#include "engine/tween/move_group.h"

#include <algorithm>
#include <utility>

#include "engine/core/block_pool.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_manager.h"

namespace tw {

// The member list of a group that ended, kept for the next one: a retry shows the same
// stage again, so its rise allocates nothing. Never freed (groups may end during static
// destruction).
std::vector<MoveGroupCore::Member>& MoveGroupCore::Spare() {
  static auto* spare = new std::vector<Member>();
  return *spare;
}

MoveGroupCore::MoveGroupCore(int axis, float distance,
                             std::function<void(Component&)> onMemberStart)
    : axis(axis), distance(distance), onMemberStart(std::move(onMemberStart)) {
  // Takes over the spare buffer with its capacity; a second group made meanwhile finds the spare
  // empty and allocates its own.
  members = std::move(Spare());
  members.clear();
}

MoveGroupCore::~MoveGroupCore() = default;

size_t MoveGroupCore::Join(Component& member) {
  members.push_back({.component = &member, .life = member.Object().Life()});
  ++live;
  return members.size() - 1;
}

void MoveGroupCore::DropMember(Member& member) {
  // A repeated drop must not count twice, or `live` would reach 0 while others still move.
  if (!member.live) return;
  member.live = false;
  if (--live == 0 && active) KillNow();
}

void MoveGroupCore::Drop(size_t index) {
  if (index < members.size()) DropMember(members[index]);
}

int MoveGroupCore::DropPartsOf(const LifeToken* token) {
  int dropped = 0;
  for (Member& m : members) {
    if (!m.live || m.life.lock().get() != token) continue;
    DropMember(m);
    ++dropped;
  }
  return dropped;
}

bool MoveGroupCore::Moves(Member& member) {
  if (!member.live) return false;
  if (IsAlive(member.life)) return true;
  DropMember(member);
  return false;
}

void MoveGroupCore::OnStart() {
  for (Member& m : members) {
    if (!Moves(m)) {
      if (!active) return;
      continue;
    }
    if (onMemberStart) onMemberStart(*m.component);
    if (!active) return;
    // Read after the callback, so a member the callback has moved starts from its new place.
    m.start = m.component->GetTransform().Position()[axis];
  }
}

void MoveGroupCore::Render(int64_t, double pos, bool) {
  if (pos == lastPos) return;
  lastPos = pos;
  // A zero duration counts as finished, which puts members at the full distance at once.
  const double p = duration > 0 ? pos / duration : 1.0;
  const float k = static_cast<float>(EaseValue(ease, p, overshoot));
  for (Member& m : members) {
    if (!Moves(m)) {
      if (!active) return;
      continue;
    }
    Transform& t = m.component->GetTransform();
    glm::vec3 at = t.Position();
    // Only this axis is overwritten; the other two keep what the transform holds now. With start
    // 2, distance 4 and k 0.5 the member stands at 4.
    at[axis] = m.start + distance * k;
    t.SetPosition(at);
  }
}

void MoveGroupCore::OnEnded(bool) {
  members.clear();
  live = 0;
  // The list is cleared first, so the spare holds capacity but no members, and the larger buffer
  // is the one kept.
  if (Spare().capacity() < members.capacity()) Spare() = std::move(members);
  members = {};
}

std::shared_ptr<MoveGroupCore> StartMoveGroup(int axis, float distance, double duration, Ease ease,
                                              std::function<void(Component&)> onMemberStart) {
  auto core = MakePooled<MoveGroupCore>(axis, distance, std::move(onMemberStart));
  core->duration = std::max(0.0, duration);
  core->ease = ease;
  Engine::I().GetTweens().Add(core);
  return core;
}

}  // namespace tw
