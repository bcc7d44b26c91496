// The local server's store of the players' world (SQLite on disk, a sync at every commit):
// - BM_ParallelPurchases: 50 logged-in clients buy battle items (72) at the same time, each one
//   purchase after the other's answer; the answer's time (from the request to the stock message that
//   ends it) at the median and the 99th percentile, for a store of 50 accounts and of 3,000.
// - BM_Registrations: 3,000 registrations into one store; the time of one at the start (the first
//   100) and at the end (the last 100), with the password hashed at the least cost so that the
//   store's part shows, beside the time of one hash at the cost the server uses; and the time of one
//   saved change of an account at 100 accounts and at 3,000.
// The data lives in a folder of the working directory (on disk, not in memory).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AccountStore.h"
#include "GameServer.h"
#include "PasswordHash.h"
#include "support/QuietServer.h"
#include "support/ScriptedClient.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using localserver::Account;
using localserver::AccountStore;
using localserver::PasswordHash;

double millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p / 100.0 * double(v.size())))];
}

fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::current_path() / ("vk2-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

// A change as a purchase makes it: some money and one item.
bool buyOne(AccountStore& store, int32_t id) {
    return store
        .change(id,
                [](Account& a) -> std::optional<std::string> {
                    a.xu -= 100;
                    a.world.items[5] = (a.world.items[5] + 1) % 99;
                    return std::nullopt;
                })
        .done();
}

void BM_ParallelPurchases(benchmark::State& state) {
    const int accounts = int(state.range(0));
    constexpr int kClients = 50, kPurchases = 20;
    PasswordHash::setCost(PasswordHash::Cost::Minimum);
    const fs::path dir = freshDir("purchases");
    std::vector<double> answers;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        {
            AccountStore store(dir);
            for (int i = 0; i < accounts; ++i)
                store.registerAccount("buyer" + std::to_string(i), "", "pw-1234");
            for (const Account& a : store.all())
                store.change(a.id, [](Account& x) -> std::optional<std::string> {
                    x.xu = 10'000'000;
                    return std::nullopt;
                });
        }
        localserver::ServerConfig config;
        config.dataDir = dir.string();
        auto game = testing_client::startQuietServer(config);
        std::vector<std::unique_ptr<testing_client::ScriptedClient>> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.push_back(std::make_unique<testing_client::ScriptedClient>(game->server().port()));
            clients.back()->logIn("buyer" + std::to_string(c), "pw-1234");
            clients.back()->waitFor(-7);
        }
        std::vector<std::vector<double>> times(kClients);
        state.ResumeTiming();
        std::vector<std::thread> threads;
        for (int c = 0; c < kClients; ++c)
            threads.emplace_back([&, c] {
                for (int i = 0; i < kPurchases; ++i) {
                    const auto start = Clock::now();
                    clients[size_t(c)]->send(72, [i](codec::DataOutputStream& o) {
                        o.writeByte(0), o.writeByte(int8_t(2 + i % 10)), o.writeByte(1), o.writeInt(1);
                    });
                    clients[size_t(c)]->waitFor(-70);
                    times[size_t(c)].push_back(millis(Clock::now() - start));
                }
            });
        for (std::thread& t : threads) t.join();
        state.PauseTiming();
        for (const auto& t : times) answers.insert(answers.end(), t.begin(), t.end());
        clients.clear();
        game.reset();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
    state.counters["answer_p50_ms"] = percentile(answers, 50);
    state.counters["answer_p99_ms"] = percentile(answers, 99);
    state.counters["answers"] = double(answers.size());
}
BENCHMARK(BM_ParallelPurchases)->Arg(50)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Registrations(benchmark::State& state) {
    constexpr int kAccounts = 3000, kSample = 100;
    const fs::path dir = freshDir("registrations");
    double first = 0, last = 0, changeAt100 = 0, changeAtEnd = 0;
    for (auto _ : state) {
        fs::remove_all(dir);
        PasswordHash::setCost(PasswordHash::Cost::Minimum);
        AccountStore store(dir);
        for (int i = 0; i < kAccounts; ++i) {
            const auto start = Clock::now();
            store.registerAccount("reg" + std::to_string(i), "", "pw-1234");
            const double ms = millis(Clock::now() - start);
            if (i < kSample) first += ms / kSample;
            if (i >= kAccounts - kSample) last += ms / kSample;
            if (i == kSample - 1 || i == kAccounts - 1) {
                const int32_t id = store.login("reg0", "pw-1234")->id;
                const auto t = Clock::now();
                for (int k = 0; k < kSample; ++k) buyOne(store, id);
                (i == kSample - 1 ? changeAt100 : changeAtEnd) = millis(Clock::now() - t) / kSample;
            }
        }
    }
    // One hash at the cost the server uses.
    PasswordHash::setCost(PasswordHash::Cost::Interactive);
    const auto t = Clock::now();
    benchmark::DoNotOptimize(PasswordHash::make("pw-1234"));
    const double hash = millis(Clock::now() - t);
    PasswordHash::setCost(PasswordHash::Cost::Minimum);
    fs::remove_all(dir);
    state.counters["register_first100_ms"] = first;
    state.counters["register_last100_ms"] = last;
    state.counters["hash_server_cost_ms"] = hash;
    state.counters["change_at_100_ms"] = changeAt100;
    state.counters["change_at_3000_ms"] = changeAtEnd;
}
BENCHMARK(BM_Registrations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
