// The desktop portal's shortcuts without a message bus: the ids and preferred triggers of the 18 keys,
// and the steps of binding them, with the portal's answers, refusals, failures and restarts played in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "control/HotKeyList.h"
#include "platform/hotkeys/portal/PortalBinding.h"
#include "platform/hotkeys/portal/PortalShortcuts.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Checks how the hot keys map onto the desktop portal's global shortcuts, then drives a
// TPortalBinding through the portal's answers without any message bus. TRecordedEffects records
// what the binding does, in order: the portal calls it makes, the lines it says, the key sets it
// serves through the portal and the key numbers it delivers. The fixture answers the calls in the
// binding's order, Register, ReadVersion, CreateSession, Bind, List, and tags each answer with the
// current Attempt(). Because of that tag, answers left over from an attempt that was given up can
// be tested. Each test checks the state, the served sets, the lines and which activations turn
// into deliveries.
TEST(PortalShortcutsTest, EachKeyHasALastingIdAndItsTriggerInThePortalsNotation) {
  struct TRow {
    const char* Id;
    const char* Trigger;
  };
  // Rows are indexed by key number minus one, so their order must follow the hot-key list: row 3
  // is key 3, "ctrl-kp7".
  const TRow rows[kHotKeyCount] = {
      {"f1", "F1"},
      {"f2", "F2"},
      {"ctrl-kp7", "CTRL+KP_7"},
      {"ctrl-kp8", "CTRL+KP_8"},
      {"ctrl-kp9", "CTRL+KP_9"},
      {"f3", "F3"},
      {"ctrl-kp4", "CTRL+KP_4"},
      {"ctrl-kp5", "CTRL+KP_5"},
      {"ctrl-kp6", "CTRL+KP_6"},
      {"f4", "F4"},
      {"ctrl-kp1", "CTRL+KP_1"},
      {"ctrl-kp2", "CTRL+KP_2"},
      {"ctrl-kp3", "CTRL+KP_3"},
      {"f5", "F5"},
      {"ctrl-kp0", "CTRL+KP_0"},
      {"ctrl-left", "CTRL+Left"},
      {"ctrl-right", "CTRL+Right"},
      {"f6", "F6"},
  };
  // Collecting the ids proves they are distinct: the set reaches kHotKeyCount only if no two keys
  // share an id.
  std::set<std::string> ids;
  for (int number = 1; number <= kHotKeyCount; ++number) {
    SCOPED_TRACE(HotKeyName(number));
    const TRow& row = rows[number - 1];
    EXPECT_EQ(PortalShortcutId(HotKeyName(number)), row.Id);
    EXPECT_EQ(PortalPreferredTrigger(HotKeyCombination(number)), row.Trigger);
    EXPECT_STRNE(HotKeyDescription(number), "");
    ids.insert(row.Id);
  }
  EXPECT_EQ(ids.size(), size_t{kHotKeyCount});
}

