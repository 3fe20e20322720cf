/*
 * Handlers record what reaches them, values are published with OnNext or Set, and the record is
 * compared with the expected order. Delivery happens inside the publishing call, so results are
 * read straight after it with no waiting. The handlers capture locals by reference, and handles
 * are kept in named locals because a dropped handle ends its subscription before anything is
 * published. Several tests change the subscriber list, or destroy the subject, from inside a
 * handler, which is where the delivery loop is easiest to break.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/reactive/subject.h"
#include "engine/reactive/subscription.h"

namespace tw {
namespace {

using Log = std::vector<std::string>;

std::string Tag(const char* name, int value) {
  std::string s(name);
  s += std::to_string(value);
  return s;
}

TEST(SubjectTest, DeliversInSubscriptionOrderUntilDisposed) {
  Subject<int> subject;
  Log log;
  Subscription a = subject.Subscribe([&](const int& v) { log.push_back(Tag("a", v)); });
  Subscription b = subject.Subscribe([&](const int& v) { log.push_back(Tag("b", v)); });
  // A handler may leave out the value; it still runs once per value, so its entries carry no
  // number.
  Subscription c = subject.Subscribe([&] { log.push_back("c"); });
  subject.OnNext(1);
  b.Dispose();
  subject.OnNext(2);
  EXPECT_EQ(log, (Log{"a1", "b1", "c", "a2", "c"}));
  EXPECT_EQ(subject.SubscriberCount(), 2);
  {
    // Nothing is published while this handle lives, so only the count shows it: 3 inside the
    // braces, 2 again after them.
    Subscription scoped = subject.Subscribe([&] { log.push_back("scoped"); });
  }
  EXPECT_EQ(subject.SubscriberCount(), 2);  // a subscription ends with its handle
}

TEST(SubjectTest, PublishingFromAHandlerCompletesBeforeTheOuterDeliveryGoesOn) {
  Subject<int> subject;
  Log log;
  Subscription first = subject.Subscribe([&](const int& v) {
    log.push_back(Tag("first ", v));
    // The check on 1 ends the recursion. The nested call gives 2 to both handlers before it
    // returns, and only then does the outer call reach the second handler with 1.
    if (v == 1) subject.OnNext(2);
  });
  Subscription second = subject.Subscribe([&](const int& v) { log.push_back(Tag("second ", v)); });
  subject.OnNext(1);
  EXPECT_EQ(log, (Log{"first 1", "first 2", "second 2", "second 1"}));
}

TEST(SubjectTest, UnsubscribingDuringDeliveryIsSafe) {
  Subject<Unit> subject;
  Log log;
  // The handles are declared ahead of the handlers so that the lambdas can capture them by
  // reference; they are filled in before the first OnNext.
  Subscription self;
  Subscription other;
  Subscription third;
  self = subject.Subscribe([&] {
    log.push_back("self");
    self.Dispose();   // itself
    other.Dispose();  // one that has not had its turn yet
  });
  other = subject.Subscribe([&] { log.push_back("other"); });
  third = subject.Subscribe([&] {
    log.push_back("third");
    // The assignment disposes the old handle while its own handler is still running, so the
    // callable has to survive until that call returns.
    third = Subscription();  // dropping its own handle from inside
  });
  // The first value runs "self", skips "other" because it was disposed before its turn, and runs
  // "third". The second value finds no one left, so each name is logged at most once.
  subject.OnNext();
  subject.OnNext();
  EXPECT_EQ(log, (Log{"self", "third"}));
  EXPECT_EQ(subject.SubscriberCount(), 0);
}

TEST(SubjectTest, SubscribingDuringDeliveryWaitsForTheNextValue) {
  Subject<int> subject;
  std::vector<int> late;
  Subscription lateSub;
  Subscription adder = subject.Subscribe([&](const int&) {
    // The guard keeps this to a single late subscription, made while 1 is being delivered. It must
    // miss 1 and hear 2.
    if (!lateSub.Active()) {
      lateSub = subject.Subscribe([&](const int& v) { late.push_back(v); });
    }
  });
  subject.OnNext(1);
  subject.OnNext(2);
  EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(SubjectTest, SubscriptionOutlivingItsSubjectDisposesQuietly) {
  Subscription s;
  {
    Subject<int> subject;
    s = subject.Subscribe([](const int&) {});
  }
  // The subject is already gone here, so the handle must notice that and not reach into it.
  s.Dispose();
  EXPECT_FALSE(s.Active());
}

TEST(SubjectTest, SubjectMayBeDestroyedByItsOwnHandler) {
  auto subject = std::make_unique<Subject<int>>();
  int calls = 0;
  Subscription a = subject->Subscribe([&](const int&) {
    ++calls;
    // OnNext is still on the stack when this destroys the subject. The delivery loop therefore
    // cannot rely on the subject's own members afterwards, yet must still call the second handler.
    subject.reset();
  });
  Subscription b = subject->Subscribe([&](const int&) { ++calls; });
  subject->OnNext(1);
  EXPECT_EQ(subject, nullptr);
  EXPECT_EQ(calls, 2);  // the delivery in progress still finishes
}

TEST(ObservableTest, WhereFiltersAndTakeEndsAfterCount) {
  Subject<int> subject;
  std::vector<int> even;
  std::vector<int> firstTwo;
  std::vector<int> firstEven;
  Subscription a = subject.AsObservable()
                       .Where([](const int& v) { return v % 2 == 0; })
                       .Subscribe([&](const int& v) { even.push_back(v); });
  Subscription b =
      subject.AsObservable().Take(2).Subscribe([&](const int& v) { firstTwo.push_back(v); });
  // The order of the chain matters: Take counts only what Where lets through, so this delivers 2.
  // With Take(1) first, the 1 would use up the count and nothing would arrive.
  Subscription c = subject.AsObservable()
                       .Where([](const int& v) { return v % 2 == 0; })
                       .Take(1)
                       .Subscribe([&](const int& v) { firstEven.push_back(v); });
  for (int v = 1; v <= 6; ++v) subject.OnNext(v);
  EXPECT_EQ(even, (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(firstTwo, (std::vector<int>{1, 2}));
  EXPECT_EQ(firstEven, (std::vector<int>{2}));
  // Finished takes leave the subject.
  EXPECT_EQ(subject.SubscriberCount(), 1);
}

TEST(ObservableTest, TakeZeroNeverDeliversAndDisposingEarlyStopsIt) {
  Subject<int> subject;
  int none = 0;
  int some = 0;
  Subscription zero = subject.AsObservable().Take(0).Subscribe([&] { ++none; });
  Subscription three = subject.AsObservable().Take(3).Subscribe([&] { ++some; });
  subject.OnNext(1);
  three.Dispose();
  subject.OnNext(2);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(some, 1);
  // The Take(0) handle is still in scope, so a count of 0 also shows that it holds no place in the
  // subject.
  EXPECT_EQ(subject.SubscriberCount(), 0);
}

TEST(ObservableTest, ReentrantPublicationThroughTakeDeliversOnlyCount) {
  Subject<int> subject;
  std::vector<int> got;
  Subscription s = subject.AsObservable().Take(2).Subscribe([&](const int& v) {
    got.push_back(v);
    // Handling 1 publishes 2, and handling 2 publishes 3, which must be dropped. The count has to
    // be used up before the handler is called; lowered afterwards, it would let 3, 4 and 5 through
    // as well.
    if (v < 5) subject.OnNext(v + 1);
  });
  subject.OnNext(1);
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
}

TEST(ObservableTest, EmptyObservableSubscribesToNothing) {
  Observable<int> nothing;
  Subscription s = nothing.Subscribe([](const int&) {});
  EXPECT_FALSE(s.Active());
}

TEST(ObservablePropertyTest, SubscribeDeliversTheCurrentValueThenChangesOnly) {
  ObservableProperty<int> p(3);
  std::vector<int> seen;
  Subscription s = p.Subscribe([&](const int& v) { seen.push_back(v); });
  // The leading 3 in the record comes from Subscribe itself. This Set and the second Set(4) store
  // an equal value and notify no one.
  p.Set(3);
  p.Set(4);
  p.Set(4);
  p.Set(5);
  EXPECT_EQ(seen, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(p.Value(), 5);

  std::vector<int> changes;
  Subscription c = p.SubscribeChanges([&](const int& v) { changes.push_back(v); });
  p.Set(6);
  EXPECT_EQ(changes, (std::vector<int>{6}));
}

TEST(ObservablePropertyTest, EveryModeNotifiesOnEachSet) {
  ObservableProperty<std::string> p("a", ObservableProperty<std::string>::Notify::Every);
  Log seen;
  Subscription s = p.Subscribe([&](const std::string& v) { seen.push_back(v); });
  p.Set("a");
  p.Set("a");
  p.Set("b");
  EXPECT_EQ(seen, (Log{"a", "a", "a", "b"}));
}

TEST(ObservablePropertyTest, HandlerSeesTheNewValueAlreadyStored) {
  ObservableProperty<int> p(0);
  // Starts empty so that a handler that never ran fails the check just as one that read the old 0
  // would.
  std::optional<int> storedDuringDelivery;
  Subscription s = p.SubscribeChanges([&](const int&) { storedDuringDelivery = p.Value(); });
  p.Set(7);
  EXPECT_EQ(storedDuringDelivery, 7);
}

TEST(SubscriptionTest, MoveTransfersOwnershipAndAssignmentDisposesTheOld) {
  int disposedA = 0;
  int disposedB = 0;
  Subscription a([&] { ++disposedA; });
  Subscription moved = std::move(a);
  EXPECT_FALSE(a.Active());
  EXPECT_TRUE(moved.Active());
  // Assigning over an active handle runs the callback it held, here the one that came from the
  // moved handle, exactly once.
  moved = Subscription([&] { ++disposedB; });
  EXPECT_EQ(disposedA, 1);
  moved.Dispose();
  moved.Dispose();
  EXPECT_EQ(disposedB, 1);
  Subscription forgotten([&] { ++disposedA; });
  // Forget lets go without running the callback, so disposedA keeps the 1 it got from the
  // assignment above.
  forgotten.Forget();
  EXPECT_FALSE(forgotten.Active());
  EXPECT_EQ(disposedA, 1);
}

}  // namespace
}  // namespace tw
