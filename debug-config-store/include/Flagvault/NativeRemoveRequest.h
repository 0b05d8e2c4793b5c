// NativeRemoveRequest: the keys to delete, in order, repeats and the empty key included.
// JSON form: {"keys":["a","b"]}, the form of a query request. Reading needs an object whose
// member "keys" is an array of strings, read whole: anything else fails with the coder's
// DecodingError. Other members are ignored. A plain value; any thread.
#pragma once

#include <string>
#include <vector>

#include "Flagvault/FlagvaultExport.h"
#include "foundation/Coding.h"

class FLAGVAULT_EXPORT NativeRemoveRequest {
  public:
    explicit NativeRemoveRequest(std::vector<std::string> keys) : keys_(std::move(keys)) {}
    explicit NativeRemoveRequest(Decoder& decoder);

    const std::vector<std::string>& keys() const { return keys_; }

    void encode(Encoder& encoder) const;

  private:
    std::vector<std::string> keys_;
};
