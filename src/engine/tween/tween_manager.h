#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tw {

class TweenCore;
class SceneObject;

// Plays every tween; the frame loop calls Update once a frame (Engine::I().GetTweens()).
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Starts playing a tween from the next Update on.
  void Add(std::shared_ptr<TweenCore> tween);
  // Advances every tween by the scaled or the unscaled step; completion callbacks (and
  // routines waiting for a tween) run in here. Tweens made meanwhile start next Update.
  void Update(double scaledDt, double unscaledDt);
  // Ends every tween without callbacks; complete=true first jumps each to its end state.
  void KillAll(bool complete);
  // Jumps every tween to its end state without callbacks. Endless tweens have no end and
  // keep playing.
  void CompleteAll();
  // How many tweens were ever added: a mark for CompleteAddedSince.
  uint64_t AddedCount() const { return added; }
  // Jumps every playing tween added since `mark` to its end with its completion callbacks,
  // so the routines waiting for them go on at once. Endless tweens keep playing. Returns
  // how many ended; tweens made by those callbacks wait for the next call.
  int CompleteAddedSince(uint64_t mark);
  // Ends, without callbacks, the tweens whose linked object has been removed.
  void KillDeadLinks();
  // Ends, without callbacks, every playing tween that drives `object` or is linked to it
  // (tweens inside a sequence go with their sequence; a move group drops the object's
  // members). Returns how many ended (each dropped member counts as one).
  int KillTweensOf(const SceneObject& object);
  // Tweens and sequences still playing (tweens inside a sequence are not counted).
  int ActiveCount() const;

 private:
  void Compact();

  std::vector<std::shared_ptr<TweenCore>> tweens;
  int busy = 0;  // > 0 while walking `tweens`: removal waits
  uint64_t added = 0;
};

}  // namespace tw