TEST(PortalShortcutsTest, TriggersOfOtherKeysAndModifiers) {
  struct TCase {
    THotKeyCombination Combination;
    const char* Trigger;
  };
  // Covers the naming rules: modifiers come out in a fixed order (CTRL before LOGO whatever the
  // flag order), letters are lower case, and PageDown is "Next". An empty string means the
  // combination gets no preferred trigger.
  const TCase cases[] = {
      {{Qt::Key_F24, Qt::AltModifier | Qt::ShiftModifier}, "ALT+SHIFT+F24"},
      {{Qt::Key_A, Qt::MetaModifier | Qt::ControlModifier}, "CTRL+LOGO+a"},
      {{Qt::Key_7, Qt::NoModifier}, "7"},
      {{Qt::Key_PageDown, Qt::NoModifier}, "Next"},
      {{Qt::Key_Left, Qt::KeypadModifier}, ""},  // no key symbol of that name
      {{Qt::Key_Escape, Qt::ControlModifier}, ""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(PortalPreferredTrigger(c.Combination), c.Trigger);
  }
}

// Records every effect in the order asked, so a test can compare whole sequences with ElementsAre.
class TRecordedEffects final : public TPortalBindingEffects {
 public:
  void Call(TPortalCall Made) override { Calls.push_back(Made); }
  void Say(const std::string& Line) override { Lines.push_back(Line); }
  void ServeThroughPortal(const std::vector<int>& Numbers) override { Served.push_back(Numbers); }
  void Deliver(int Number) override { Delivered.push_back(Number); }

  std::vector<TPortalCall> Calls;
  std::vector<std::string> Lines;
  std::vector<std::vector<int>> Served;
  std::vector<int> Delivered;
};

// Builds the binding's keys from the hot-key list, key number i at index i - 1, each with its id,
// name, description and preferred trigger.
std::vector<TPortalKey> ClockKeys() {
  std::vector<TPortalKey> keys;
  for (int number = 1; number <= kHotKeyCount; ++number) {
    keys.push_back({number, PortalShortcutId(HotKeyName(number)), HotKeyName(number),
                    HotKeyDescription(number), PortalPreferredTrigger(HotKeyCombination(number))});
  }
  return keys;
}

// The portal's answer when every key except those in Except gets its preferred trigger. Except
// holds ids, so {"f3"} gives 17 shortcuts.
std::vector<TPortalBoundShortcut> AllBound(const std::set<std::string>& Except = {}) {
  std::vector<TPortalBoundShortcut> bound;
  for (const TPortalKey& key : ClockKeys()) {
    if (Except.count(key.Id) == 0) {
      bound.push_back({key.Id, key.PreferredTrigger});
    }
  }
  return bound;
}

// Except holds key numbers: {6, 9} leaves 16 numbers, dropping f3 (row 6) and ctrl-kp6 (row 9) of
// the table above.
std::vector<int> AllNumbers(const std::set<int>& Except = {}) {
  std::vector<int> numbers;
  for (int number = 1; number <= kHotKeyCount; ++number) {
    if (Except.count(number) == 0) {
      numbers.push_back(number);
    }
  }
  return numbers;
}

const char* kSession = "/org/freedesktop/portal/desktop/session/1_7/tavendry2";

class PortalBindingTest : public ::testing::Test {
 protected:
  // The tests show the fallback's parts. The first field chooses between the X11 key grabs and "no
  // system-wide hot keys". The second is the reason given when there are no grabs. The third lists
  // triggers another program holds, which lines name as "(another program holds F3)".
  explicit PortalBindingTest(TPortalFallback Fallback = {true, {}, {}})
      : Binding(ClockKeys(), Fallback, Effects) {}

  // Tagging with the current Attempt() makes the binding take the answer; an answer tagged with an
  // earlier attempt is ignored.
  void Answer(TPortalCall Call, TPortalAnswer Given = {}) {
    Binding.Answered(Binding.Attempt(), Call, Given);
  }
  // Start to a bound session, as far as the Bind answer; the List answer is the test's.
  void BindUpToList(const std::vector<TPortalBoundShortcut>& Bound) {
    // The answer's fields are response, version, session path and bound shortcuts. ReadVersion
    // needs version 1 here, because version 0 counts as no global shortcuts.
    Binding.Start();
    Answer(TPortalCall::Register);
    Answer(TPortalCall::ReadVersion, {0, 1, {}, {}});
    Answer(TPortalCall::CreateSession, {0, 0, kSession, {}});
    Answer(TPortalCall::Bind, {0, 0, {}, Bound});
  }
  void BindAll() {
    BindUpToList(AllBound());
    Answer(TPortalCall::List, {0, 0, {}, AllBound()});
  }

  TRecordedEffects Effects;
  TPortalBinding Binding;
};

TEST_F(PortalBindingTest, BindsStepByStepThenServesEveryKeyByItsId) {
  BindAll();
  EXPECT_THAT(Effects.Calls, ElementsAre(TPortalCall::Register, TPortalCall::ReadVersion,
                                         TPortalCall::CreateSession, TPortalCall::Bind, TPortalCall::List));
  EXPECT_EQ(Binding.State(), TPortalState::Serving);
  EXPECT_EQ(Binding.Session(), kSession);
  EXPECT_THAT(Effects.Served, ElementsAre(AllNumbers()));
  EXPECT_THAT(Effects.Lines,
              ElementsAre("tavendry: the desktop's global-shortcuts portal serves the hot keys: all 18"));

  // Only activations for the current session and a known id are delivered: f2, ctrl-kp8 and
  // ctrl-right give 2, 4 and 17.
  Binding.Activated(kSession, "f2");
  Binding.Activated(kSession, "ctrl-kp8");
  Binding.Activated(kSession, "ctrl-right");
  Binding.Activated(kSession, "f7");          // no such key
  Binding.Activated("/other/session", "f1");  // another program's session
  EXPECT_THAT(Effects.Delivered, ElementsAre(2, 4, 17));
}

TEST_F(PortalBindingTest, AnOlderPortalWithoutTheRegistryIsAskedAllTheSame) {
  Binding.Start();
  // An UnknownMethod error on Register is not a failure: the binding goes on to ReadVersion and
  // says nothing.
  Binding.Failed(Binding.Attempt(), TPortalCall::Register, "org.freedesktop.DBus.Error.UnknownMethod: no");
  EXPECT_THAT(Effects.Calls, ElementsAre(TPortalCall::Register, TPortalCall::ReadVersion));
  EXPECT_THAT(Effects.Lines, IsEmpty());
}

// Every way of not getting the keys leaves them to the fallback (nothing to hand back, as the portal never
// served), says why in one line, and a portal that comes back is asked again.
TEST_F(PortalBindingTest, NoGlobalShortcutsAFailureOrADeclineLeaveTheKeysToTheFallback) {
  struct TCase {
    const char* What;
    TPortalCall Call;
    bool Fails;
    TPortalAnswer Given;
    TPortalState State;
    const char* Line;
  };
  // Response 1 reads as cancelled by the user and 2 as ended by the desktop, both Declined. A
  // failed call or version 0 leaves the state Unavailable.
  const TCase cases[] = {
      {"version 0",
       TPortalCall::ReadVersion,
       false,
       {0, 0, {}, {}},
       TPortalState::Unavailable,
       "tavendry: the desktop portal offers no global shortcuts: the X11 key grabs serve"},
      {"no interface",
       TPortalCall::ReadVersion,
       true,
       {},
       TPortalState::Unavailable,
       "tavendry: the desktop portal offers no global shortcuts (Error.X: no): the X11"},
      {"session cancelled",
       TPortalCall::CreateSession,
       false,
       {1, 0, {}, {}},
       TPortalState::Declined,
       "tavendry: the desktop declined the global shortcuts (cancelled by the user, response 1): the X11"},
      {"binding cancelled",
       TPortalCall::Bind,
       false,
       {1, 0, {}, {}},
       TPortalState::Declined,
       "tavendry: the desktop declined the global shortcuts (cancelled by the user, response 1): the X11"},
      {"binding ended",
       TPortalCall::Bind,
       false,
       {2, 0, {}, {}},
       TPortalState::Declined,
       "tavendry: the desktop declined the global shortcuts (ended by the desktop, response 2): the X11"},
      {"binding failed",
       TPortalCall::Bind,
       true,
       {},
       TPortalState::Unavailable,
       "tavendry: the global-shortcuts portal failed (BindShortcuts: Error.X: no): the X11"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TRecordedEffects effects;
    // A fresh binding per case, with F3 held by another program, so every fallback line must name
    // it.
    TPortalBinding binding(ClockKeys(), {true, {}, {"F3"}}, effects);
    binding.Start();
    const TPortalCall steps[] = {TPortalCall::Register, TPortalCall::ReadVersion, TPortalCall::CreateSession,
                                 TPortalCall::Bind};
    // Each step before the one under test gets a plain success; {0, 1, kSession, {}} satisfies
    // ReadVersion and CreateSession alike.
    for (const TPortalCall step : steps) {
      if (step == c.Call) {
        break;
      }
      binding.Answered(binding.Attempt(), step, {0, 1, kSession, {}});
    }
    if (c.Fails) {
      binding.Failed(binding.Attempt(), c.Call, "Error.X: no");
    } else {
      binding.Answered(binding.Attempt(), c.Call, c.Given);
    }
    EXPECT_EQ(binding.State(), c.State);
    ASSERT_EQ(effects.Lines.size(), 1u);
    EXPECT_THAT(effects.Lines[0], StartsWith(c.Line));
    EXPECT_THAT(effects.Lines[0], HasSubstr("(another program holds F3)"));
    EXPECT_THAT(effects.Lines[0], HasSubstr("tavendry --send key F2"));
    EXPECT_THAT(effects.Served, IsEmpty());

    // Outside Serving, even an activation for the right session and id delivers nothing.
    binding.Activated(kSession, "f1");
    EXPECT_THAT(effects.Delivered, IsEmpty());
    effects.Calls.clear();
    // A portal that leaves and returns starts a new attempt at Register in state Asking. Nothing
    // was served, so there is nothing to hand back or say.
    binding.PortalGone();
    binding.PortalBack();
    EXPECT_THAT(effects.Calls, ElementsAre(TPortalCall::Register));
    EXPECT_EQ(binding.State(), TPortalState::Asking);
    EXPECT_EQ(effects.Lines.size(), 1u);  // going and coming back unseen says nothing
  }
}

TEST_F(PortalBindingTest, RefusedKeysStayWithTheFallbackAndKeysWithoutTriggerAreNamed) {
  // The List answer overrides what Bind returned: ctrl-kp6 is missing only from the list, yet it
  // is not served either.
  std::vector<TPortalBoundShortcut> listed = AllBound({"f3", "ctrl-kp6"});
  for (TPortalBoundShortcut& shortcut : listed) {
    if (shortcut.Id == "f4") {
      shortcut.Trigger.clear();  // bound, but the user has given it no trigger yet
    }
  }
  BindUpToList(AllBound({"f3"}));
  Answer(TPortalCall::List, {0, 0, {}, listed});  // the user has since removed Ctrl+KP6 as well
  // f4 is served although it has no trigger: its activation below still delivers 10, while refused
  // f3 delivers nothing.
  EXPECT_THAT(Effects.Served, ElementsAre(AllNumbers({6, 9})));
  EXPECT_THAT(Effects.Lines,
              ElementsAre("tavendry: the desktop's global-shortcuts portal serves the hot keys: 16 of 18; it "
                          "refused F3, Ctrl+KP6 (the X11 key grabs serve those while an X11 window has the "
                          "focus); no trigger yet for F4 (choose one in the desktop's settings)"));
  Binding.Activated(kSession, "f3");
  Binding.Activated(kSession, "f4");
  EXPECT_THAT(Effects.Delivered, ElementsAre(10));
}

TEST(PortalBindingWithoutGrabsTest, RefusedKeysArePressedByCommand) {
  TRecordedEffects effects;
  TPortalBinding binding(ClockKeys(), {false, "the windows are on \"wayland\"", {}}, effects);
  binding.Start();
  // The first attempt after Start is numbered 1, which lets these answers name it directly.
  binding.Answered(1, TPortalCall::Register, {});
  binding.Answered(1, TPortalCall::ReadVersion, {0, 1, {}, {}});
  binding.Answered(1, TPortalCall::CreateSession, {0, 0, kSession, {}});
  binding.Answered(1, TPortalCall::Bind, {0, 0, {}, AllBound({"ctrl-left"})});
  // The list cannot be had: the binding's answer stands.
  binding.Failed(1, TPortalCall::List, "Error.X: no");
  ASSERT_EQ(effects.Lines.size(), 1u);
  EXPECT_THAT(effects.Lines[0],
              HasSubstr("17 of 18; it refused Ctrl+Left (\"tavendry --send key NAME\" presses them)"));
  // With no grabs, the line names the fallback's reason instead of the X11 key grabs.
  binding.NoPortal("no session message bus");
  EXPECT_THAT(
      effects.Lines.back(),
      StartsWith("tavendry: no global-shortcuts portal (no session message bus): there are no system-wide "
                 "hot keys (the windows are on \"wayland\")"));
}

TEST_F(PortalBindingTest, APortalThatGoesAwayHandsTheKeysBackAndIsBoundAgainOnItsReturn) {
  BindAll();
  const int first = Binding.Attempt();
  Binding.PortalGone();
  EXPECT_EQ(Binding.State(), TPortalState::Unavailable);
  // Going away hands the keys back by serving an empty set after the full one.
  EXPECT_THAT(Effects.Served, ElementsAre(AllNumbers(), std::vector<int>{}));
  ASSERT_EQ(Effects.Lines.size(), 2u);
  EXPECT_THAT(Effects.Lines[1],
              StartsWith("tavendry: the global-shortcuts portal went away: the X11 key grabs"));
  EXPECT_THAT(Effects.Lines[1], HasSubstr("bound to it again when it returns"));
  Binding.Activated(kSession, "f1");  // a signal still on its way from the portal that went
  EXPECT_THAT(Effects.Delivered, IsEmpty());

  Effects.Calls.clear();
  Binding.PortalBack();
  EXPECT_THAT(Effects.Calls, ElementsAre(TPortalCall::Register));
  // Answers of the portal that went belong to an attempt given up.
  Binding.Answered(first, TPortalCall::Register, {});
  Binding.Failed(first, TPortalCall::List, "late");
  EXPECT_THAT(Effects.Calls, ElementsAre(TPortalCall::Register));
  Answer(TPortalCall::Register);
  Answer(TPortalCall::ReadVersion, {0, 1, {}, {}});
  Answer(TPortalCall::CreateSession, {0, 0, "/session/new", {}});
  Answer(TPortalCall::Bind, {0, 0, {}, AllBound()});
  Answer(TPortalCall::List, {0, 0, {}, AllBound()});
  EXPECT_EQ(Effects.Lines.size(), 3u);
  EXPECT_THAT(Effects.Lines[2], HasSubstr("serves the hot keys: all 18"));
  // Only the new session's activations count: the old kSession's f1 is dropped, while f6 on
  // "/session/new" gives 18.
  Binding.Activated(kSession, "f1");
  Binding.Activated("/session/new", "f6");
  EXPECT_THAT(Effects.Delivered, ElementsAre(18));
}

TEST_F(PortalBindingTest, APortalThatKeepsSilentIsSaidOnceAndStillTakenWhenItAnswers) {
  Binding.Start();
  // A silence is reported once per attempt: the second Waited and the one tagged with the previous
  // attempt add no line.
  Binding.Waited(Binding.Attempt(), 5);
  Binding.Waited(Binding.Attempt(), 5);
  Binding.Waited(Binding.Attempt() - 1, 5);
  ASSERT_EQ(Effects.Lines.size(), 1u);
  EXPECT_EQ(
      Effects.Lines[0],
      "tavendry: the desktop portal has not answered in 5 s: the X11 key grabs serve the hot keys, but only "
      "while an X11 window has the focus, until it answers");
  Answer(TPortalCall::Register);
  Answer(TPortalCall::ReadVersion, {0, 1, {}, {}});
  Answer(TPortalCall::CreateSession, {0, 0, kSession, {}});
  // Keys pressed between the binding and the list already count.
  Answer(TPortalCall::Bind, {0, 0, {}, AllBound()});
  // Between the Bind and List answers the bound keys are already delivered: ctrl-kp0 gives 15.
  Binding.Activated(kSession, "ctrl-kp0");
  EXPECT_THAT(Effects.Delivered, ElementsAre(15));
  Answer(TPortalCall::List, {0, 0, {}, AllBound()});
  // Once serving, a late time-out says nothing and leaves the state as it is.
  Binding.Waited(Binding.Attempt(), 5);
  EXPECT_EQ(Effects.Lines.size(), 2u);
  EXPECT_EQ(Binding.State(), TPortalState::Serving);
}

}  // namespace
