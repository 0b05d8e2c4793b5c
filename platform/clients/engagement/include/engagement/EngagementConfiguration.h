// EngagementConfiguration: the engagement service's account that a client instance works
// for, and how it works: its log level and whether it takes the app's custom client ids.
//
// Set it up on one thread, then hand it to EngagementClient::instanceWithConfiguration,
// which copies what it needs; later changes do not reach instances already made.
#pragma once

#include <optional>
#include <string>

#include "runtime/Strong.h"

class EngagementConfiguration : public NSObject {
  public:
    static Class runtimeClass();

    // An account without a region (the service's default one) or in a region. Any texts are
    // taken; EngagementClient refuses an empty account id or token.
    static Strong<EngagementConfiguration> make(std::string accountId, std::string accountToken);
    static Strong<EngagementConfiguration> make(std::string accountId, std::string accountToken,
                                                std::string region);

    const std::string& accountId() const { return accountId_; }
    // The secret that authenticates the account to the service; never logged or stored.
    const std::string& accountToken() const { return accountToken_; }
    // None for the form without a region; a region given as the empty text is kept as such.
    const std::optional<std::string>& region() const { return region_; }

    // Above 0, instances of this configuration write their log lines (see
    // EngagementClient::setDebugLevel). 0 when not set.
    int logLevel() const { return logLevel_; }
    void setLogLevel(int level) { logLevel_ = level; }

    // When set, the client ids of instances and log-ins are the app's custom ids in full
    // form (kCustomClientIdMarker then the custom id); when not, the client makes its own.
    bool useCustomClientId() const { return useCustomClientId_; }
    void setUseCustomClientId(bool use) { useCustomClientId_ = use; }

  private:
    std::string accountId_;
    std::string accountToken_;
    std::optional<std::string> region_;
    int logLevel_ = 0;
    bool useCustomClientId_ = false;
};
