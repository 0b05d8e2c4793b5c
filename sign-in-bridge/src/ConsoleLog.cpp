/*
 * Logs each line behind its level's prefix, passing the text as an argument, not as the format.
 */
#include "ConsoleLog.h"

#include "foundation/NSLog.h"

namespace latchkin {

void writeVerboseLine(std::string_view text) { NSLog("[GoogleSignIn - VERBOSE] %@", text); }

void writeErrorLine(std::string_view text) { NSLog("[GoogleSignIn - ERROR] %@", text); }

}  // namespace latchkin
