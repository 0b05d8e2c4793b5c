// NativeDebugConfigItem: one debug configuration item as the game sees it: a key, the name
// of its type and its value, all text, fixed at creation. The type name is held as given
// and never tested here; mapping it to DebugConfigItemType is the store's work.
//
// Items are shared: they travel as std::shared_ptr, and the last owner frees them. The
// class is meant to be derived from: its creation operations are its constructors, and
// `encode` is virtual, so an item list (which codes each element through the element's own
// class, see CodingTraits<std::shared_ptr<T>>) writes a derived item with the derived
// `encode`, and a list of a derived class is read with that class's decoder constructor.
//
// JSON form: {"key":"...","type":"...","value":"..."}, three JSON strings. Reading finds
// the members by exact name in any order and ignores all others; a member that is missing,
// null or not a string fails the reading with the coder's DecodingError. Immutable; any
// thread.
#pragma once

#include <memory>
#include <string>

#include "Flagvault/FlagvaultExport.h"
#include "foundation/Coding.h"

class FLAGVAULT_EXPORT NativeDebugConfigItem {
  public:
    NativeDebugConfigItem(std::string key, std::string type, std::string value);
    // Reads the item's object; throws DecodingError.
    explicit NativeDebugConfigItem(Decoder& decoder);
    NativeDebugConfigItem(const NativeDebugConfigItem&) = delete;
    NativeDebugConfigItem& operator=(const NativeDebugConfigItem&) = delete;
    virtual ~NativeDebugConfigItem();

    // A new shared item holding the three texts unchanged.
    static std::shared_ptr<NativeDebugConfigItem> make(std::string key, std::string type,
                                                       std::string value);

    const std::string& key() const { return key_; }
    const std::string& type() const { return type_; }
    const std::string& value() const { return value_; }

    // Writes "key", "type" and "value", in that order; throws EncodingError when the coder
    // fails.
    virtual void encode(Encoder& encoder) const;

  private:
    NativeDebugConfigItem(const KeyedDecodingContainer& members);

    std::string key_;
    std::string type_;
    std::string value_;
};
