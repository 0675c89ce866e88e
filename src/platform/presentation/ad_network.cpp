/*
 * Stands in for an ad network by drawing the game's own cards and answering requests through
 * callbacks queued with a due time, which the per-frame "ads" system drains. Each format has one
 * slot with its listener, flags and drawn object. Two counters in the slot are captured by the
 * queued callbacks: generation for loads and showToken for shows, and a callback whose number is
 * no longer current does nothing. A full-screen ad goes from Load through Show to the card's close
 * control and Closed, while a view is drawn at its first Load and then only toggled. The card's
 * component counts down by itself and hands the tap back through the function given to StartCard.
 */
#include "platform/presentation/ad_network.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/presentation/ui.h"

namespace ks {

KS_REGISTER_COMPONENT(HouseAdView);

std::string_view NameOf(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::AppOpen:
      return "AppOpen";
    case AdFormat::Banner:
      return "Banner";
    case AdFormat::MediumRectangle:
      return "MediumRectangle";
  }
  return "Interstitial";
}

// ---- the house network ----

HouseAdNetwork::HouseAdNetwork(World& world, std::string name)
    : world_(world), name_(std::move(name)) {}

// The drawn objects belong to the world, which may be going away with this network.
HouseAdNetwork::~HouseAdNetwork() = default;

// Replaces whatever was left of an earlier script, as ScriptLoads does, while ScriptShowFailure
// adds to the end of its queue.
void HouseAdNetwork::ScriptInitialize(std::vector<HouseAdOutcome> outcomes) {
  initScript_.assign(outcomes.begin(), outcomes.end());
}

void HouseAdNetwork::ScriptLoads(AdFormat format, std::vector<HouseAdOutcome> outcomes) {
  slot(format).script.assign(outcomes.begin(), outcomes.end());
}

void HouseAdNetwork::ScriptShowFailure(AdFormat format, int code) {
  slot(format).showFailures.push_back(code);
}

int HouseAdNetwork::LoadRequests(AdFormat format) const {
  return slot(format).requests;
}

int HouseAdNetwork::Shows(AdFormat format) const {
  return slot(format).shows;
}

GameObject* HouseAdNetwork::Drawn(AdFormat format) const {
  return slot(format).drawn.get();
}

void HouseAdNetwork::After(float seconds, std::function<void()> deliver) {
  pending_.push_back({now_ + std::max(0.0f, seconds), std::move(deliver)});
}

void HouseAdNetwork::Tick(float realSeconds) {
  now_ += realSeconds;
  // Due results in the order they were asked for; a delivery may ask for more, which wait
  // for a later frame even when due at once (no result comes back inside its own request).
  std::vector<Pending> due;
  // Results not yet due go to the front and the due ones to the tail, each group keeping its
  // order. The due ones leave pending_ before any of them runs, because a delivery can push into
  // pending_ and invalidate its iterators.
  auto keep = std::stable_partition(pending_.begin(), pending_.end(),
                                    [this](const Pending& p) { return p.due > now_; });
  std::move(keep, pending_.end(), std::back_inserter(due));
  pending_.erase(keep, pending_.end());
  // One long frame can cover several due times, so the earlier one goes first: 0.5 before 1.0 even
  // if it was requested later. Ties keep the order of the requests.
  std::stable_sort(due.begin(), due.end(),
                   [](const Pending& a, const Pending& b) { return a.due < b.due; });
  for (Pending& p : due)
    p.deliver();
}

void HouseAdNetwork::Initialize(std::function<void(bool)> done) {
  HouseAdOutcome o = HouseAdOutcome::Ok(initializeSeconds);
  if (!initScript_.empty()) {
    o = initScript_.front();
    initScript_.pop_front();
  }
  const bool started = !o.fails;
  // A negative scripted time falls back to initializeSeconds here, not to loadSeconds as DelayOf
  // does.
  After(o.seconds >= 0 ? o.seconds : initializeSeconds, [done = std::move(done), started] {
    if (done) done(started);
  });
}

void HouseAdNetwork::Load(AdFormat format, const std::string& adUnit, AdListener listener) {
  Slot& s = slot(format);
  ++s.requests;
  s.listener = std::move(listener);
  s.adUnit = adUnit;
  // A full-screen ad is given up as soon as a new one is requested, but a view keeps its loaded
  // flag while it refills, so it stays ready unless the refill fails.
  if (!IsView(format)) {
    s.loaded = false;
  } else if (!s.drawn) {
    // The view exists from the request on, hidden until the game shows it.
    if (GameObject* view = Draw(format, false)) view->SetActive(false);
  }
  HouseAdOutcome o = HouseAdOutcome::Ok();
  if (!s.script.empty()) {
    o = s.script.front();
    s.script.pop_front();
  }
  // Only the latest request of a format may answer. If two Loads follow each other, the first
  // captured 1 and the slot now says 2, so the first result is dropped without a call.
  const int generation = ++s.generation;
  After(DelayOf(o), [this, format, generation, o] {
    Slot& now = slot(format);
    if (now.generation != generation) return;
    // A copy: the call back may ask for the next ad, which replaces the slot's listener.
    const AdListener calls = now.listener;
    if (o.fails) {
      if (IsView(format)) now.loaded = false;
      if (calls.loadFailed)
        calls.loadFailed(o.code, "house ad " + std::string(NameOf(format)) + " not filled");
      return;
    }
    now.loaded = true;
    if (IsView(format))
      if (auto* view = now.drawn ? now.drawn->GetComponent<HouseAdView>() : nullptr)
        view->ShowRestaurant(nextRestaurant_++);
    if (calls.loaded) calls.loaded();
  });
}

