#include "meta/cupcake_timer.h"

#include <cmath>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/numbers.h"
#include "data/save_store.h"
#include "meta/cupcake_info.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/ui.h"

namespace ks {

KS_REGISTER_COMPONENT(CupCakeTimer);

namespace {
Data::MyUserStats* Stats() {
  return DataManager::Instance ? &DataManager::Instance->data.myUserStats : nullptr;
}
}  // namespace

void CupCakeTimer::DeclareFields(FieldVisitor& v) {
  v("t", t);
  v("timeRemaining", timeRemaining);
  v("deltaTime", deltaTime);
  v("timeText", timeText);
  v("_CupCakeInfo", cupCakeInfo);
}

void CupCakeTimer::DeclareMethods(MethodTable& table) {
  table.Add("StartTimer", [this] { StartTimer(); });
  table.Add("ResetTimer", [this] { ResetTimer(); });
}

DateTime CupCakeTimer::LastCupCakeTimerSaved() const {
  return Stats() ? Stats()->LastCupCakeTimeSaved() : DateTime{};
}
void CupCakeTimer::SetLastCupCakeTimerSaved(DateTime value) {
  if (auto* s = Stats()) s->SetLastCupCakeTimeSaved(value);
}
bool CupCakeTimer::IsCupCakeTimerOn() const {
  return Stats() && Stats()->IsCupCakeTimerOn();
}
void CupCakeTimer::SetIsCupCakeTimerOn(bool value) {
  if (auto* s = Stats()) s->SetIsCupCakeTimerOn(value);
}

DateTime CupCakeTimer::Now() const {
  return DateTimeFromMillis(world().utc().NowMillis());
}

void CupCakeTimer::Awake() {
  if (!cupCakeInfo) cupCakeInfo = Ref<CupCakeInfo>(GetComponent<CupCakeInfo>());
}

void CupCakeTimer::OnEnable() {
  Listen(CupCakeInfo::OnCheckCupCakeTimer, &CupCakeTimer::StartTimer);
}

double CupCakeTimer::GetRemainingTimeisSeconds() const {
  return world().utc().NowSeconds() -
         static_cast<double>(LastCupCakeTimerSaved().time_since_epoch().count());
}

void CupCakeTimer::Start() {
  // The bakery first: an idle bakery starts its batch now, so the time measured below is that
  // batch's (none) rather than the time since an older batch's stamp. A baking batch keeps its
  // stamp either way.
  if (!cupCakeInfo) cupCakeInfo = Ref<CupCakeInfo>(GetComponent<CupCakeInfo>());
  if (CupCakeInfo* info = cupCakeInfo.get()) info->OpenAtStart();
  t = GetRemainingTimeisSeconds();
  if (t < 0 && IsCupCakeTimerOn()) {
    // A stamp ahead of the clock (the device clock was moved back) would hold back every later
    // absence until the clock caught up with it: the batch counts from now instead.
    log::Warn("CupCakeTimer: the batch's start lies {:.0f} s ahead of the clock; counting from now",
              -t);
    SetLastCupCakeTimerSaved(Now());
    t = 0;
  }
  timeRemaining = MyConstants::CupCakeTimeDuration;
  // A batch that finished on an earlier visit is still there to collect.
  CupCakeInfo* info = cupCakeInfo.get();
  if (BatchWaiting() && (!info || info->IsOpen())) {
    log::Info("CupCakeTimer: a batch from before is ready");
    OnCupCakeTimerFinish.Raise(info);
  }
}

void CupCakeTimer::StartTimer() {
  if (IsCupCakeTimerOn() || BatchWaiting()) return;
  SetLastCupCakeTimerSaved(Now());
  SetIsCupCakeTimerOn(true);
}

void CupCakeTimer::ResetTimer() {
  if (IsCupCakeTimerOn() || BatchWaiting()) return;
  SetLastCupCakeTimerSaved(Now());
  timeRemaining = MyConstants::CupCakeTimeDuration;
  SetIsCupCakeTimerOn(true);
}

bool CupCakeTimer::BatchWaiting() const {
  return Stats() && Stats()->CupCakeBatchReady();
}

bool CupCakeTimer::TakeBatch() {
  if (!BatchWaiting()) return false;
  Stats()->SetCupCakeBatchReady(false);
  // The next batch counts from its collection: time away while the batch waited (measured
  // when the map opened) is not taken off it.
  t = 0;
  timeRemaining = MyConstants::CupCakeTimeDuration;
  return true;
}

void CupCakeTimer::Update() {
  if (!Stats()) return;
  CupCakeInfo* info = cupCakeInfo.get();
  // A locked bakery bakes nothing, whatever the save says of its timer.
  if (info && !info->IsOpen()) return;
  deltaTime = world().time().deltaTime;
  if (t > static_cast<double>(0.001f)) deltaTime += static_cast<float>(t);
  const bool baking = IsCupCakeTimerOn();
  if (baking) {
    t = 0;
    timeRemaining -= deltaTime;
    if (timeRemaining < 0) {
      {
        SaveStore::Batch finished;  // off, its finish moment and ready: one write
        SetIsCupCakeTimerOn(false);
        SetLastCupCakeTimerSaved(Now());
        Stats()->SetCupCakeBatchReady(true);
      }
      timeRemaining = MyConstants::CupCakeTimeDuration;
      log::Info("CupCakeTimer: a batch is ready");
      OnCupCakeTimerFinish.Raise(info);
    }
  }
  if (Text* label = timeText.get()) {
    label->text = IsCupCakeTimerOn()
                      ? Numbers::HoursToString(static_cast<int32_t>(std::ceil(timeRemaining)))
                      : "00h 00m 00s";
  }
}

}  // namespace ks
