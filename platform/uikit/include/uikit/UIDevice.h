// UIDevice: the simulated device's system version text, from the device settings
// ("17.0" unless set). Compare versions with compareNumeric (foundation/NSString.h).
#pragma once

#include <string>

class UIDevice {
  public:
    static UIDevice& currentDevice();
    std::string systemVersion() const;
};
