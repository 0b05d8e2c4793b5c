// NativeSetRequest: the items to store, in order; several may share a key. JSON form:
// {"items":[{"key":"a","type":"Bool","value":"true"}]}, the form of a query's answer.
// Reading needs an object whose member "items" is an array of item objects, read whole:
// one element that fails fails the request with the coder's DecodingError. The items'
// type names are not tested here. Other members are ignored. Immutable after creation; any
// thread.
#pragma once

#include <memory>
#include <vector>

#include "Flagvault/FlagvaultExport.h"
#include "Flagvault/NativeDebugConfigItem.h"
#include "foundation/Coding.h"

class FLAGVAULT_EXPORT NativeSetRequest {
  public:
    explicit NativeSetRequest(std::vector<std::shared_ptr<NativeDebugConfigItem>> items)
        : items_(std::move(items)) {}
    explicit NativeSetRequest(Decoder& decoder);

    const std::vector<std::shared_ptr<NativeDebugConfigItem>>& items() const { return items_; }

    void encode(Encoder& encoder) const;

  private:
    std::vector<std::shared_ptr<NativeDebugConfigItem>> items_;
};
