// The event bus: registration order, identity of handlers, changes during a raise, the pause flag.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "core/constants.h"
#include "core/events.h"
#include "platform/content/resources.h"
#include "platform/scene_object.h"
#include "support/test_engine.h"

namespace {
// Shared by every handler in these tests, because a free function has no object to record into.
// Tests that raise more than once and compare each raise on its own clear it in between.
std::vector<std::string> g_log;

// An aggregate, so Listener{"a"} leaves event and other null. That is enough for OnValue; the
// handlers that change the event dereference event and need it set first.
struct Listener {
  std::string name;
  Event<int>* event = nullptr;
  void OnValue(int v) { g_log.push_back(name + ":" + std::to_string(v)); }
  // Logs first and then removes its own registration while the raise that called it is still
  // running.
  void OnValueOnce(int v) {
    g_log.push_back(name + " once:" + std::to_string(v));
    event->Unsubscribe<&Listener::OnValueOnce>(this);
  }
  // AddOther and RemoveOther act on this listener, so a test assigns it before the first raise.
  Listener* other = nullptr;
  void AddOther(int) { event->Subscribe<&Listener::OnValue>(other); }
  void RemoveOther(int) { event->Unsubscribe<&Listener::OnValue>(other); }
};

void FreeHandler(int v) { g_log.push_back("free:" + std::to_string(v)); }

// Googletest builds a new fixture for each test, so event starts without handlers. The log is
// global and has to be emptied by hand.
class EventTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  Event<int> event;
};
}  // namespace

TEST_F(EventTest, RaiseWithoutHandlersDoesNothing) {
  event.Raise(1);
  Event<> empty;
  empty.Raise();
  EXPECT_TRUE(g_log.empty());
}

TEST_F(EventTest, HandlersRunInRegistrationOrderAndTwiceWhenAddedTwice) {
  Listener a{"a"}, b{"b"};
  event.Subscribe<&Listener::OnValue>(&a);
  event.Subscribe<&FreeHandler>();
  event.Subscribe<&Listener::OnValue>(&b);
  // A second registration of an equal handler is appended rather than merged with the first, so a
  // hears 7 first and last.
  event.Subscribe<&Listener::OnValue>(&a);
  event.Raise(7);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:7", "free:7", "b:7", "a:7"}));
}

TEST_F(EventTest, UnsubscribeRemovesTheMostRecentEqualRegistrationOnly) {
  Listener a{"a"}, b{"b"};
  event.Subscribe<&Listener::OnValue>(&a);
  event.Subscribe<&Listener::OnValue>(&b);
  event.Subscribe<&Listener::OnValue>(&a);
  // The list is a, b, a and loses its last entry, leaving a, b. Dropping the first a instead would
  // log b:1 before a:1, and dropping both would log b:1 alone.
  event.Unsubscribe<&Listener::OnValue>(&a);
  event.Unsubscribe<&FreeHandler>();  // never registered: nothing happens
  event.Unsubscribe<&Listener::OnValueOnce>(&b);  // same object, other method: not equal
  event.Raise(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:1", "b:1"}));
}

TEST_F(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  Listener self{"self", &event}, adder{"adder", &event}, late{"late"}, victim{"victim"}, remover{"remover", &event};
  adder.other = &late;
  remover.other = &victim;
  // The order of these four matters: remover stands before victim, so victim is removed before the
  // raise gets to it.
  event.Subscribe<&Listener::OnValueOnce>(&self);
  event.Subscribe<&Listener::AddOther>(&adder);
  event.Subscribe<&Listener::RemoveOther>(&remover);
  event.Subscribe<&Listener::OnValue>(&victim);
  // self logs and leaves, adder appends late, remover takes out victim. Removal therefore acts at
  // once on handlers not yet reached, while late has to wait for the next raise. adder, remover
  // and late remain.
  event.Raise(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"self once:1"}))
      << "a handler removed during the raise does not run in it, nor does one added";
  g_log.clear();
  // Left in place, adder would register late a second time in the next raise. remover stays and
  // runs again, where removing the absent victim changes nothing.
  event.Unsubscribe<&Listener::AddOther>(&adder);
  event.Raise(2);
  EXPECT_EQ(g_log, (std::vector<std::string>{"late:2"})) << "the self-removed handler is gone";
}

