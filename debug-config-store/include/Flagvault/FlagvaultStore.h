// Flagvault: the store of debug configuration items, one generic-password keychain item per
// key, of service "com.quenfold.Flagvault" in access group "group.com.quenfold.debugconfig",
// shared with the other apps of that group. The account is the key's UTF-8 bytes (keys are
// the same item only when their bytes are equal); the value data is the item's
// KeycainDebugConfigItem as JSON. Nothing is kept in memory: every operation goes to the
// keychain.
//
// Failures are silent: no operation throws (bar memory exhaustion), logs or reports a
// status. An item not stored, a key left out of a query's answer and nothing deleted are
// the only signs. Each entry of a list is handled by itself, in list order; a failure for
// one does not stop the others.
//
// Threading: synchronous on the caller's thread, no locks. isAvailable asks the application
// object and belongs on the main thread, like the rest when called by the game.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Flagvault/FlagvaultExport.h"
#include "Flagvault/NativeDebugConfigItem.h"

class JSONDecoder;
class JSONEncoder;

class FLAGVAULT_EXPORT Flagvault {
  public:
    Flagvault() = default;

    // Whether "tweakport://" can be opened (UIApplication's canOpenURL), tested on the first
    // ask in the process and the same answer for the rest of its life. Gates nothing.
    static bool isAvailable();

    // Stores each item: its payload is added, or replaces the stored payload of its key (other
    // attributes unchanged), so the later of two items of one key stays. An item whose type
    // names none of the four types is skipped, leaving its key as it was; so is a null entry.
    static void set(const std::vector<std::shared_ptr<NativeDebugConfigItem>>& items);
    // The stored item of each key, in key order, read anew each time: a key named twice
    // answers twice; an absent key, or one whose payload does not read, answers nothing.
    static std::vector<std::shared_ptr<NativeDebugConfigItem>> query(
        const std::vector<std::string>& keys);
    // Deletes each key's item, whoever wrote it.
    static void remove(const std::vector<std::string>& keys);
    // Deletes every item of the service in the access group, whoever wrote it (synchronizable
    // ones aside: a keychain search that names no synchronizable attribute skips them).
    static void clear();

  private:
    static void set(const NativeDebugConfigItem& item);
    static std::shared_ptr<NativeDebugConfigItem> query(const std::string& key);
    static void remove(const std::string& key);

    // Each made once, on first use, and kept for the process's life.
    static std::optional<bool>& isAvaliable();
    static const JSONEncoder& jsonEncoder();
    static const JSONDecoder& jsonDecoder();
};
