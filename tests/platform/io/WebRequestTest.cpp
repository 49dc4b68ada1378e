// Web downloads against a server of our own on 127.0.0.1, and the audio
// clips made from what they bring.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioResources.h"
#include "platform/core/Log.h"
#include "platform/io/WebRequest.h"
#include "tests/platform/io/LocalHttpServer.h"

namespace pt {
namespace {

using Server = pt::testing::LocalHttpServer;

// Polls like a frame task would, with a bound so a fault cannot hang the run.
bool WaitDone(const WebRequest& r, std::chrono::seconds limit = std::chrono::seconds(20)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!r.IsDone() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Asked once more after the loop, so a request that finishes right at the limit still counts.
    // False means the time ran out, and the tests then stop before reading any result.
    return r.IsDone();
}

// Makes a mono tone file in memory: 0.75 seconds give 0.75 * 8000 = 6000 samples. The writer takes
// a path, so the bytes go through a temporary file with the process id in its name, which keeps
// parallel runs apart. A failed write gives an empty string.
std::string WavBytes(double seconds) {
    AudioData d;
    d.channels = 1;
    d.sampleRate = 8000;
    d.samples.assign(static_cast<size_t>(seconds * 8000), 0.1f);
    std::string path = ::testing::TempDir() + "/pt_web_tone_" + std::to_string(::getpid()) + ".wav";
    std::string error;
    if (!WriteAudioFile(path, AudioFileFormat::Wav16, d, error)) return {};
    std::string bytes;
    {
        // The inner scope closes the stream before the file is removed.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(path.c_str());
    return bytes;
}

class WebRequestTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetEcho(false); }
    std::string Url(const std::string& host, const std::string& path) const {
        return "http://" + host + ":" + std::to_string(server.Port()) + path;
    }
    // New for every test, with a free port of its own, so answers set in one test are never seen
    // by another.
    Server server;
};

TEST_F(WebRequestTest, DownloadsTheBodyFromALocalhostName) {
    // The length is given because the text holds a zero byte; without it the string would end
    // after "abc".
    server.Set("/x.bin", {200, std::string("abc\0def", 7)});
    auto r = WebRequest::Get(Url("www.sounds.localhost", "/x.bin"));
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_EQ(r->Error(), "");
    EXPECT_EQ(r->StatusCode(), 200);
    EXPECT_EQ(*r->Bytes(), std::string("abc\0def", 7));
    ASSERT_EQ(server.Hosts().size(), 1u);
    // The Host header keeps the name that was asked for, even though it resolves to the loopback
    // address.
    EXPECT_EQ(server.Hosts()[0], "www.sounds.localhost:" + std::to_string(server.Port()));
}

struct FailureCase {
    const char* name;
    std::string url;  // "{base}" is the server's address
    const char* errorPart;
};

TEST_F(WebRequestTest, FailuresEndDoneWithTheirErrorTextAndNoBytes) {
    // The first address is plain http, so the ban on other schemes has to hold for the redirect's
    // target too.
    server.Set("/moved", {302, "", "file:///etc/hostname"});
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
    const FailureCase cases[] = {
        {"missing page", base + "/nothing", "404"},
        {"file scheme", "file:///etc/hostname", "file"},
        {"ftp scheme", "ftp://127.0.0.1/x", "ftp"},
        {"redirect to a file", base + "/moved", "file"},
        {"closed port", "http://127.0.0.1:1/x", "onnect"},
    };
    for (const auto& c : cases) {
        auto r = WebRequest::Get(c.url);
        ASSERT_TRUE(WaitDone(*r)) << c.name;
        // A case-sensitive substring match; "onnect" fits both "Connect" and "connect".
        EXPECT_NE(r->Error().find(c.errorPart), std::string::npos)
            << c.name << ": expected an error mentioning '" << c.errorPart << "', got '"
            << r->Error() << "'";
        // The 404 answer does carry a body, "not here", which must not be handed on as the
        // download.
        EXPECT_TRUE(r->Bytes()->empty()) << c.name;
    }
}

// The cap on a download's size is a limit of ours, and is reported as one,
// whether the server announces the size or just sends on.
TEST_F(WebRequestTest, ADownloadPastTheSizeCapSaysSo) {
    const std::string body(5000, 'x');
    server.Set("/sized", {200, body});
    // The last argument leaves out Content-Length, so the excess can only be noticed by counting
    // what arrives.
    server.Set("/unsized", {200, body, "", false, true});
    WebOptions o;
    o.maxBytes = 1000;
    for (const char* path : {"/sized", "/unsized"}) {
        auto r = WebRequest::Get(Url("127.0.0.1", path), o);
        ASSERT_TRUE(WaitDone(*r)) << path;
        EXPECT_EQ(r->Error(), "the download is larger than the 1000 bytes a clip may have") << path;
        EXPECT_TRUE(r->Bytes()->empty()) << path;
    }
}

TEST_F(WebRequestTest, TheTransferTimeOutEndsASlowAnswer) {
    // Held back for up to 30 seconds, longer than the 20 that WaitDone allows, so only the
    // one-second limit below can end it in time.
    server.Set("/slow", {200, "late", "", true});
    WebOptions o;
    o.transferTimeoutSeconds = 1;
    auto r = WebRequest::Get(Url("127.0.0.1", "/slow"), o);
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_NE(r->Error().find("timed out"), std::string::npos) << r->Error();
    server.Release();
}

TEST_F(WebRequestTest, AbortEndsARunningDownload) {
    server.Set("/held", {200, "x", "", true});
    auto r = WebRequest::Get(Url("127.0.0.1", "/held"));
    // Waiting until the request has reached the server makes sure the abort meets a running
    // transfer, not one that has yet to start.
    ASSERT_TRUE(server.WaitForRequest("/held", std::chrono::seconds(10)));
    EXPECT_FALSE(r->IsDone());
    r->Abort();
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_EQ(r->Error(), "the download was aborted");
    server.Release();
}

TEST_F(WebRequestTest, ADownloadedSoundIsDecodedOffTheMainThread) {
    server.Set("/tone.wav", {200, WavBytes(0.75)});
    server.Set("/page.html", {200, "<html>not a sound</html>"});
    auto good = WebRequest::Get(Url("www.sounds.localhost", "/tone.wav"));
    auto junk = WebRequest::Get(Url("127.0.0.1", "/page.html"));
    auto missing = WebRequest::Get(Url("127.0.0.1", "/gone.mp3"));
    ASSERT_TRUE(WaitDone(*good) && WaitDone(*junk) && WaitDone(*missing));

    // The clip is returned before its decoding has ended, so its state is read only once it has
    // settled.
    AudioClipPtr clip = AudioClipFromDownload(*good);
    ASSERT_TRUE(clip->WaitUntilSettled(10));
    EXPECT_TRUE(clip->IsReadyToPlay()) << clip->Error();
    EXPECT_FLOAT_EQ(clip->Length(), 0.75f);
    EXPECT_EQ(clip->Name(), good->Url());

    // Two ways to fail: the page arrives whole but is no sound, and the missing file brings an
    // error and no bytes. Both clips must settle as failed instead of loading for ever.
    for (const auto& r : {junk, missing}) {
        AudioClipPtr bad = AudioClipFromDownload(*r);
        ASSERT_TRUE(bad->WaitUntilSettled(10));
        EXPECT_FALSE(bad->IsReadyToPlay()) << r->Url();
        EXPECT_EQ(bad->LoadState(), AudioLoadState::Failed) << r->Url();
    }
}

}  // namespace
}  // namespace pt
