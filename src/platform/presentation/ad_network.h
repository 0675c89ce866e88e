#pragma once
// The ad networks the game's ad manager drives, behind one narrow interface, and the local
// network a desktop build has: "house" ads for the game's own restaurants.
//
// The game knows two networks: the one that mediates interstitials, and the direct one behind
// the banner, a second interstitial, the app-open ad and the medium rectangle. A desktop has
// no ad network, so both are HouseAdNetworks: they load after a short delay, show a full-screen
// card of one of the restaurants (its close control appears after a few seconds), a banner
// strip and a rectangle, all drawn through the interface's own objects, copied from the
// templates under content/templates/HouseAds/. Tests script their failures and delays.
//
// Every result of a network (started, loaded, failed, opened, closed, paid) is delivered on the
// main thread at one point of the frame: the "ads" system of the AfterUpdate phase, after every
// component's Update and before the calls by name that are due. A close tap is delivered there
// too, in the frame after the tap.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace ks {

class Text;
class World;

enum class AdFormat { Interstitial, AppOpen, Banner, MediumRectangle };
inline constexpr int kAdFormatCount = 4;
/// "Interstitial", "AppOpen", "Banner", "MediumRectangle".
std::string_view NameOf(AdFormat format);
/// Banners and rectangles are views that stay on screen; the others cover it until closed.
constexpr bool IsView(AdFormat f) {
  return f == AdFormat::Banner || f == AdFormat::MediumRectangle;
}

/// What an ad earned, as the network reports it.
struct AdPayment {
  std::string network;
  std::string adUnit;
  std::string format;    ///< NameOf the format
  double value = 0;      ///< in `currency`
  std::string currency;  ///< "USD"
};

/// The calls back of one ad request. Any may be left empty.
struct AdListener {
  std::function<void()> loaded;
  std::function<void(int code, const std::string& message)> loadFailed;
  std::function<void(int code, const std::string& message)> showFailed;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void(const AdPayment&)> paid;
};

/// One ad network. Every call returns at once; results come back through the listener on the
/// main thread (see above), never inside the call that asked for them.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual std::string_view name() const = 0;
  /// Starts the network; `done(true)` once it can load ads, `done(false)` when it could not.
  virtual void Initialize(std::function<void(bool started)> done) = 0;
  /// Asks for an ad of `format` for `adUnit`. A full-screen format drops the ad it held; a view
  /// is created (hidden) when there is none and refills when loaded. `listener` replaces the
  /// format's earlier one.
  virtual void Load(AdFormat format, const std::string& adUnit, AdListener listener) = 0;
  /// A full-screen ad is held and not shown yet, or a view holds a loaded ad.
  virtual bool IsReady(AdFormat format) const = 0;
  /// A view of the format exists (loaded or not).
  virtual bool HasView(AdFormat format) const = 0;
  /// A full-screen ad of the format is on screen.
  virtual bool IsShowing(AdFormat format) const = 0;
  /// Shows the held full-screen ad (it is used up); `rewarded` says the player watches it for a
  /// reward. False, and nothing shown, when none is ready.
  virtual bool Show(AdFormat format, bool rewarded) = 0;
  /// Shows or hides a view; nothing when there is none.
  virtual void SetViewVisible(AdFormat format, bool visible) = 0;
  /// Drops the format's ad or view; results of its requests still on their way are dropped.
  virtual void Destroy(AdFormat format) = 0;
};

/// How a scripted house-ad request or start-up ends.
struct HouseAdOutcome {
  bool fails = false;
  int code = 0;        ///< the error code of a failure
  float seconds = -1;  ///< after this many real seconds; negative: the network's usual delay

  static HouseAdOutcome Ok(float seconds = -1) { return {false, 0, seconds}; }
  static HouseAdOutcome Fail(int code, float seconds = -1) { return {true, code, seconds}; }
};

/// The desktop's ad network: the game's own ads, drawn with the templates
/// HouseAds/FullScreenAd, HouseAds/Banner and HouseAds/Rectangle (kept across scene changes).
/// Requests succeed after `loadSeconds` unless a script says otherwise.
class HouseAdNetwork : public AdNetwork {
 public:
  static constexpr std::string_view kFullScreenTemplate = "HouseAds/FullScreenAd";
  static constexpr std::string_view kBannerTemplate = "HouseAds/Banner";
  static constexpr std::string_view kRectangleTemplate = "HouseAds/Rectangle";

  HouseAdNetwork(World& world, std::string name);
  ~HouseAdNetwork() override;

  float initializeSeconds = 0.5f;
  float loadSeconds = 1.0f;

