#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/reactive/subscription.h"

namespace tw {

// The store's in-app review: request a review flow, then launch it with what the request
// gave. Completions arrive on the main thread.
class StoreReviewService {
 public:
  // Whatever the store hands from a successful request to the launch.
  class ReviewInfo {
   public:
    virtual ~ReviewInfo() = default;
  };

  virtual ~StoreReviewService() = default;
  // `done` gets the review info, or null when the request failed.
  virtual void RequestReviewFlow(std::function<void(std::shared_ptr<ReviewInfo>)> done) = 0;
  virtual void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, std::function<void()> done) = 0;
};

// Asks for a store rating at most once per installation. The choice is stored before the
// store answers, so a failed or declined request is never repeated.
class StoreReviewRecommender {
 public:
  static constexpr std::string_view PREF_KEY_IS_REVIEW_DONE = "IS_REVIEW_DONE";

  static void RequestReviewIfNotDone();
  // The platform's review service (not owned); without one (desktop) a request does nothing.
  static void SetService(StoreReviewService* service);
  // Requests still waiting for the store.
  static int PendingCount();

 private:
  static void RequestReview();
  static void RequestAndroidStoreReview();
  static void DisposeAll();
};

}  // namespace tw
