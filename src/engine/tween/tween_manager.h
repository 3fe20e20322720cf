#pragma once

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
  // Ends, without callbacks, the tweens whose linked object has been removed.
  void KillDeadLinks();
  // Ends, without callbacks, every playing tween that drives `object` or is linked to it
  // (tweens inside a sequence go with their sequence). Returns how many ended.
  int KillTweensOf(const SceneObject& object);
  // Tweens and sequences still playing (tweens inside a sequence are not counted).
  int ActiveCount() const;

 private:
  void Compact();

  std::vector<std::shared_ptr<TweenCore>> tweens;
  int busy = 0;  // > 0 while walking `tweens`: removal waits
};

}  // namespace tw
