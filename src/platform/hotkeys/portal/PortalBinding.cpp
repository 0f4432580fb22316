/*
 * Drives the portal binding one answer at a time. Start asks for Register, and each Answered or
 * Failed that belongs to the current attempt while Asking asks for the next call, until List, or
 * its failure, ends in Serve. Fall, NoPortal and PortalGone end an attempt, and a raised FAttempt
 * makes answers still in flight be ignored. FSession and FBound are cleared whenever an attempt
 * starts or falls, so Activated delivers only for the binding that stands.
 */
#include "platform/hotkeys/portal/PortalBinding.h"

#include <algorithm>
#include <utility>

namespace {

// Comma-separated, with nothing before the first: {"F2", "F3"} gives "F2, F3", and an empty list
// gives an empty text.
std::string Joined(const std::vector<std::string>& Names) {
  std::string text;
  for (const std::string& name : Names) {
    text += (text.empty() ? "" : ", ") + name;
  }
  return text;
}

const char* CallName(TPortalCall Call) {
  switch (Call) {
    case TPortalCall::Register:
      return "Register";
    case TPortalCall::ReadVersion:
      return "version";
    case TPortalCall::CreateSession:
      return "CreateSession";
    case TPortalCall::Bind:
      return "BindShortcuts";
    case TPortalCall::List:
      return "ListShortcuts";
  }
  return "";
}

const char* ResponseMeaning(uint32_t Response) {
  // Only called with a nonzero response: 1 is the user's cancel, and 2 or any other value is
  // reported as the desktop ending the request.
  return Response == 1 ? "cancelled by the user" : "ended by the desktop";
}

constexpr const char* kSendHint =
    "\"tavendry --send key F2\" and the like work the clock from desktop shortcuts";

}  // namespace

TPortalBinding::TPortalBinding(std::vector<TPortalKey> Keys, TPortalFallback Fallback,
                               TPortalBindingEffects& Effects)
    : FKeys(std::move(Keys)), FFallback(std::move(Fallback)), FEffects(Effects) {
}

std::string TPortalBinding::FallbackText() const {
  // Without grabs the fallback's own reason is given; with grabs the held keys are appended, e.g.
  // " (another program holds F2, F3)".
  if (!FFallback.Grabs) {
    return "there are no system-wide hot keys (" + FFallback.Unavailable + ")";
  }
  std::string text = "the X11 key grabs serve the hot keys, but only while an X11 window has the focus";
  if (!FFallback.HeldNames.empty()) {
    text += " (another program holds " + Joined(FFallback.HeldNames) + ")";
  }
  return text;
}

const TPortalKey* TPortalBinding::KeyOfId(const std::string& Id) const {
  const auto key = std::find_if(FKeys.begin(), FKeys.end(), [&](const TPortalKey& k) { return k.Id == Id; });
  return key != FKeys.end() ? &*key : nullptr;
}

void TPortalBinding::Start() {
  // The new attempt number comes first, so answers to any earlier attempt are dropped by Answered,
  // Failed and Waited.
  ++FAttempt;
  FState = TPortalState::Asking;
  FWaitSaid = false;
  FSession.clear();
  FBound.clear();
  FEffects.Call(TPortalCall::Register);
}

void TPortalBinding::NoPortal(const std::string& Reason) {
  ++FAttempt;  // whatever was asked before is void
  Fall(TPortalState::Unavailable, "no global-shortcuts portal (" + Reason + ")",
       std::string("; ") + kSendHint);
}

void TPortalBinding::Fall(TPortalState State, const std::string& Why, const std::string& After) {
  // Read before FState changes: only a serving binding has taken keys from the fallback, so only
  // then does ServeThroughPortal({}) give every key back to it.
  const bool served = FState == TPortalState::Serving;
  FState = State;
  FSession.clear();
  FBound.clear();
  if (served) {
    FEffects.ServeThroughPortal({});
  }
  FEffects.Say("tavendry: " + Why + ": " + FallbackText() + After);
}

void TPortalBinding::Answered(int Attempt, TPortalCall Call, const TPortalAnswer& Answer) {
  if (Attempt != FAttempt || FState != TPortalState::Asking) {
    return;  // an answer to an attempt given up, or of a portal that has gone since
  }
  switch (Call) {
    case TPortalCall::Register:
      FEffects.Call(TPortalCall::ReadVersion);
      break;
    case TPortalCall::ReadVersion:
      // An answer that leaves Version at its default of 0 counts as a portal without global
      // shortcuts.
      if (Answer.Version == 0) {
        Fall(TPortalState::Unavailable, "the desktop portal offers no global shortcuts",
             std::string("; ") + kSendHint);
      } else {
        FEffects.Call(TPortalCall::CreateSession);
      }
      break;
    case TPortalCall::CreateSession:
    case TPortalCall::Bind:
      // Both requests answer with a Response code; any nonzero code ends in Declined, which
      // PortalBack restarts, like Unavailable, once the portal's name gains an owner.
      if (Answer.Response != 0) {
        Fall(TPortalState::Declined,
             "the desktop declined the global shortcuts (" + std::string(ResponseMeaning(Answer.Response)) +
                 ", response " + std::to_string(Answer.Response) + ")",
             std::string("; the keys are asked for again when the portal restarts; ") + kSendHint);
      } else if (Call == TPortalCall::CreateSession) {
        FSession = Answer.Session;
        FEffects.Call(TPortalCall::Bind);
      } else {
        FBound = Answer.Shortcuts;
        FEffects.Call(TPortalCall::List);  // what the user accepted, with the triggers they chose
      }
      break;
    case TPortalCall::List:
      // A List that answers with a nonzero response still serves the shortcuts Bind reported.
      Serve(Answer.Response == 0 ? Answer.Shortcuts : FBound);
      break;
  }
}