// A new ad may finish loading while a card is still up; it becomes ready only once that card has
// closed, so a format never has two cards at once.
bool HouseAdNetwork::IsReady(AdFormat format) const {
  const Slot& s = slot(format);
  return s.loaded && !s.showing;
}

bool HouseAdNetwork::HasView(AdFormat format) const {
  return IsView(format) && static_cast<bool>(slot(format).drawn);
}

bool HouseAdNetwork::IsShowing(AdFormat format) const {
  return !IsView(format) && slot(format).showing;
}

GameObject* HouseAdNetwork::Draw(AdFormat format, bool rewarded) {
  Slot& s = slot(format);
  const std::string_view name = format == AdFormat::Banner            ? kBannerTemplate
                                : format == AdFormat::MediumRectangle ? kRectangleTemplate
                                                                      : kFullScreenTemplate;
  GameObject* copy = Instantiate(world_, name);
  if (!copy) return nullptr;
  world_.KeepAlive(copy);
  s.drawn = Ref<GameObject>(copy);
  auto* view = copy->GetComponent<HouseAdView>();
  if (!view) {
    log::Error("{}: template {} has no HouseAdView", name_, name);
    return copy;
  }
  if (!IsView(format)) {
    view->ShowRestaurant(nextRestaurant_++);
    // Show raises showToken before it draws, so this is the number of the current show, and a tap
    // on an older card cannot close a newer one.
    const int token = s.showToken;
    view->StartCard(rewarded, [this, format, token] { Closed(format, token); });
  }
  return copy;
}

bool HouseAdNetwork::Show(AdFormat format, bool rewarded) {
  if (IsView(format) || !IsReady(format)) return false;
  Slot& s = slot(format);
  // The ad is used up before anything can fail, so a failed show also needs a new Load. True is
  // still returned in that case, and the failure arrives later through showFailed.
  s.loaded = false;
  // Kept apart from the slot's listener, because a Load made while the card is up replaces that
  // one, and this card's opened and closed must still reach the request it came from.
  s.shownListener = s.listener;
  const int token = ++s.showToken;
  auto failed = [this, format, token](int code, std::string message) {
    After(0, [this, format, token, code, message = std::move(message)] {
      Slot& now = slot(format);
      if (now.showToken != token) return;
      const AdListener listener = now.shownListener;
      if (listener.showFailed) listener.showFailed(code, message);
    });
  };
  if (!s.showFailures.empty()) {
    const int code = s.showFailures.front();
    s.showFailures.pop_front();
    failed(code, "house ad could not be shown");
    return true;
  }
  if (!Draw(format, rewarded)) {
    failed(-1, "no house ad card to draw");
    return true;
  }
  s.showing = true;
  ++s.shows;
  // Queued so that opened never runs inside Show. If the ad is destroyed before the next Tick, the
  // token differs and neither opened nor paid is called.
  After(0, [this, format, token] {
    Slot& now = slot(format);
    if (now.showToken != token) return;
    const AdListener listener = now.shownListener;
    if (listener.opened) listener.opened();
    // A house ad earns nothing, but the revenue path runs as it would for a paid one.
    if (listener.paid) listener.paid({name_, now.adUnit, std::string(NameOf(format)), 0.0, "USD"});
  });
  return true;
}

void HouseAdNetwork::Closed(AdFormat format, int token) {
  Slot& s = slot(format);
  if (s.showToken != token || !s.showing) return;
  // The close is delivered with the network's other results, not inside the tap.
  After(0, [this, format, token] {
    // Checked again at delivery, since a Destroy can come between the tap and this call.
    Slot& now = slot(format);
    if (now.showToken != token || !now.showing) return;
    // The slot is cleared before the listener hears of it, so its closed callback can load or show
    // the next ad straight away.
    now.showing = false;
    if (GameObject* card = now.drawn.get()) world_.Destroy(card);
    now.drawn = {};
    AdListener listener = now.shownListener;
    if (listener.closed) listener.closed();
  });
}

