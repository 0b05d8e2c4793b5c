/*
 * Builds the configuration objects that a client is created from, with or without a region.
 * Neither way checks its arguments; empty ids and tokens are refused later, when a client is made.
 */
#include "engagement/EngagementConfiguration.h"

#include "runtime/ClassBuilder.h"

Class EngagementConfiguration::runtimeClass() {
    // A local static is initialised once, even when several threads get here together.
    static const Class cls = ClassBuilder("EngagementConfiguration", NSObjectClass())
                                 .instances<EngagementConfiguration>()
                                 .build();
    return cls;
}

Strong<EngagementConfiguration> EngagementConfiguration::make(std::string accountId,
                                                              std::string accountToken) {
    auto configuration = Strong<EngagementConfiguration>::adopt(
        objc_cast<EngagementConfiguration>(class_createInstance(runtimeClass())));
    configuration->accountId_ = std::move(accountId);
    configuration->accountToken_ = std::move(accountToken);
    return configuration;
}

Strong<EngagementConfiguration> EngagementConfiguration::make(std::string accountId,
                                                              std::string accountToken,
                                                              std::string region) {
    Strong<EngagementConfiguration> configuration =
        make(std::move(accountId), std::move(accountToken));
    // An empty string still counts as a region, distinct from the none that the shorter overload
    // leaves.
    configuration->region_ = std::move(region);
    return configuration;
}
