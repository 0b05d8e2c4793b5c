// NSString: an immutable text object holding UTF-8, for text that travels through the
// runtime as an object (a message argument or result).
#pragma once

#include <string>
#include <string_view>

#include "runtime/Strong.h"

class NSString : public NSObject {
  public:
    static Class runtimeClass();
    static Strong<NSString> make(std::string_view utf8);

    const std::string& utf8() const { return text_; }
    std::string description() const override { return text_; }

  private:
    std::string text_;
};

enum class NSComparisonResult {
    NSOrderedAscending = -1,
    NSOrderedSame = 0,
    NSOrderedDescending = 1
};

// The platform's numeric comparison of texts (compare:options: with NSNumericSearch): runs of
// digits compare by their value, everything else byte by byte, so "9.0" < "12.0" < "13.0".
NSComparisonResult compareNumeric(std::string_view left, std::string_view right);
