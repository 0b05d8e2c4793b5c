// JSONEncoder: writes an Encodable value (foundation/Coding.h) as compact UTF-8 JSON: no
// whitespace between tokens, members in the order the record writes them, control
// characters (U+0000 included) escaped, other characters written as UTF-8. The platform's
// default settings are the only ones.
//
// Throws EncodingError for a value that JSON cannot hold (text that is not valid UTF-8, a
// record that writes nothing) and passes on whatever the value's own encode throws. An
// encoder holds no state; one may serve any number of threads at once.
#pragma once

#include <functional>
#include <string>

#include "foundation/Coding.h"

class JSONEncoder {
  public:
    template <Encodable T>
    std::string encode(const T& value) const {
        return encodeRoot([&](Encoder& encoder) { encoder.encodeValue(value); });
    }

  private:
    static std::string encodeRoot(const std::function<void(Encoder&)>& write);
};
