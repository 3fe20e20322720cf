/*
 * Asks the review service for a review in two steps, request and then launch, each tied to a Guard
 * whose flag its completion checks first. The handles share one queue, so DisposeAll turns the
 * completions still waiting into no-ops; a new request or a change of service begins with that.
 * RequestReviewIfNotDone adds a saved flag that limits it to one attempt.
 */
#include "common/kit/store_review_recommender.h"

#include "common/services/prefs_manager.h"
#include "engine/core/engine.h"
#include "engine/reactive/reactive_scheduler.h"

namespace tw {

namespace {

struct ReviewState {
  StoreReviewService* service = nullptr;
  // Subscriptions to the operations in flight; disposing one makes its completion a no-op.
  std::deque<Subscription> disposables;
};

ReviewState& State() {
  static ReviewState state;
  return state;
}

// A completion that only runs while its subscription is undisposed.
struct Guard {
  // Shared with the completion's lambda, because the Guard itself is a local that ends before the
  // completion may run.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  Subscription Handle() const {
    return Subscription([flag = alive] { *flag = false; });
  }
};

}  // namespace

void StoreReviewRecommender::SetService(StoreReviewService* service) {
  DisposeAll();
  State().service = service;
}

int StoreReviewRecommender::PendingCount() {
  int count = 0;
  for (const Subscription& s : State().disposables) count += s.Active() ? 1 : 0;
  return count;
}

void StoreReviewRecommender::RequestReviewIfNotDone() {
  if (PrefsManager::GetBool(PREF_KEY_IS_REVIEW_DONE, false)) return;
  RequestReview();
  // Saved as soon as the request call returns, without waiting for its outcome.
  PrefsManager::SetBool(PREF_KEY_IS_REVIEW_DONE, true);
}

void StoreReviewRecommender::RequestReview() {
  RequestAndroidStoreReview();
}

void StoreReviewRecommender::RequestAndroidStoreReview() {
  // Cancels the earlier request first, so its late completion can't launch a second flow.
  DisposeAll();
  StoreReviewService* service = State().service;
  if (!service) return;
  Guard request;
  State().disposables.push_back(request.Handle());
  service->RequestReviewFlow(
      [alive = request.alive](std::shared_ptr<StoreReviewService::ReviewInfo> info) {
        if (!*alive) return;
        // A failed request shows nothing and says nothing.
        if (!info) return;
        StoreReviewService* current = State().service;
        if (!current) return;
        Guard launch;
        State().disposables.push_back(launch.Handle());
        current->LaunchReviewFlow(info, [alive = launch.alive] {
          if (!*alive) return;
          // Seen one frame after the launch completes.
          State().disposables.push_back(Engine::I().GetReactive().DelayFrame(1, [alive] {
            if (*alive) DisposeAll();
          }));
        });
      });
}

void StoreReviewRecommender::DisposeAll() {
  auto& queue = State().disposables;
  while (!queue.empty()) {
    // Moved out and popped before Dispose, so the loop holds no reference into the queue while it
    // runs. This matters for the delayed callback, which calls DisposeAll while its own
    // subscription is in the queue.
    Subscription s = std::move(queue.front());
    queue.pop_front();
    s.Dispose();
  }
}

}  // namespace tw
