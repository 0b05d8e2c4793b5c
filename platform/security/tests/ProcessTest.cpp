/*
 * Checks that items survive when several processes or threads use one keychain. The peer program
 * runs as a child on the same device directory and exchanges items with this process. In add-many
 * mode it waits for its input to end, which lets a test release many peers together, and it prints
 * a number only after that item is stored, so the output tells which adds finished.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>

#include "ChildProcess.h"
#include "KeychainTesting.h"

namespace keychain_testing {
namespace {

using ProcessTest = KeychainTest;

// Another app of the device (see KeychainPeer.cpp).
const std::string kPeer = KEYCHAIN_PEER_PATH;

TEST_F(ProcessTest, WhatOneProcessAddsTheOtherReadsAtOnce) {
    // Opens this process's connection first, so the peer's add lands while it is open.
    ASSERT_EQ(add({bytes("mine")}, "from the test"), errSecSuccess);

    // The peer prints the bare value data, so no newline is expected.
    EXPECT_EQ(runToEnd(kPeer, {"read", kGroup, kService, "mine"}),
              std::pair(0, std::string("from the test")));
    ASSERT_EQ(runToEnd(kPeer, {"add", kGroup, kService, "theirs", "from the peer"}).first, 0);
    EXPECT_EQ(read({bytes("theirs")}), "from the peer");
}

TEST_F(ProcessTest, SeveralProcessesAddingAtOnceLoseNothing) {
    constexpr int kPeers = 6;
    constexpr int kItemsEach = 40;
    // ChildProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<ChildProcess>> peers;
    for (int p = 0; p < kPeers; ++p)
        peers.push_back(std::make_unique<ChildProcess>(
            kPeer,
            std::vector<std::string>{"add-many", kGroup, kService, "peer" + std::to_string(p) + "-",
                                     std::to_string(kItemsEach)}));
    // Every peer starts adding as its input ends, on a device whose keychain does not exist yet.
    for (auto& peer : peers) peer->closeInput();
    // Peers are drained one by one while the others run on. Each prints just 110 bytes, ten
    // numbers of two bytes and thirty of three with their newlines, which fits in a pipe, so none
    // blocks.
    for (auto& peer : peers) {
        peer->readAll();
        EXPECT_EQ(peer->wait(), 0);
    }

    // 6 peers with 40 items each make 240; the reads below also check that each item kept its own
    // number.
    EXPECT_EQ(allItems().size(), std::size_t{kPeers * kItemsEach});
    for (int p = 0; p < kPeers; ++p)
        for (int i = 0; i < kItemsEach; ++i)
            EXPECT_EQ(read({bytes("peer" + std::to_string(p) + "-" + std::to_string(i))}),
                      std::to_string(i));
}

TEST_F(ProcessTest, SeveralThreadsAddingAndReadingAtOnceLoseNothing) {
    constexpr int kThreads = 8;
    constexpr int kItemsEach = 30;
    std::vector<std::thread> threads;
    // Each thread writes only its own element, so the counters need no lock; they are read after
    // the joins.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < kItemsEach; ++i) {
                // The thread number in the account keeps the threads apart, so a duplicate status
                // would be a failure.
                Place place{bytes(std::to_string(t) + "-" + std::to_string(i))};
                if (add(place, std::to_string(i)) != errSecSuccess ||
                    read(place) != std::to_string(i))
                    ++failures[t];
            }
        });
    for (std::thread& thread : threads) thread.join();

    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
    EXPECT_EQ(allItems().size(), std::size_t{kThreads * kItemsEach});
}

TEST_F(ProcessTest, AProcessKilledWhileAddingLosesNoFinishedAdd) {
    // Far more items than the 50 awaited below, so that the kill lands while the peer is still
    // adding.
    ChildProcess peer(kPeer, {"add-many", kGroup, kService, "item", "100000"});
    peer.closeInput();
    std::set<std::string> stored;
    while (stored.size() < 50) {
        std::optional<std::string> line = peer.readLine();
        ASSERT_TRUE(line) << "the peer stopped early";
        stored.insert(*line);
    }
    peer.kill();

    // The peer may have stored more than was read here, so only the numbers seen are checked.
    for (const std::string& number : stored) EXPECT_EQ(read({bytes("item" + number)}), number);
    // An add cut off by the kill must not keep later ones out.
    EXPECT_EQ(add({bytes("after")}, "still usable"), errSecSuccess);
    EXPECT_EQ(read({bytes("after")}), "still usable");
}

}  // namespace
}  // namespace keychain_testing
