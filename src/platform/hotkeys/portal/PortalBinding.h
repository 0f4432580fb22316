#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The steps that bind the hot keys as the desktop's global shortcuts, as a state machine that knows no
// message bus: the portal's answers and signals come in as calls, what is to be done next goes out
// through TPortalBindingEffects. One attempt runs Register (the program's identity) → ReadVersion
// (whether the portal offers global shortcuts) → CreateSession → Bind → List; every answer names the
// attempt it belongs to, so that a late answer of a portal that has gone since is dropped.
//
// Until the portal serves them, and again once it stops (it went away, the user declined), the keys are
// served by the fallback: the grabs of the window system, or nothing where it has none.

enum class TPortalCall { Register, ReadVersion, CreateSession, Bind, List };

enum class TPortalState {
  Idle,        // not started
  Asking,      // an attempt is under way; the fallback serves meanwhile
  Serving,     // the portal serves the keys it bound, the fallback those the desktop refused
  Declined,    // the user or the desktop said no; the fallback serves until the portal restarts
  Unavailable  // no portal with global shortcuts (or it went away); the fallback serves
};

struct TPortalKey {
  int Number;
  std::string Id;
  std::string Name;  // as a person names it, for the messages
  std::string Description;
  std::string PreferredTrigger;
};

// A shortcut as the portal reports it bound: its id and the trigger the desktop shows for it (empty
// while the user has given it none).
struct TPortalBoundShortcut {
  std::string Id;
  std::string Trigger;
};

struct TPortalAnswer {
  uint32_t Response = 0;  // of a request: 0 done, 1 cancelled by the user, 2 ended otherwise
  uint32_t Version = 0;   // ReadVersion
  std::string Session;    // CreateSession: the session's object path
  std::vector<TPortalBoundShortcut> Shortcuts;  // Bind, List
};

class TPortalBindingEffects {
 public:
  virtual ~TPortalBindingEffects() = default;
  // Makes the call for the present attempt; its answer or failure comes back with that attempt.
  virtual void Call(TPortalCall Call) = 0;
  // One line for standard error.
  virtual void Say(const std::string& Line) = 0;
  // The portal serves these key numbers from now on; the fallback serves every other.
  virtual void ServeThroughPortal(const std::vector<int>& Numbers) = 0;
  // A key activated through the portal.
  virtual void Deliver(int Number) = 0;
};

// What serves the keys without the portal, for the messages: the window system's key grabs (of which
// another program may hold some), or nothing, for a reason.
struct TPortalFallback {
  bool Grabs = false;
  std::string Unavailable;             // why there are no grabs
  std::vector<std::string> HeldNames;  // keys whose grabs another program holds
};

class TPortalBinding {
 public:
  TPortalBinding(std::vector<TPortalKey> Keys, TPortalFallback Fallback, TPortalBindingEffects& Effects);

  TPortalState State() const { return FState; }
  int Attempt() const { return FAttempt; }
  const std::string& Session() const { return FSession; }
  const std::vector<TPortalKey>& Keys() const { return FKeys; }

  // Begins an attempt (the first, or again after the portal came back).
  void Start();
  // There is no portal to ask (no message bus, no one owns the portal's name).
  void NoPortal(const std::string& Reason);
  void Answered(int Attempt, TPortalCall Call, const TPortalAnswer& Answer);
  void Failed(int Attempt, TPortalCall Call, const std::string& Error);
  // The portal has not answered the attempt for a while: said once; the answer is still taken if it comes.
  void Waited(int Attempt, int Seconds);
  void Activated(const std::string& Session, const std::string& Id);
  // The portal's name lost its owner (the portal ended or restarts), or gained one.
  void PortalGone();
  void PortalBack();

 private:
  void Serve(const std::vector<TPortalBoundShortcut>& Shortcuts);
  // The portal serves no key (any more): the fallback serves all, and the line says why.
  void Fall(TPortalState State, const std::string& Why, const std::string& After);

  std::string FallbackText() const;
  const TPortalKey* KeyOfId(const std::string& Id) const;

  std::vector<TPortalKey> FKeys;
  TPortalFallback FFallback;
  TPortalBindingEffects& FEffects;
  TPortalState FState = TPortalState::Idle;
  int FAttempt = 0;
  bool FWaitSaid = false;
  std::string FSession;
  std::vector<TPortalBoundShortcut> FBound;  // as the Bind answer gave them, until List answers
};