  // ---- scripts for tests: each list is used up in order, then requests go well ----
  void ScriptInitialize(std::vector<HouseAdOutcome> outcomes);
  void ScriptLoads(AdFormat format, std::vector<HouseAdOutcome> outcomes);
  /// The next show of `format` fails with `code` instead of showing.
  void ScriptShowFailure(AdFormat format, int code);
  /// Requests (Load calls) of `format` so far.
  int LoadRequests(AdFormat format) const;
  /// Shows of `format` so far (views: each time it became visible).
  int Shows(AdFormat format) const;
  /// The drawn object of a format: the full-screen card while it shows, or the view. Null when
  /// nothing is drawn for it.
  GameObject* Drawn(AdFormat format) const;

  /// Delivers what is due after `realSeconds` more seconds (the frame's system calls it).
  void Tick(float realSeconds);

  std::string_view name() const override { return name_; }
  void Initialize(std::function<void(bool)> done) override;
  void Load(AdFormat format, const std::string& adUnit, AdListener listener) override;
  bool IsReady(AdFormat format) const override;
  bool HasView(AdFormat format) const override;
  bool IsShowing(AdFormat format) const override;
  bool Show(AdFormat format, bool rewarded) override;
  void SetViewVisible(AdFormat format, bool visible) override;
  void Destroy(AdFormat format) override;

 private:
  struct Slot {
    AdListener listener;
    std::string adUnit;
    std::deque<HouseAdOutcome> script;
    std::deque<int> showFailures;
    bool loaded = false;       // an ad is held (full-screen) or the view holds one
    bool showing = false;      // a full-screen card is on screen
    int generation = 0;        // a Destroy or a new request makes older load results stale
    int showToken = 0;         // a Destroy or a new show makes older show results stale
    AdListener shownListener;  // the listener of the request whose ad is showing
    int requests = 0;
    int shows = 0;
    Ref<GameObject> drawn;
    int restaurant = -1;
  };
  struct Pending {
    double due;
    std::function<void()> deliver;
  };

  Slot& slot(AdFormat f) { return slots_[static_cast<int>(f)]; }
  const Slot& slot(AdFormat f) const { return slots_[static_cast<int>(f)]; }
  void After(float seconds, std::function<void()> deliver);
  float DelayOf(const HouseAdOutcome& o) const { return o.seconds >= 0 ? o.seconds : loadSeconds; }
  GameObject* Draw(AdFormat format, bool rewarded);
  void Closed(AdFormat format, int token);

  World& world_;
  std::string name_;
  std::deque<HouseAdOutcome> initScript_;
  Slot slots_[kAdFormatCount];
  std::vector<Pending> pending_;
  double now_ = 0;
  int nextRestaurant_ = 0;
};

/// The world's two ad networks. Made on first use with house networks; a test sets its own
/// (or scripts the house ones) before the ad manager starts.
struct AdNetworks {
  std::shared_ptr<AdNetwork> mediation;
  std::shared_ptr<AdNetwork> direct;

  /// The world's networks; the first call makes two house networks and the "ads" system that
  /// delivers their results.
  static AdNetworks& Of(World& world);
  /// The house network behind `network`, or null when it is another kind.
  static HouseAdNetwork* House(const std::shared_ptr<AdNetwork>& network);
};

/// The controller of a house ad's drawing (on the root of each HouseAds template): which
/// restaurant it shows and, on the full-screen card, the close control that appears after
/// `closeAfterSeconds` of real time and the countdown until then.
class HouseAdView : public Component {
  KS_COMPONENT(HouseAdView)
 public:
  /// One child per restaurant; the network shows one of them at a time.
  std::vector<Ref<GameObject>> restaurants;
  Ref<GameObject> closeButton;
  /// "Close in 3" until the close control shows; empty on the strip and the rectangle.
  Ref<Text> countdownText;
  /// What the card says of a plain ad and of a rewarded one.
  Ref<GameObject> plainCaption;
  Ref<GameObject> rewardCaption;
  float closeAfterSeconds = 3;

  /// Shows restaurant `index` (modulo their number) and hides the others.
  void ShowRestaurant(int index);
  /// The full-screen card starts its countdown; `onClose` runs when the close control is
  /// pressed.
  void StartCard(bool rewarded, std::function<void()> onClose);
  /// The close control was pressed (bound to its button).
  void Close();
  bool CloseShown() const;

  void Update() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  std::function<void()> onClose_;
  double shownAt_ = -1;
  int shownSecond_ = -1;
};

}  // namespace ks
