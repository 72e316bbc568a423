/*
 * Drives RemoteConfigClient against GatedHttpClient, which answers from memory and can hold a
 * request until the test releases or stops it. A fetch runs on a worker thread and ends in a
 * continuation; its values wait until Activate() makes them the ones GetLong() and GetBool() read,
 * with the registered defaults behind them. The gated tests first wait for the request to reach
 * the double, then release it, cancel it or destroy the client. The last tests cover the
 * installation id kept in the key-value store.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "FlagsTestSupport.h"
#include "services/MemoryKeyValueStore.h"
#include "services/RemoteConfigClient.h"

namespace lw {
namespace {

using namespace std::chrono_literals;
using test::GatedHttpClient;

const std::string kFlagsUrl = "http://127.0.0.1:9/flags";

// One client with an HTTP double; Fetch() waits for the continuation and reports how it ended.
struct ClientRig {
    explicit ClientRig(HttpResponse answer, bool gated = false, std::string url = kFlagsUrl)
        : http(std::make_shared<GatedHttpClient>(std::move(answer), gated)),
          client(RemoteConfigClient::Options{std::move(url), http, &store, 1500ms}) {}

    std::optional<FetchTaskOutcome> Fetch() {
        std::promise<FetchTaskOutcome> done;
        auto result = done.get_future();
        client.FetchAsync([&done](FetchTaskOutcome outcome) { done.set_value(outcome); });
        // An empty result equals no outcome, so the caller's ASSERT_EQ fails when the continuation
        // does not come in time.
        if (result.wait_for(3s) != std::future_status::ready) return std::nullopt;
        return result.get();
    }

    // Members are built in this order and destroyed in reverse: the client takes a pointer to the
    // store, so the store must come before it and outlive it.
    MemoryKeyValueStore store;
    std::shared_ptr<GatedHttpClient> http;
    RemoteConfigClient client;
};

HttpResponse Ok(const std::string& values) {
    return {200, R"({"values":)" + values + "}", ""};
}

TEST(FlagsRemoteConfigClient, DependencyCheckTellsOfflineFromAMisconfiguredAddress) {
    struct Case {
        std::string url;
        DependencyStatus expected;
    };
    const Case cases[] = {
        {"", DependencyStatus::UnavailableNotConfigured},
        {"ftp://127.0.0.1/flags", DependencyStatus::UnavailableInvalidAddress},
        {"not an address", DependencyStatus::UnavailableInvalidAddress},
        {"http://127.0.0.1:8765/flags", DependencyStatus::Available},
        {"https://flags.example/flags", DependencyStatus::Available},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        RemoteConfigClient client({c.url, std::make_shared<GatedHttpClient>(HttpResponse{}), nullptr});
        EXPECT_EQ(client.CheckDependencies(), c.expected);
    }
}

TEST(FlagsRemoteConfigClient, ReadsDefaultsUntilFetchedValuesAreActivated) {
    ClientRig rig(Ok(R"({"count":2,"on":true,"one":1,"seven":7,"flag_as_number":true})"));
    rig.client.SetDefaults({{"count", int64_t{5}}, {"on", false}, {"missing", int64_t{9}}, {"seven", false}});

    EXPECT_EQ(rig.client.GetLong("count"), 5);
    EXPECT_FALSE(rig.client.GetBool("on"));
    ASSERT_EQ(rig.Fetch(), FetchTaskOutcome::Completed);
    EXPECT_EQ(rig.client.GetLong("count"), 5) << "a fetch alone changes nothing the game reads";
    EXPECT_FALSE(rig.client.GetBool("on"));

    EXPECT_TRUE(rig.client.Activate());
    // Each key is read as both types. A read tries the active value, then the default, then zero
    // or false, and passes over a value that does not fit: "on" as a number skips the fetched true
    // and the default false and gives 0.
    struct Read {
        const char* key;
        int64_t asLong;
        bool asBool;
    };
    const Read reads[] = {
        {"count", 2, false},          // 2 is no boolean, and "count" has no boolean default
        {"on", 0, true},              // a boolean never reads as a number
        {"one", 1, true},             // 0 and 1 read as booleans
        {"seven", 7, false},          // 7 does not: the default false stands
        {"missing", 9, false},        // not fetched: the registered default
        {"flag_as_number", 0, true},  // never registered: the type's zero where the value does not fit
        {"unknown", 0, false},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(rig.client.GetLong(r.key), r.asLong);
        EXPECT_EQ(rig.client.GetBool(r.key), r.asBool);
    }
    EXPECT_FALSE(rig.client.Activate()) << "nothing new to activate";
}

TEST(FlagsRemoteConfigClient, ActivationReplacesTheWholeSetAndFailuresKeepIt) {
    ClientRig rig(Ok(R"({"a":1,"b":2})"));
    rig.client.SetDefaults({{"a", int64_t{10}}, {"b", int64_t{20}}});
    ASSERT_EQ(rig.Fetch(), FetchTaskOutcome::Completed);
    ASSERT_TRUE(rig.client.Activate());
    EXPECT_EQ(rig.client.GetLong("b"), 2);

    // Without "b" in this answer, an activation that merged into the old set would still read 2.
    rig.http->SetAnswer(Ok(R"({"a":3})"));
    ASSERT_EQ(rig.Fetch(), FetchTaskOutcome::Completed);
    ASSERT_TRUE(rig.client.Activate());
    EXPECT_EQ(rig.client.GetLong("a"), 3);
    EXPECT_EQ(rig.client.GetLong("b"), 20) << "a key the last fetch lacks falls back to its default";

    rig.http->SetAnswer(HttpResponse{500, "", ""});
    ASSERT_EQ(rig.Fetch(), FetchTaskOutcome::Faulted);
    EXPECT_FALSE(rig.client.Activate());
    EXPECT_EQ(rig.client.GetLong("a"), 3) << "a failed fetch leaves the active values alone";
}

TEST(FlagsRemoteConfigClient, ReportsEachAnswerAsTheLastFetchStatus) {
    struct Case {
        HttpResponse answer;
        FetchTaskOutcome outcome;
        LastFetchStatus status;
        FetchFailureReason reason;
        std::string throttledEndTime;
    };
    // Status 0 stands for a request that got no HTTP response, with the cause in the error text;
    // it reports Error like the 503. Only the 429 sets a throttle end time, and the other rows
    // expect it to stay empty.
    const Case cases[] = {
        {{200, R"({"values":{},"fetched_at":"2030-02-03T04:05:06Z"})", ""},
         FetchTaskOutcome::Completed,
         LastFetchStatus::Success,
         FetchFailureReason::Error,
         ""},
        {{429, R"({"throttled_until":"2030-01-01T00:00:00Z"})", ""},
         FetchTaskOutcome::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Throttled,
         "2030-01-01T00:00:00Z"},
        {{400, "", ""}, FetchTaskOutcome::Faulted, LastFetchStatus::Failure, FetchFailureReason::Invalid, ""},
        {{503, "", ""}, FetchTaskOutcome::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error, ""},
        {{0, "", "timed out after 1500 ms"},
         FetchTaskOutcome::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::Error,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.status);
        ClientRig rig(c.answer);
        EXPECT_EQ(rig.client.info().lastFetchStatus, LastFetchStatus::Pending) << "before any fetch";
        ASSERT_EQ(rig.Fetch(), c.outcome);
        const RemoteConfigInfo info = rig.client.info();
        EXPECT_EQ(info.lastFetchStatus, c.status);
        if (c.status == LastFetchStatus::Success) {
            EXPECT_EQ(info.fetchTime, "2030-02-03T04:05:06Z");
        } else {
            EXPECT_EQ(info.lastFetchFailureReason, c.reason);
        }
        EXPECT_EQ(info.throttledEndTime, c.throttledEndTime);

        const std::vector<HttpRequest> sent = rig.http->requests();
        // Exactly one request shows that a 503 or a timeout is not retried before the continuation
        // runs.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "GET");
        EXPECT_EQ(sent[0].url, kFlagsUrl);
        EXPECT_EQ(sent[0].timeout, 1500ms);
    }
}

TEST(FlagsRemoteConfigClient, WithoutAnAddressAFetchFailsWithoutTouchingTheNetwork) {
    ClientRig rig(Ok("{}"), false, "");
    // The continuation still runs, with Faulted, so a caller waiting for it is not left hanging.
    ASSERT_EQ(rig.Fetch(), FetchTaskOutcome::Faulted);
    EXPECT_EQ(rig.client.info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(rig.client.info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_TRUE(rig.http->requests().empty());
}

TEST(FlagsRemoteConfigClient, FetchesOnAWorkerThreadWithoutBlockingTheCaller) {
    ClientRig rig(Ok(R"({"a":1})"), /*gated=*/true);
    std::atomic<bool> called{false};
    std::thread::id continuationThread;
    rig.client.FetchAsync([&](FetchTaskOutcome) {
        // The id is a plain variable: it must be stored before the atomic flag, whose load in the
        // test thread makes it visible there. With the two lines swapped, reading the id would be
        // a data race.
        continuationThread = std::this_thread::get_id();
        called = true;
    });
    // With the gate closed, getting here proves FetchAsync() returned without waiting for the
    // answer. Once the double holds the request, the in-flight state below is certain rather than
    // a matter of timing.
    ASSERT_TRUE(test::WaitFor([&] { return rig.http->waiting() == 1; }));
    EXPECT_TRUE(rig.client.fetchInFlight());
    EXPECT_EQ(rig.client.info().lastFetchStatus, LastFetchStatus::Pending);
    EXPECT_FALSE(called);

    rig.http->Release();
    ASSERT_TRUE(test::WaitFor([&] { return called.load(); }));
    EXPECT_NE(continuationThread, std::this_thread::get_id());
    // Holds only if the client ends the fetch before it calls the continuation; clearing the state
    // afterwards would make this check depend on timing.
    EXPECT_FALSE(rig.client.fetchInFlight());
    EXPECT_EQ(rig.client.info().lastFetchStatus, LastFetchStatus::Success);
}

