#pragma once
// RealTimerController: a frame time that also counts the seconds the app spent in the
// background. Reached through Singleton<RealTimerController>; its values are static.
#include <chrono>

#include "platform/core/object.h"

namespace ks {

class RealTimerController : public Component {
  KS_COMPONENT(RealTimerController)
 public:
  static inline double timeAfterLastRun = 0;  ///< seconds added to every frame while above 1 ms
  static inline float deltaTime = 0;          ///< this frame's time with the time away added
  static inline float PausedTime = 0;         ///< seconds away, added to the next frame
  /// When the app went to the background (the world's wall clock).
  static inline std::chrono::sys_time<std::chrono::milliseconds> pausedTime{};
  static inline bool bInit = false;

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace ks
