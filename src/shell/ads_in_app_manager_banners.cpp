// The ad manager's views that sit beside the game: the banner and the medium rectangle.
#include "shell/ads_in_app_manager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/base/log.h"
#include "platform/core/world.h"
#include "platform/presentation/ad_network.h"

namespace ks {

namespace {
// Both view kinds, the banner and the rectangle, cap their growing retry delay at this value.
constexpr float kMaxBannerRetry = 30;
// Each failed load doubles the delay up to the cap, so a run of failures starting here waits 5,
// 10, 20, 30 and then 30 seconds again and again.
constexpr float kFirstRetryDelay = 5;
}  // namespace

// ---- banner ----

void AdsInAppManager::CreateBannerView() {
  Direct().Destroy(AdFormat::Banner);
  PrintLog(std::string(isAdaptiveBanner ? "Adaptive" : "Standard") + " banner at " + BannerPos);
}

// Also started by name through Invoke after a failure, so a rename must change that string too. A
// call before initialization returns without booking a retry.
void AdsInAppManager::LoadAd() {
  if (!isInitialized) return;
  if (!Direct().HasView(AdFormat::Banner)) CreateBannerView();
  // The callbacks can outlive the manager, so each one asks `self` for the pointer and does
  // nothing when it gets null.
  Ref<AdsInAppManager> self(this);
  AdListener l;
  l.loaded = [self] {
    AdsInAppManager* m = self.get();
    if (!m) return;
    m->isBannerAutoRefreshActive = true;
    m->bannerRetryDelay = kFirstRetryDelay;
    m->ApplyBanner();
  };
  l.loadFailed = [self](int, const std::string&) {
    AdsInAppManager* m = self.get();
    if (!m) return;
    log::Error("Ad Failed");
    // Once a banner has loaded, the network refreshes it by itself.
    if (m->isBannerAutoRefreshActive) return;
    m->Invoke("LoadAd", m->bannerRetryDelay);
    m->bannerRetryDelay = std::min(2 * m->bannerRetryDelay, kMaxBannerRetry);
  };
  l.paid = [self](const AdPayment& revenue) {
    if (AdsInAppManager* m = self.get()) m->ReportRevenue(revenue, AdRevenue::Source::Direct);
  };
  l.opened = [self] {
    if (AdsInAppManager* m = self.get()) m->isAdOrSpecialFlowActive = true;
  };
  l.closed = [self] {
    // The flag stays up one more second, so a resume that comes with the closing ad still fails
    // the test in CanShowAppOpen.
    if (AdsInAppManager* m = self.get()) m->Invoke("ClearisAdOrSpecialFlowActive", 1);
  };
  Direct().Load(AdFormat::Banner, bannerAdUnit, std::move(l));
}

// `isShowingBanner` holds only the wish to see a banner. The wish outlasts a missing ad, and the
// loaded callback comes here again to fulfil it.
void AdsInAppManager::ApplyBanner() {
  Direct().SetViewVisible(AdFormat::Banner,
                          isShowingBanner && !AdsOff() && Direct().IsReady(AdFormat::Banner));
}

void AdsInAppManager::ShowBannerAd() {
  isShowingBanner = true;
  ApplyBanner();
}

void AdsInAppManager::HideBannerAd() {
  isShowingBanner = false;
  ApplyBanner();
}

// ---- the medium rectangle ----

void AdsInAppManager::CreateMRECView() {
  Direct().Destroy(AdFormat::MediumRectangle);
}

void AdsInAppManager::LoadMREC() {
  if (!isInitialized) return;
  if (!Direct().HasView(AdFormat::MediumRectangle)) CreateMRECView();
  isAdmobMRECLoading = true;
  isAdmobMRECLoaded = false;
  Ref<AdsInAppManager> self(this);
  AdListener l;
  l.loaded = [self] {
    AdsInAppManager* m = self.get();
    if (!m) return;
    m->isAdmobMRECLoading = false;
    m->isAdmobMRECLoaded = true;
    // From the first success on, a failed load books no retry, until DestroyMREC raises the flag
    // again for a new rectangle.
    m->isMRECInitialRetryActive = false;
    m->ApplyMREC();
  };
  l.loadFailed = [self](int, const std::string& message) {
    AdsInAppManager* m = self.get();
    if (!m) return;
    m->isAdmobMRECLoading = false;
    m->isAdmobMRECLoaded = false;
    log::Warn("MREC failed to load: {}", message);
    if (!m->isMRECInitialRetryActive) return;
    m->Invoke("LoadMREC", m->mrecRetryDelay);
    m->mrecRetryDelay = std::min(2 * m->mrecRetryDelay, kMaxBannerRetry);
  };
  l.paid = [self](const AdPayment& revenue) {
    if (AdsInAppManager* m = self.get()) m->ReportRevenue(revenue, AdRevenue::Source::Direct);
  };
  l.opened = [self] {
    if (AdsInAppManager* m = self.get()) m->isAdOrSpecialFlowActive = true;
  };
  l.closed = [self] {
    if (AdsInAppManager* m = self.get()) m->isAdOrSpecialFlowActive = false;
  };
  Direct().Load(AdFormat::MediumRectangle, AdmobMRECID, std::move(l));
}

void AdsInAppManager::ApplyMREC() {
  Direct().SetViewVisible(AdFormat::MediumRectangle,
                          isShowingMREC && isAdmobMRECLoaded && !AdsOff());
}

// The wish is stored before the view check, so a rectangle that finishes loading later still
// appears through ApplyMREC. The count grows only when an ad is loaded and ads are on.
void AdsInAppManager::ShowMREC() {
  isShowingMREC = true;
  if (!Direct().HasView(AdFormat::MediumRectangle)) return;
  ApplyMREC();
  if (!AdsOff() && isAdmobMRECLoaded) ++mrecShowCount;
}

void AdsInAppManager::HideMREC() {
  isShowingMREC = false;
  if (!Direct().HasView(AdFormat::MediumRectangle)) return;
  PrintLog("Hide MREC");
  ApplyMREC();
  // A rectangle shown twice is replaced by a fresh one, once it is off the screen.
  if (mrecShowCount >= 2) DestroyMREC();
}

// The state is reset before the reload because LoadMREC sets the loading flag itself and its
// failure callback reads the retry flag and delay. The new rectangle loads hidden and waits for
// the next ShowMREC.
void AdsInAppManager::DestroyMREC() {
  mrecShowCount = 0;
  isMRECInitialRetryActive = true;
  mrecRetryDelay = kFirstRetryDelay;
  isAdmobMRECLoading = false;
  isAdmobMRECLoaded = false;
  isShowingMREC = false;
  Direct().Destroy(AdFormat::MediumRectangle);
  LoadMREC();
}

}  // namespace ks