TEST(FlagsRemoteConfigClient, ACanceledFetchStaysPendingAndBringsNothing) {
    ClientRig rig(Ok(R"({"a":1})"), /*gated=*/true);
    std::promise<FetchTaskOutcome> done;
    auto result = done.get_future();
    rig.client.FetchAsync([&](FetchTaskOutcome outcome) { done.set_value(outcome); });
    ASSERT_TRUE(test::WaitFor([&] { return rig.http->waiting() == 1; }));

    EXPECT_TRUE(rig.client.CancelFetch());
    ASSERT_EQ(result.wait_for(3s), std::future_status::ready);
    // The stopped double answers with status 0, which would count as a failure; the client must
    // report the cancellation instead and leave the status Pending.
    EXPECT_EQ(result.get(), FetchTaskOutcome::Canceled);
    EXPECT_EQ(rig.client.info().lastFetchStatus, LastFetchStatus::Pending);
    EXPECT_FALSE(rig.client.Activate());
    EXPECT_FALSE(rig.client.CancelFetch()) << "nothing left in flight";
}

TEST(FlagsRemoteConfigClient, DestroyingTheClientAbandonsItsFetch) {
    auto http = std::make_shared<GatedHttpClient>(Ok("{}"), /*gated=*/true);
    std::atomic<int> calls{0};
    {
        RemoteConfigClient client({kFlagsUrl, http, nullptr});
        client.FetchAsync([&](FetchTaskOutcome) { ++calls; });
        // Without this wait the client could go before its request started, and a waiting count of
        // 0 would prove nothing.
        ASSERT_TRUE(test::WaitFor([&] { return http->waiting() == 1; }));
    }
    // Release() is never called, so only the stop can have ended the wait. Unlike CancelFetch(),
    // destruction runs no continuation.
    EXPECT_EQ(http->waiting(), 0) << "the request was stopped and its worker joined";
    EXPECT_EQ(calls, 0);
}

