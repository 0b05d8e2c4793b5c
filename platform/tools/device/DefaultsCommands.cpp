// device defaults: user defaults of any domain, an app group ("group.*") or a bundle
// identifier.

#include <fmt/format.h>

#include <fstream>
#include <iterator>

#include "Command.h"
#include "foundation/DeviceLayout.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/PropertyList.h"

namespace devicetool {
namespace {

Strong<NSUserDefaults> domainNamed(std::string_view domain) {
    Strong<NSUserDefaults> defaults = NSUserDefaults::forDomain(domain);
    if (!defaults)
        throw UsageError(fmt::format(
            "\"{}\" is no domain: give an app group (\"group.*\") or a bundle identifier", domain));
    return defaults;
}

void requireCount(Arguments arguments, std::size_t least, std::size_t most,
                  std::string_view command) {
    if (arguments.size() < least || arguments.size() > most)
        throw UsageError(fmt::format("wrong number of arguments for \"defaults {}\"", command));
}

void read(Arguments arguments) {
    requireCount(arguments, 1, 2, "read");
    Strong<NSUserDefaults> defaults = domainNamed(arguments[0]);
    if (!std::filesystem::exists(defaults->path()))
        throw Failure(fmt::format("Domain {} does not exist", defaults->domain()));
    if (arguments.size() == 1) {
        fmt::print("{}\n", describe(PropertyValue(defaults->dictionaryRepresentation())));
        return;
    }
    std::optional<PropertyValue> value = defaults->objectForKey(std::string(arguments[1]));
    if (!value)
        throw Failure(fmt::format("The domain/default pair of ({}, {}) does not exist",
                                  defaults->domain(), arguments[1]));
    fmt::print("{}\n", describe(*value));
}

void write(Arguments arguments) {
    if (arguments.size() < 3) throw UsageError("wrong number of arguments for \"defaults write\"");
    Strong<NSUserDefaults> defaults = domainNamed(arguments[0]);
    std::string key(arguments[1]);
    if (arguments[2] != "-dict") {
        requireCount(arguments, 3, 3, "write");
        defaults->setObject(std::string(arguments[2]), key);
        return;
    }
    Arguments pairs = arguments.subspan(3);
    if (pairs.size() % 2 != 0) throw UsageError("\"-dict\" needs a value after every key");
    PropertyValue::Dictionary dictionary;
    for (std::size_t i = 0; i < pairs.size(); i += 2)
        dictionary.insert_or_assign(std::string(pairs[i]), std::string(pairs[i + 1]));
    defaults->setObject(std::move(dictionary), key);
}

// A property list in either form, else JSON.
PropertyValue readImport(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw Failure(fmt::format("cannot read {}", file.string()));
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) throw Failure(fmt::format("cannot read {}", file.string()));
    try {
        return plist::decode(bytes);
    } catch (const plist::Error&) {
    }
    try {
        return plist::decodeJson(bytes);
    } catch (const plist::Error&) {
        throw Failure(fmt::format("{} is neither a property list nor JSON", file.string()));
    }
}

void import(Arguments arguments) {
    requireCount(arguments, 2, 2, "import");
    Strong<NSUserDefaults> defaults = domainNamed(arguments[0]);
    PropertyValue value = readImport(std::filesystem::path(arguments[1]));
    if (value.dictionary() == nullptr)
        throw Failure(fmt::format("{} does not hold a dictionary at its top level", arguments[1]));
    defaults->setPersistentDomain(*value.dictionary());
}

void remove(Arguments arguments) {
    requireCount(arguments, 1, 2, "delete");
    Strong<NSUserDefaults> defaults = domainNamed(arguments[0]);
    if (arguments.size() == 1) {
        if (!defaults->removePersistentDomain())
            throw Failure(fmt::format("Domain ({}) not found.", defaults->domain()));
        return;
    }
    std::string key(arguments[1]);
    if (!defaults->objectForKey(key))
        throw Failure(
            fmt::format("Domain ({}) has no key {}; nothing deleted.", defaults->domain(), key));
    defaults->removeObjectForKey(key);
}

void run(Arguments arguments) {
    if (arguments.empty()) throw UsageError("no defaults command given");
    std::string_view command = arguments[0];
    Arguments rest = arguments.subspan(1);
    if (command == "read") return read(rest);
    if (command == "write") return write(rest);
    if (command == "import") return import(rest);
    if (command == "delete") return remove(rest);
    throw UsageError(fmt::format("unknown defaults command \"{}\"", command));
}

}  // namespace

extern const CommandGroup kDefaultsGroup{
    "defaults",
    "  device defaults read DOMAIN [KEY]\n"
    "  device defaults write DOMAIN KEY VALUE\n"
    "  device defaults write DOMAIN KEY -dict KEY VALUE [KEY VALUE ...]\n"
    "  device defaults import DOMAIN FILE      (a property list or JSON; replaces the domain)\n"
    "  device defaults delete DOMAIN [KEY]\n"
    "      DOMAIN is an app group (\"group.*\") or a bundle identifier\n",
    run,
};

}  // namespace devicetool
