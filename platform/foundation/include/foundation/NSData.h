// NSData: an immutable byte buffer object. The bytes are its own copy.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/Strong.h"

class NSData : public NSObject {
  public:
    static Class runtimeClass();
    static Strong<NSData> make(std::span<const std::uint8_t> bytes);
    static Strong<NSData> make(std::vector<std::uint8_t> bytes);

    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::size_t length() const { return bytes_.size(); }
    std::string description() const override;  // "{length = N, bytes = 0x...}"
    // The description of any bytes, as description() gives it.
    static std::string descriptionOfBytes(std::span<const std::uint8_t> bytes);

  private:
    std::vector<std::uint8_t> bytes_;
};