TEST_F(EventTest, ASubscriptionHoldsItsPlaceUntilItEnds) {
  Listener a{"a"}, b{"b"}, c{"c"};
  // Connect registers like Subscribe but returns an object that owns the registration and ends it
  // when reset or destroyed. The listeners are declared before their subscriptions and so outlive
  // them.
  Subscription first = event.Connect<&Listener::OnValue>(&a);
  event.Subscribe<&FreeHandler>();
  Subscription moved;
  {
    Subscription second = event.Connect<&Listener::OnValue>(&b);
    // Ownership of b's registration passes to moved, so the closing brace ends only third, the one
    // for c.
    moved = std::move(second);
    Subscription third = event.Connect<&Listener::OnValue>(&c);
  }
  event.Raise(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:1", "free:1", "b:1"}))
      << "a moved subscription keeps its handler where it was; one that went out of scope is gone";
  g_log.clear();
  first.Reset();
  first.Reset();  // ending twice is harmless
  EXPECT_FALSE(first);
  event.Raise(2);
  EXPECT_EQ(g_log, (std::vector<std::string>{"free:2", "b:2"}));
  event.Unsubscribe<&FreeHandler>();
}

// All cases run on the same event, so each must leave it empty for the next one.
TEST_F(EventTest, ACrowdsSubscriptionsEndedInAnyOrderLeaveTheRestInTheirPlaces) {
  struct Case {
    const char* name;
    // Indexes into listeners and subscriptions alike. For example {3, 2, 4, 1, 5} leaves 0 and 6,
    // and the raise must log 0:1, 6:1.
    std::vector<int> ending;  // which listeners' subscriptions end, one after the other
  };
  const std::vector<Case> cases = {
      {"first connected first", {0, 1, 2, 3}},
      {"last connected first", {6, 5, 4}},
      {"from the middle out", {3, 2, 4, 1, 5}},
      {"every other one", {0, 2, 4, 6}},
  };
  constexpr int LISTENERS = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Listener> listeners;
    // The vector is filled completely before anything connects. A push_back can move the elements,
    // which would leave the event with addresses of listeners that are no longer there.
    for (int i = 0; i < LISTENERS; ++i) listeners.push_back({std::to_string(i)});
    std::vector<Subscription> subscriptions;
    for (Listener& l : listeners) subscriptions.push_back(event.Connect<&Listener::OnValue>(&l));
    for (int i : c.ending) subscriptions[static_cast<std::size_t>(i)].Reset();
    g_log.clear();
    event.Raise(1);
    // The expected log is the survivors in connection order, whatever the order in which the
    // others ended.
    std::vector<std::string> expected;
    for (int i = 0; i < LISTENERS; ++i)
      if (std::find(c.ending.begin(), c.ending.end(), i) == c.ending.end()) expected.push_back(std::to_string(i) + ":1");
    EXPECT_EQ(g_log, expected);
    // Destroys the subscriptions still active together with those already reset; a count of 0
    // shows that no entry stays behind from either kind.
    subscriptions.clear();
    EXPECT_EQ(event.Count(), 0u);
  }
}

TEST_F(EventTest, TheLiveHandlerCountFollowsEveryWayAHandlerComesAndGoes) {
  Listener a{"a"};
  // Live() belongs to no single event, so handlers registered elsewhere may be in it. The test
  // compares with this starting value instead of with zero.
  const std::ptrdiff_t before = EventHandlers::Live();
  {
    Event<int> local;
    Subscription s = local.Connect<&Listener::OnValue>(&a);
    local.Subscribe<&FreeHandler>();
    local.Subscribe<&Listener::OnValue>(&a);
    EXPECT_EQ(EventHandlers::Live(), before + 3);
    s.Reset();
    local.Unsubscribe<&FreeHandler>();
    local.Unsubscribe<&FreeHandler>();  // no longer there: not counted twice
    // The connected handler and the free one are gone; the plain registration of a is the one
    // left.
    EXPECT_EQ(EventHandlers::Live(), before + 1);
    local.Clear();
    EXPECT_EQ(EventHandlers::Live(), before);
    // These two are left registered on purpose, so that the end of the scope has to remove them
    // from the count.
    local.Subscribe<&FreeHandler>();
    local.Subscribe<&FreeHandler>();
  }
  EXPECT_EQ(EventHandlers::Live(), before) << "an event that goes takes its handlers with it";
}

