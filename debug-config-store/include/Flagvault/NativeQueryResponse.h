// NativeQueryResponse: the items a query found, in the order of its keys. JSON form:
// {"items":[{"key":"a","type":"Bool","value":"true"}]}, an empty list as "items":[].
// Reading needs an object whose member "items" is an array of item objects, read whole:
// anything else fails with the coder's DecodingError. Other members are ignored. Each
// element is coded through NativeDebugConfigItem. Immutable after creation; any thread.
#pragma once

#include <memory>
#include <vector>

#include "Flagvault/FlagvaultExport.h"
#include "Flagvault/NativeDebugConfigItem.h"
#include "foundation/Coding.h"

class FLAGVAULT_EXPORT NativeQueryResponse {
  public:
    explicit NativeQueryResponse(std::vector<std::shared_ptr<NativeDebugConfigItem>> items)
        : items_(std::move(items)) {}
    explicit NativeQueryResponse(Decoder& decoder);

    const std::vector<std::shared_ptr<NativeDebugConfigItem>>& items() const { return items_; }

    void encode(Encoder& encoder) const;

  private:
    std::vector<std::shared_ptr<NativeDebugConfigItem>> items_;
};