TEST(FlagsRemoteConfigClient, InstallationTokenIsMadeOnceAndKeptInTheStore) {
    MemoryKeyValueStore store;
    auto http = std::make_shared<GatedHttpClient>(HttpResponse{});
    std::string first;
    {
        RemoteConfigClient client({kFlagsUrl, http, &store});
        const std::optional<std::string> token = client.GetInstallationToken(true);
        ASSERT_TRUE(token);
        first = *token;
        // 32 hex digits and 4 hyphens make 36. Index 14 opens the third group (8 + 1 + 4 + 1),
        // where a UUID has its version digit.
        EXPECT_EQ(first.size(), 36u);
        EXPECT_EQ(first[14], '4') << "a version-4 id: " << first;
        EXPECT_EQ(store.GetString(RemoteConfigClient::kInstallationIdKey), first);
        EXPECT_EQ(client.GetInstallationToken(false), first);
    }
    // A new client has no cached id, so a match can come only from the store.
    RemoteConfigClient nextRun({kFlagsUrl, http, &store});
    EXPECT_EQ(nextRun.GetInstallationToken(true), first) << "the same installation in the next run";

    // Another store is another installation.
    MemoryKeyValueStore otherStore;
    RemoteConfigClient otherDevice({kFlagsUrl, http, &otherStore});
    const std::optional<std::string> other = otherDevice.GetInstallationToken(true);
    ASSERT_TRUE(other);
    EXPECT_NE(*other, first);

    // A forced refresh reads the store again; the cached answer does not.
    const std::string replaced = "0123abcd-0000-4000-8000-000000000000";
    // The new text is a lowercase, well-formed id, so a forced read takes it as it is. nextRun
    // still has the first id cached, which tells the two kinds of read apart.
    store.SetString(RemoteConfigClient::kInstallationIdKey, replaced);
    EXPECT_EQ(nextRun.GetInstallationToken(false), first);
    EXPECT_EQ(nextRun.GetInstallationToken(true), replaced);
}

