// GameScript: the text that plays the game's part, one step a line:
//
//   call NAME [ARG...]      call a plug-in's exported function; ARG is 'raw text',
//                           "JSON-escaped text", true, false, an integer, file:PATH (the
//                           bytes of a file) or sample-image (a small PNG)
//   open-url 'URL'          open a URL through the application object
//   wait-callback           wait for the next sign-in callback (30 s at most)
//
// Blank lines and lines beginning "#" are skipped.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct Bytes {
    std::vector<std::uint8_t> bytes;
};

using Argument = std::variant<std::string, bool, std::int64_t, Bytes>;

struct Step {
    enum class Kind { call, openURL, waitCallback };
    Kind kind;
    std::string name;  // the function of a call, the URL of open-url
    std::vector<Argument> arguments;
    int line;
};

// A script line that cannot be read; what() says why and which line.
class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& message);
    int line() const { return line_; }

  private:
    int line_;
};

// Reads the whole script before anything runs, so a bad line stops it before its first step.
// Throws ScriptError.
std::vector<Step> parseScript(std::string_view text);

// The script the engine plays when none is given.
std::string_view defaultScript();

}  // namespace engine