namespace {
// An owner on the heap whose handler ends with it: by its subscription, or by unsubscribing itself.
struct Owned {
  // Not owned. The event has to outlive this object when connected is false, because the
  // destructor then calls into it.
  Event<int>* event;
  bool connected;
  Subscription subscription;
  Owned(Event<int>* e, bool connect) : event(e), connected(connect) {
    if (connect) subscription = e->Connect<&Owned::OnValue>(this);
    else e->Subscribe<&Owned::OnValue>(this);
  }
  // Only a plain registration has to be removed by hand. A connected one ends when the
  // subscription member is destroyed, right after this body.
  ~Owned() {
    if (!connected) event->Unsubscribe<&Owned::OnValue>(this);
  }
  // The event stores this object's address. A copy would not be registered itself, yet its
  // destructor could still try to unsubscribe.
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  // No expected list contains an "owned:" entry, so a single call to the victim fails the case.
  void OnValue(int v) { g_log.push_back("owned:" + std::to_string(v)); }
};
}  // namespace

TEST_F(EventTest, AHandlerWhoseOwnerEndsDuringARaiseIsSkippedInIt) {
  struct Case {
    const char* name;
    bool connected;  // the victim holds a subscription (or subscribed and unsubscribes itself)
    // Runs inside the first handler, in the middle of the raise. It gets the unique_ptr itself so
    // that it can free the victim and not merely reset its subscription.
    void (*end)(Event<int>& event, std::unique_ptr<Owned>& victim);
    std::vector<std::string> heard;  // in the first raise
  };
  const std::vector<Case> cases = {
      {"its subscription is reset", true, [](Event<int>&, std::unique_ptr<Owned>& v) { v->subscription.Reset(); },
       {"first:1", "last:1"}},
      {"its owner is freed with the subscription", true, [](Event<int>&, std::unique_ptr<Owned>& v) { v.reset(); },
       {"first:1", "last:1"}},
      {"its owner is freed and unsubscribes", false, [](Event<int>&, std::unique_ptr<Owned>& v) { v.reset(); },
       {"first:1", "last:1"}},
      {"it is freed in a raise nested in this one", true,
       [](Event<int>& e, std::unique_ptr<Owned>& v) {
         // The victim is gone before the nested raise starts. That raise logs first:9 and last:9,
         // then the outer one goes on past the empty place to last:1.
         v.reset();
         e.Raise(9);
       },
       {"first:1", "first:9", "last:9", "last:1"}},
      {"the event is cleared", true, [](Event<int>& e, std::unique_ptr<Owned>&) { e.Clear(); }, {"first:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_log.clear();
    Event<int> local;
    std::unique_ptr<Owned> victim;
    bool ended = false;
    struct Ending {
      const Case* c;
      Event<int>* event;
      std::unique_ptr<Owned>* victim;
      bool* ended;
      void OnValue(int v) {
        g_log.push_back("first:" + std::to_string(v));
        // exchange returns the old flag, so the ending happens in the first call only. Without it
        // the nested case would raise 9 from within 9 without end.
        if (!std::exchange(*ended, true)) c->end(*event, *victim);
      }
    } ending{&c, &local, &victim, &ended};
    Listener last{"last"};
    // The victim is registered between first and last: it has not been reached when first ends it,
    // and last shows whether the raise carries on behind it.
    Subscription first = local.Connect<&Ending::OnValue>(&ending);
    victim = std::make_unique<Owned>(&local, c.connected);
    Subscription after = local.Connect<&Listener::OnValue>(&last);
    local.Raise(1);
    EXPECT_EQ(g_log, c.heard);
    // Only the cleared event hears a single entry, and it keeps no handlers. In the other cases
    // first and last remain.
    EXPECT_EQ(local.Count(), c.heard.size() == 1 ? 0u : 2u) << "the ended handler is gone for good";
    // Where only the subscription was reset or the event cleared, the owner is still alive here.
    // Freeing it then ends a subscription whose handler has already gone.
    victim.reset();
  }
}

TEST_F(EventTest, AnEventThatGoesDuringItsRaiseCallsNoMoreHandlers) {
  auto local = std::make_unique<Event<int>>();
  struct Dropper {
    std::unique_ptr<Event<int>>* event;
    void OnValue(int) {
      g_log.push_back("dropper");
      // Destroys the event while its own Raise is still on the stack; from here on local is null.
      event->reset();
    }
  } dropper{&local};
  Listener after{"after"};
  local->Subscribe<&Dropper::OnValue>(&dropper);
  local->Subscribe<&Listener::OnValue>(&after);
  // Taken after both handlers are registered, so losing the event must lower the count by 2.
  const std::ptrdiff_t before = EventHandlers::Live();
  local->Raise(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"dropper"}));
  EXPECT_EQ(EventHandlers::Live(), before - 2);
}