// Failures of a call itself, as opposed to a nonzero Response: Register goes on, List serves the
// Bind result, and the rest end in Unavailable.
void TPortalBinding::Failed(int Attempt, TPortalCall Call, const std::string& Error) {
  if (Attempt != FAttempt || FState != TPortalState::Asking) {
    return;
  }
  switch (Call) {
    case TPortalCall::Register:
      // Older portals have no registry; they know the program by other means (see README).
      FEffects.Call(TPortalCall::ReadVersion);
      break;
    case TPortalCall::ReadVersion:
      Fall(TPortalState::Unavailable, "the desktop portal offers no global shortcuts (" + Error + ")",
           std::string("; ") + kSendHint);
      break;
    case TPortalCall::List:
      Serve(FBound);  // the binding stands; only the list of triggers is missing
      break;
    case TPortalCall::CreateSession:
    case TPortalCall::Bind:
      Fall(TPortalState::Unavailable,
           "the global-shortcuts portal failed (" + std::string(CallName(Call)) + ": " + Error + ")",
           std::string("; ") + kSendHint);
      break;
  }
}

// Keys are matched to the portal's shortcuts by id. An unmatched key is refused and stays with the
// fallback; a match with an empty trigger is served but named as having none.
void TPortalBinding::Serve(const std::vector<TPortalBoundShortcut>& Shortcuts) {
  std::vector<int> served;
  std::vector<std::string> refused;
  std::vector<std::string> untriggered;
  for (const TPortalKey& key : FKeys) {
    const auto bound = std::find_if(Shortcuts.begin(), Shortcuts.end(),
                                    [&](const TPortalBoundShortcut& s) { return s.Id == key.Id; });
    if (bound == Shortcuts.end()) {
      refused.push_back(key.Name);
      continue;
    }
    served.push_back(key.Number);
    if (bound->Trigger.empty()) {
      untriggered.push_back(key.Name);
    }
  }
  FState = TPortalState::Serving;
  FBound = Shortcuts;
  FEffects.ServeThroughPortal(served);
  std::string line = "tavendry: the desktop's global-shortcuts portal serves the hot keys: ";
  // For example, five keys with one refused give "4 of 5"; with none refused they give "all 5".
  line += refused.empty() ? "all " + std::to_string(served.size())
                          : std::to_string(served.size()) + " of " + std::to_string(FKeys.size());
  if (!refused.empty()) {
    line += "; it refused " + Joined(refused) + " (" +
            (FFallback.Grabs ? "the X11 key grabs serve those while an X11 window has the focus"
                             : "\"tavendry --send key NAME\" presses them") +
            ")";
  }
  if (!untriggered.empty()) {
    line += "; no trigger yet for " + Joined(untriggered) + " (choose one in the desktop's settings)";
  }
  FEffects.Say(line);
}

void TPortalBinding::Waited(int Attempt, int Seconds) {
  // FWaitSaid is reset by Start, so the wait is said at most once per attempt.
  if (Attempt != FAttempt || FState != TPortalState::Asking || FWaitSaid) {
    return;
  }
  FWaitSaid = true;
  FEffects.Say("tavendry: the desktop portal has not answered in " + std::to_string(Seconds) +
               " s: " + FallbackText() + ", until it answers");
}

void TPortalBinding::Activated(const std::string& Session, const std::string& Id) {
  // Activations are also taken while Asking once Bind has answered, so bound keys work before List
  // answers.
  if (FState != TPortalState::Serving && !(FState == TPortalState::Asking && !FBound.empty())) {
    return;
  }
  if (Session != FSession) {
    return;
  }
  // A key the portal did not bind is the fallback's: delivered from here too it would run twice.
  const bool bound = std::any_of(FBound.begin(), FBound.end(),
                                 [&](const TPortalBoundShortcut& Shortcut) { return Shortcut.Id == Id; });
  if (const TPortalKey* key = KeyOfId(Id); key != nullptr && bound) {
    FEffects.Deliver(key->Number);
  }
}

void TPortalBinding::PortalGone() {
  if (FState == TPortalState::Idle) {
    return;
  }
  // Only a serving binding must give its keys back and say why; an attempt under way ends quietly,
  // as the fallback already serves every key.
  const bool served = FState == TPortalState::Serving;
  ++FAttempt;  // answers still on their way belong to the portal that went
  if (served) {
    Fall(TPortalState::Unavailable, "the global-shortcuts portal went away",
         "; the keys are bound to it again when it returns");
  } else {
    FState = TPortalState::Unavailable;
    FSession.clear();
    FBound.clear();
  }
}

void TPortalBinding::PortalBack() {
  // An attempt under way goes on: the portal that answers it may just have been started for it.
  if (FState == TPortalState::Unavailable || FState == TPortalState::Declined) {
    Start();
  }
}