void HouseAdNetwork::SetViewVisible(AdFormat format, bool visible) {
  Slot& s = slot(format);
  if (!IsView(format) || !s.drawn) return;
  // Only the change from hidden to visible counts as a show; repeated calls with true add nothing.
  if (visible && !s.drawn->activeSelf()) ++s.shows;
  s.drawn->SetActive(visible);
}

// Raising both counters makes every queued load, show and close result of the format stale, so a
// card taken down this way gives no closed call. Scripts and the request and show counts stay.
void HouseAdNetwork::Destroy(AdFormat format) {
  Slot& s = slot(format);
  ++s.generation;
  ++s.showToken;
  s.loaded = false;
  s.showing = false;
  if (GameObject* drawn = s.drawn.get()) world_.Destroy(drawn);
  s.drawn = {};
}

// ---- the world's networks ----

AdNetworks& AdNetworks::Of(World& world) {
  if (auto* n = world.Service<AdNetworks>()) return *n;
  auto n = std::make_shared<AdNetworks>();
  n->mediation = std::make_shared<HouseAdNetwork>(world, "HouseMediation");
  n->direct = std::make_shared<HouseAdNetwork>(world, "HouseDirect");
  AdNetworks* raw = n.get();
  world.SetService(std::move(n));
  // Added only on the first call, since later ones return the stored service above; a second
  // system would run the networks' clocks twice as fast.
  world.AddSystem(FramePhase::AfterUpdate, "ads", [](World& w) {
    AdNetworks* networks = w.Service<AdNetworks>();
    if (!networks) return;
    const float dt = w.time().unscaledDeltaTime;
    // Held for the tick: a delivery may replace a network.
    const std::shared_ptr<AdNetwork> held[] = {networks->mediation, networks->direct};
    for (const auto& network : held)
      if (HouseAdNetwork* house = House(network)) house->Tick(dt);
  });
  return *raw;
}

// Null for an empty pointer as well as for another kind of network, so the "ads" system ticks
// house networks only.
HouseAdNetwork* AdNetworks::House(const std::shared_ptr<AdNetwork>& network) {
  return dynamic_cast<HouseAdNetwork*>(network.get());
}

// ---- the drawing ----

void HouseAdView::DeclareFields(FieldVisitor& v) {
  v("restaurants", restaurants);
  v("closeButton", closeButton);
  v("countdownText", countdownText);
  v("plainCaption", plainCaption);
  v("rewardCaption", rewardCaption);
  v("closeAfterSeconds", closeAfterSeconds, Range{0, 60});
}

void HouseAdView::DeclareMethods(MethodTable& t) {
  t.Add("Close", [this] { Close(); });
}

void HouseAdView::ShowRestaurant(int index) {
  if (restaurants.empty()) return;
  const int n = static_cast<int>(restaurants.size());
  // The second modulo keeps negative indices in range: of 5 restaurants, 7 gives 2 and -1 gives -1
  // + 5 = 4.
  const int chosen = ((index % n) + n) % n;
  for (int i = 0; i < n; ++i)
    if (GameObject* r = restaurants[static_cast<size_t>(i)].get()) r->SetActive(i == chosen);
}

void HouseAdView::StartCard(bool rewarded, std::function<void()> onClose) {
  onClose_ = std::move(onClose);
  shownAt_ = world().time().unscaledTime;
  // No real countdown value is -1, so the Update below writes the text at once and the card
  // doesn't start with an old caption.
  shownSecond_ = -1;
  if (plainCaption) plainCaption->SetActive(!rewarded);
  if (rewardCaption) rewardCaption->SetActive(rewarded);
  if (closeButton) closeButton->SetActive(closeAfterSeconds <= 0);
  Update();
}

bool HouseAdView::CloseShown() const {
  return closeButton && closeButton->activeSelf();
}

void HouseAdView::Close() {
  if (!CloseShown()) return;
  // The callback is moved out and cleared before it runs, so a second tap finds nothing to call
  // and the card is closed once.
  if (auto done = std::move(onClose_)) {
    onClose_ = nullptr;
    done();
  }
}

void HouseAdView::Update() {
  // shownAt_ stays negative until StartCard, so the banner and rectangle never count down; once
  // the close control is active there is nothing left to do.
  if (shownAt_ < 0 || !closeButton || closeButton->activeSelf()) return;
  // Real time: the card counts down the same whatever the game's time scale is.
  const double left = closeAfterSeconds - (world().time().unscaledTime - shownAt_);
  if (left <= 0) {
    closeButton->SetActive(true);
    if (Text* t = countdownText.get()) t->gameObject().SetActive(false);
    return;
  }
  // Rounds up, so the text reaches 1 but not 0: 3.0 left shows 3, 2.4 shows 3 and 0.2 shows 1. The
  // text is rebuilt only when this number changes.
  const int second = static_cast<int>(left + 0.999);
  if (second != shownSecond_) {
    shownSecond_ = second;
    if (Text* t = countdownText.get()) t->text = "Close in " + std::to_string(second);
  }
}

}  // namespace ks
