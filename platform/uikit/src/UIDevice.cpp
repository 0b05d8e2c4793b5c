/*
 * Forwards the version query to the device state on each call, caching nothing.
 */
#include "uikit/UIDevice.h"

#include "foundation/DeviceState.h"

UIDevice& UIDevice::currentDevice() {
    static UIDevice device;
    return device;
}

std::string UIDevice::systemVersion() const { return device::systemVersion(); }
