/*
 * Turns objects and numbers into text; a null object gives kNullDescription, and a double its
 * shortest digits that read back unchanged.
 */
#include "foundation/Description.h"

#include <fmt/format.h>

std::string describe(id object) {
    return object != nullptr ? object->description() : std::string(kNullDescription);
}

std::string describeNumber(long long number) { return fmt::to_string(number); }
std::string describeNumber(unsigned long long number) { return fmt::to_string(number); }
std::string describeNumber(double number) { return fmt::to_string(number); }
