#include "GameScript.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "SampleImage.h"

namespace engine {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits a line into words; quoted words keep their quotes so arguments can tell them apart.
std::vector<std::string> splitWords(std::string_view line, int number) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        std::size_t start = i;
        if (line[i] == '\'' || line[i] == '"') {
            const char quote = line[i++];
            while (i < line.size() && line[i] != quote)
                i += (quote == '"' && line[i] == '\\') ? 2 : 1;
            if (i >= line.size()) throw ScriptError(number, "unterminated quoted text");
            ++i;
            if (i < line.size() && !isSpace(line[i]))
                throw ScriptError(number, "text after a closing quote");
        } else {
            while (i < line.size() && !isSpace(line[i])) ++i;
        }
        words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

Bytes readFile(const std::string& path, int number) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ScriptError(number, fmt::format("cannot read '{}'", path));
    return Bytes{std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {})};
}

Argument parseArgument(const std::string& word, int number) {
    if (word.front() == '\'') return word.substr(1, word.size() - 2);
    if (word.front() == '"') {
        try {
            return nlohmann::json::parse(word).get<std::string>();
        } catch (const nlohmann::json::exception&) {
            throw ScriptError(number, "bad escape in quoted text");
        }
    }
    if (word == "true") return true;
    if (word == "false") return false;
    if (word == "sample-image") return Bytes{sampleImage()};
    if (word.starts_with("file:")) return readFile(word.substr(5), number);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        throw ScriptError(number, fmt::format("'{}' is no argument (quote text)", word));
    return value;
}

Step parseLine(const std::vector<std::string>& words, int number) {
    const std::string& verb = words.front();
    if (verb == "call") {
        if (words.size() < 2) throw ScriptError(number, "call needs a function name");
        Step step{Step::Kind::call, words[1], {}, number};
        for (std::size_t i = 2; i < words.size(); ++i)
            step.arguments.push_back(parseArgument(words[i], number));
        return step;
    }
    if (verb == "open-url") {
        if (words.size() != 2) throw ScriptError(number, "open-url needs one URL");
        Argument url = parseArgument(words[1], number);
        if (!std::holds_alternative<std::string>(url))
            throw ScriptError(number, "open-url needs quoted text");
        return Step{Step::Kind::openURL, std::get<std::string>(url), {}, number};
    }
    if (verb == "wait-callback") {
        if (words.size() != 1) throw ScriptError(number, "wait-callback takes no argument");
        return Step{Step::Kind::waitCallback, {}, {}, number};
    }
    throw ScriptError(number, fmt::format("unknown step '{}'", verb));
}

}  // namespace

ScriptError::ScriptError(int line, const std::string& message)
    : std::runtime_error(fmt::format("line {}: {}", line, message)), line_(line) {}

std::vector<Step> parseScript(std::string_view text) {
    std::vector<Step> steps;
    int number = 0;
    while (!text.empty()) {
        ++number;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::vector<std::string> words = splitWords(line, number);
        if (words.empty() || words.front().starts_with('#')) continue;
        steps.push_back(parseLine(words, number));
    }
    return steps;
}

}  // namespace engine

namespace engine {

std::string_view defaultScript() {
    return R"(# The game's part: every plug-in at work once.
call googleSignIn_setLoggingEnabled true
call googleSignIn_initialize 'EngineAppController'
call googleSignIn_signIn
open-url 'com.quenfold.reelwick.signin:/callback?id_token=sample-id-token.for-the-player'
wait-callback
call flagvault_isAvailable
call flagvault_set '{"items":[{"key":"reels","type":"Int","value":"5"},{"key":"turbo","type":"Bool","value":"true"}]}'
call flagvault_query '{"keys":["reels","turbo","missing"]}'
call flagvault_remove '{"keys":["turbo"]}'
call flagvault_query '{"keys":["reels","turbo"]}'
call picpostHelper_checkShareImageSupported
call picpostHelper_shareImage sample-image
call googleSignIn_signOut
)";
}

}  // namespace engine