namespace {
// At namespace scope, so it outlives the engine in the test and the components that hold
// subscriptions to it.
Event<int> g_heard;
int g_hearings = 0;

// A component that registers the game's way and has no destruction code at all.
class Hearer : public Component {
  RS_REFLECT(Hearer, Component)

 public:
  void Awake() override { _heard = g_heard.Connect<&Hearer::Heard>(this); }
  void Heard(int) { ++g_hearings; }

 private:
  // The implicit destructor destroys this member, and that is what ends the registration made in
  // Awake.
  Subscription _heard;
};
}  // namespace

TEST(SubscriptionTest, AComponentDestroyedWithoutUnsubscribingIsNeverCalledAgain) {
  TestEngine engine;
  g_hearings = 0;
  SceneObject* stays = SceneObject::Create(engine.Get(), "Stays");
  stays->AddComponent<Hearer>();
  SceneObject* goes = SceneObject::Create(engine.Get(), "Goes");
  goes->AddComponent<Hearer>();
  // A second Hearer on the object that stays, so the test covers the loss of a whole object and of
  // a single component.
  Component* alone = stays->AddComponent<Hearer>();
  g_heard.Raise(1);
  EXPECT_EQ(g_hearings, 3);
  Destroy(goes);
  Destroy(alone);
  engine.Step();
  g_heard.Raise(1);
  EXPECT_EQ(g_hearings, 4) << "only the surviving component hears";
  // The registrations have left the event; they are not merely being skipped.
  EXPECT_EQ(g_heard.Count(), 1u);
}

namespace {
std::vector<bool> g_paused;
void OnPaused(bool p) { g_paused.push_back(p); }
}  // namespace

TEST(GlobalEventsTest, SetGamePausedRaisesEveryTime) {
  TestEngine engine;
  GlobalEvents& events = GlobalEvents::Of(engine.Get());
  g_paused.clear();
  events.OnPaused.Subscribe<&OnPaused>();
  events.SetGamePaused(true);
  // Repeating the current state still raises the event, so three calls give three entries and not
  // two.
  events.SetGamePaused(true);
  EXPECT_TRUE(events.IsPaused());
  events.SetGamePaused(false);
  events.OnPaused.Unsubscribe<&OnPaused>();
  EXPECT_EQ(g_paused, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(events.IsPaused());
}

TEST(LayerMaskStructTest, CachesNamesIncludingUnknownOnes) {
  TestEngine engine;
  const LayerTable& table = engine.Get().GetResources().Layers();
  // Names may have been looked up before this point, so only the growth from here on counts.
  const int before = table.LookUps();
  // Even a failed look-up is remembered. If NOT_FOUND were not cached, the second call would bring
  // the counter to before + 2.
  EXPECT_EQ(LayerMaskStruct::GetIndex(engine.Get(), "NoSuchLayer"), LayerTable::NOT_FOUND);
  EXPECT_EQ(table.LookUps(), before + 1);
  EXPECT_EQ(LayerMaskStruct::GetIndex(engine.Get(), "NoSuchLayer"), LayerTable::NOT_FOUND);
  EXPECT_EQ(table.LookUps(), before + 1) << "the second call is answered from the cache";
  EXPECT_EQ(LayerMaskStruct::Enemy(engine.Get()), table.NameToLayer("Enemy"));
  const int mask = LayerMaskStruct::ShootMask(engine.Get());
  // The mask has one bit per layer, at the position of the layer's index, hence the shift by
  // NameToLayer.
  for (const char* name : {"Default", "Enemy", "HitEnemy", "Friend"})
    EXPECT_TRUE(mask & (1 << table.NameToLayer(name))) << name;
  EXPECT_FALSE(mask & (1 << table.NameToLayer("Bullet")));
  // This constant yields a layer index, not a mask with the bit already shifted.
  EXPECT_EQ(static_cast<int>(Constants::PHYSICS_LAYER_FRIEND.Of(engine.Get())), table.NameToLayer("Friend"));
}
