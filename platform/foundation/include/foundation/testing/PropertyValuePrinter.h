// Lets GoogleTest print a PropertyValue in failure messages as its description.
#pragma once

#include <ostream>

#include "foundation/PropertyValue.h"

inline void PrintTo(const PropertyValue& value, std::ostream* stream) {
    *stream << describe(value);
}