TEST(FlagsRemoteConfigClient, InstallationTokenFailsRatherThanChangeEveryRun) {
    auto http = std::make_shared<GatedHttpClient>(HttpResponse{});
    RemoteConfigClient noStore({kFlagsUrl, http, nullptr});
    // Without a store an id could not outlast this run, so none is handed out.
    EXPECT_FALSE(noStore.GetInstallationToken(true));

    MemoryKeyValueStore broken;
    broken.setFailWrites(true);
    RemoteConfigClient failingWrites({kFlagsUrl, http, &broken});
    // An id that could not be saved is not returned either.
    EXPECT_FALSE(failingWrites.GetInstallationToken(true));
    EXPECT_FALSE(broken.HasKey(RemoteConfigClient::kInstallationIdKey));

    // Whatever else sits under the key is replaced by a proper id.
    for (const char* junk : {"", "not-an-id", "0123ABCD-0000-4000-8000-000000000000"}) {
        SCOPED_TRACE(junk);
        MemoryKeyValueStore store;
        store.SetString(RemoteConfigClient::kInstallationIdKey, junk);
        RemoteConfigClient client({kFlagsUrl, http, &store});
        // The uppercase junk differs from the id accepted in the test above only in letter case,
        // so case matters. The new id must be written back, or the next run would get another.
        const std::optional<std::string> token = client.GetInstallationToken(true);
        ASSERT_TRUE(token);
        EXPECT_NE(*token, junk);
        EXPECT_EQ(store.GetString(RemoteConfigClient::kInstallationIdKey), *token);
    }
}

}  // namespace
}  // namespace lw
