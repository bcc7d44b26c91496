// The receive path and the dispatcher on a recorded battle (BattleRecording):
// - BM_ReceivePath_Socket: the client's socket stream (mSocket's, as the session reads it) over a
//   loopback TCP connection, read frame by frame with the frame reader and the read key while a
//   second thread keeps the connection full; bytes per second.
// - BM_ReceivePath_Memory: the same frames read from memory: the codec's own ceiling.
// - BM_Dispatch: the battle's messages through the message handler's public entry point
//   (MessageHandler::onMessage), with the set-up the dispatcher fuzz target uses and the log
//   buffered as the game has it; the recording is replayed 20 times a run and BM_DispatchSetup is
//   the same run with no message, to subtract.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "BattleRecording.h"
#include "DispatchReplay.h"
#include "base/Log.h"
#include "codec/Frame.h"
#include "codec/FrameReader.h"
#include "codec/FrameWriter.h"
#include "codec/InputStream.h"
#include "codec/Scrambler.h"
#include "gdx/ApplicationListener.h"
#include "gdx/NullApplication.h"
#include "network/SessionSocket.h"

namespace {

const std::vector<uint8_t> kKey = {0x35, 0x1A, 0x77, 0xC2, 0x09, 0x5E, 0xA1, 0x3C};

// The recording's ordinary frames (bulk frames are not part of a battle), scrambled as a server
// sends them, repeated until the stream's length is a whole number of keys: sent again and again, it
// stays in step with the reader's key index. Also returns the frame count of one stream.
std::vector<uint8_t> scrambledStream(size_t& frames) {
    const auto& battle = vk2bench::recordedBattle();
    codec::Scrambler key(kKey);
    std::vector<uint8_t> out;
    frames = 0;
    do {
        for (const codec::Frame& f : battle) {
            if (codec::FrameReader::isBulkCommand(f.command)) continue;
            const auto bytes = codec::FrameWriter::frame(f.command, f.payload, &key);
            out.insert(out.end(), bytes.begin(), bytes.end());
            ++frames;
        }
    } while (out.size() % kKey.size() != 0);
    return out;
}

void BM_ReceivePath_Socket(benchmark::State& state) {
    size_t frames = 0;
    const std::vector<uint8_t> stream = scrambledStream(frames);

    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    SessionSocket socket("127.0.0.1", ntohs(addr.sin_port));
    const int server = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    if (server < 0 || !socket.isOpen()) {
        state.SkipWithError("no loopback connection");
        return;
    }

    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop) {
            for (size_t at = 0; at < stream.size() && !stop;) {
                const ssize_t k = ::send(server, stream.data() + at, stream.size() - at, MSG_NOSIGNAL);
                if (k <= 0) return;
                at += static_cast<size_t>(k);
            }
        }
    });

    const auto in = socket.getInputStream();
    const codec::FrameReader reader(true);
    codec::Scrambler key(kKey);
    codec::Frame frame;
    for (auto _ : state) {
        for (size_t i = 0; i < frames; ++i)
            if (reader.read(*in, &key, frame) != codec::FrameReader::Status::Ok) {
                state.SkipWithError("the stream ended");
                break;
            }
        benchmark::DoNotOptimize(frame.payload.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames));
    stop = true;
    socket.close();
    ::shutdown(server, SHUT_RDWR);
    writer.join();
    ::close(server);
}

void BM_ReceivePath_Memory(benchmark::State& state) {
    size_t frames = 0;
    const std::vector<uint8_t> stream = scrambledStream(frames);
    const codec::FrameReader reader(true);
    codec::Frame frame;
    for (auto _ : state) {
        codec::ByteArrayInputStream in(stream.data(), stream.size());
        codec::Scrambler key(kKey);
        for (size_t i = 0; i < frames; ++i) reader.read(in, &key, frame);
        benchmark::DoNotOptimize(frame.payload.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames));
}

// The recording as the replay reads it ([command][16-bit length][payload] each), `copies` times.
std::vector<uint8_t> replayBytes(int copies, size_t& messages) {
    std::vector<uint8_t> out;
    messages = 0;
    for (int c = 0; c < copies; ++c)
        for (const codec::Frame& f : vk2bench::recordedBattle()) {
            // The battle start is left out: the replay seats its own roster (seats 0, 2, 4, 6, the
            // recording's shooters among them), which a start message would clear.
            if (f.payload.size() > 0xFFFF || f.command == 20) continue;
            out.push_back(static_cast<uint8_t>(f.command));
            out.push_back(static_cast<uint8_t>(f.payload.size() >> 8));
            out.push_back(static_cast<uint8_t>(f.payload.size()));
            out.insert(out.end(), f.payload.begin(), f.payload.end());
            ++messages;
        }
    return out;
}

void BM_Dispatch(benchmark::State& state) {
    size_t messages = 0;
    const std::vector<uint8_t> bytes = replayBytes(20, messages);
    // As in the running game: an application whose files the handlers load images from (null
    // backend: nothing drawn), the posted work run once a frame, the handlers' log lines buffered
    // and written once a frame.
    gdx::ApplicationListener listener;
    gdx::ApplicationConfig config;
#ifdef VK2_DEFAULT_RES_DIR
    config.resDir = VK2_DEFAULT_RES_DIR;
#endif
    config.dataDir = std::filesystem::temp_directory_path() / "vk2-bench" / "dispatch";
    gdx::NullApplication app(listener, config);
    app.step();
    base::Log::setBuffered(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(nettest::replayDispatch(bytes.data(), bytes.size()));
        app.step();
        base::Log::flush();
    }
    base::Log::setBuffered(false);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * messages));
    state.counters["messages"] = static_cast<double>(messages);
}

void BM_DispatchSetup(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nettest::replayDispatch(nullptr, 0));
}

}  // namespace

BENCHMARK(BM_ReceivePath_Socket)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReceivePath_Memory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dispatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DispatchSetup)->Unit(benchmark::kMicrosecond);
