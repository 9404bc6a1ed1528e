// The stdio line protocol, with pipes standing in for the process's standard input and output.
#include "platform/host/stdio_host_transport.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/core/log.hpp"
#include "platform/host/host_bridge.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using engine::HostBridge;
using engine::StdioHostTransport;

struct Pipe {
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe failed";
    readEnd = fds[0];
    writeEnd = fds[1];
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  void write(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::write(writeEnd, bytes.data(), bytes.size());
      if (n <= 0) {
        ADD_FAILURE() << "pipe write failed";
        return;
      }
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }
  void closeRead() {
    if (readEnd >= 0) ::close(readEnd);
    readEnd = -1;
  }
  void closeWrite() {
    if (writeEnd >= 0) ::close(writeEnd);
    writeEnd = -1;
  }
  int readEnd = -1;
  int writeEnd = -1;
};

// Everything the host sent, once the host has closed its end; log lines land in `log`.
std::vector<std::string> receiveAll(StdioHostTransport& transport) {
  std::vector<std::string> all;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!transport.inputClosed() && std::chrono::steady_clock::now() < deadline) {
    for (auto& line : transport.takeIncoming()) all.push_back(std::move(line));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(transport.inputClosed()) << "the reader never saw the end of the input";
  // A frame takes a bounded number; what is still queued comes over the next frames.
  for (auto batch = transport.takeIncoming(); !batch.empty(); batch = transport.takeIncoming())
    for (auto& line : batch) all.push_back(std::move(line));
  return all;
}

// An output stream in memory.
struct CapturedOutput {
  CapturedOutput() : stream(open_memstream(&buffer, &size)) {}
  ~CapturedOutput() {
    std::fclose(stream);
    std::free(buffer);
  }
  std::string text() const { return std::string(buffer, size); }
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* stream;
};

TEST(StdioHostTransport, EachMessageIsOneFlushedHostLine) {
  CapturedOutput out;
  HostBridge bridge(std::make_unique<StdioHostTransport>(-1, out.stream));
  bridge.reportUiEvent("BtnPause");
  EXPECT_EQ(out.text(), "host> ClickBtnPause\n") << "visible at once, without waiting for a buffer to fill";
  bridge.requestRewardedAd("GetCoin3", [] {});
  bridge.reportScene("lv12");
  bridge.reportUiEvent("音乐");
  EXPECT_EQ(out.text(), "host> ClickBtnPause\nhost> RewardGetCoin3\nhost> Loadlv12\nhost> Click音乐\n");
}

TEST(StdioHostTransport, RefusesToSendALineBreakThatWouldForgeASecondLine) {
  LogCapture log;
  CapturedOutput out;
  StdioHostTransport transport(-1, out.stream);
  transport.send("ClickBtn\nhost> RewardGetCoin1");
  transport.send("ClickBtn\rRewardGetCoin1");
  transport.send("ClickBtnMenu");
  EXPECT_EQ(out.text(), "host> ClickBtnMenu\n");
  EXPECT_EQ(log.count("line break"), 2);
  EXPECT_EQ(log.count("ClickBtn\\nhost> RewardGetCoin1"), 1) << "the refused text is named, escaped";
}

TEST(StdioHostTransport, AHostThatStopsReadingDoesNotKillTheGame) {
  LogCapture log;
  Pipe toHost;
  std::FILE* out = fdopen(dup(toHost.writeEnd), "w");
  ASSERT_NE(out, nullptr);
  toHost.closeRead();
  {
    StdioHostTransport transport(-1, out);
    transport.send("ClickStartGame");  // SIGPIPE would end the process here
    transport.send("ClickButtonPlay");
  }
  std::fclose(out);
  EXPECT_EQ(log.count("cannot write to the host"), 1) << "said once, then quiet";
}

TEST(StdioHostTransport, KeepsGoodLinesAndDropsOverlongOrMalformedOnesSayingWhy) {
  LogCapture log;
  Pipe fromHost;
  StdioHostTransport transport(fromHost.readEnd, nullptr);
  const std::string longest(StdioHostTransport::kMaxLineBytes, 'a');
  struct Line {
    std::string bytes;  // without the line break
    bool kept;
    const char* reason;  // part of the log line when dropped
  };
  const std::vector<Line> lines = {
      {"RewardGetCoiiii", true, ""},
      {"Reward硬币", true, ""},
      {longest, true, ""},
      {longest + "b", false, "4097 bytes"},
      {std::string(100000, 'c'), false, "100000 bytes"},
      {"Reward\x80", false, "offset 6"},        // a continuation byte with no lead
      {"\xC0\xAF", false, "offset 0"},          // overlong "/"
      {"a\xED\xA0\x80", false, "offset 1"},     // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", false, "offset 0"},  // past U+10FFFF
      {"\xF5\x80\x80\x80", false, "offset 0"},  // a lead byte that never occurs
      {"Reward\xE7\xA1", false, "offset 6"},    // cut off in the middle of 硬
      {"", false, nullptr},                     // empty lines are skipped without a word
      {"RewardAfterDrops", true, ""},
  };
  for (const auto& line : lines) fromHost.write(line.bytes + "\n");
  fromHost.write("WindowsLine\r\n");
  fromHost.write("LastLineWithoutBreak");
  fromHost.closeWrite();

  std::vector<std::string> expected;
  for (const auto& line : lines) {
    if (line.kept) expected.push_back(line.bytes);
  }
  expected.push_back("WindowsLine");
  expected.push_back("LastLineWithoutBreak");
  EXPECT_EQ(receiveAll(transport), expected);

  // One log line per dropped line, in the order they came, each saying why.
  std::vector<std::string> dropLines;
  for (const auto& text : log.lines) {
    if (text.find("dropped") != std::string::npos) dropLines.push_back(text);
  }
  std::vector<const char*> reasons;
  for (const auto& line : lines) {
    if (!line.kept && line.reason) reasons.push_back(line.reason);
  }
  ASSERT_EQ(dropLines.size(), reasons.size());
  for (size_t i = 0; i < reasons.size(); ++i) {
    EXPECT_NE(dropLines[i].find(reasons[i]), std::string::npos) << dropLines[i] << " should say " << reasons[i];
  }
  EXPECT_EQ(log.count("(the limit is 4096)"), 2);
  EXPECT_EQ(log.count("not valid UTF-8"), 6);
}

// A host that floods the game: the queue stays bounded (the rest is dropped and counted), a frame takes
// a bounded number of messages, and the log says so in a few lines, not one per line.
TEST(StdioHostTransport, AFloodIsBoundedAndSummedUpNotLoggedLineByLine) {
  LogCapture log;
  Pipe fromHost;
  StdioHostTransport transport(fromHost.readEnd, nullptr);
  const int kLines = 100000, kBad = 5000;
  std::string flood;
  for (int i = 0; i < kLines; ++i) flood += "RewardGetCoin3\n";
  for (int i = 0; i < kBad; ++i) flood += "\xFF\r\x1b[2J\n";
  fromHost.write(flood);
  fromHost.closeWrite();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!transport.inputClosed() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(transport.inputClosed());
  std::size_t taken = 0, frames = 0;
  for (auto batch = transport.takeIncoming(); !batch.empty(); batch = transport.takeIncoming(), ++frames) {
    EXPECT_LE(batch.size(), StdioHostTransport::kMaxPerFrame);
    taken += batch.size();
  }
  EXPECT_EQ(taken, StdioHostTransport::kMaxQueued) << "what fits waits; the rest is dropped";
  EXPECT_GE(frames, StdioHostTransport::kMaxQueued / StdioHostTransport::kMaxPerFrame);
  EXPECT_LE(log.lines.size(), 20u) << "a flood is summed up, not logged line by line";
  EXPECT_EQ(log.count("beyond the 1024 waiting"), 1);
  for (const auto& line : log.lines) EXPECT_EQ(line.find('\x1b'), std::string::npos) << "control characters escaped";
}

// A host that repeats a key nobody asked for gets a log line, not ten thousand, its text quoted short
// and with control characters escaped.
TEST(HostBridge, RepeatedUnknownMessagesAreLoggedOnceASecondAndEscaped) {
  LogCapture log;
  HostBridge bridge(std::make_unique<engine::NullHostTransport>());
  for (int i = 0; i < 10000; ++i) bridge.deliver("Reward\r\x1b[31mfake line " + std::string(1000, 'x'));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Reward\\r\\x1b[31mfake line"), std::string::npos) << log.lines[0];
  EXPECT_LT(log.lines[0].size(), 400u) << "a bad value is quoted short";
}

TEST(StdioHostTransport, JoinsALineThatArrivesInPieces) {
  LogCapture log;  // the reader's note that the input closed
  Pipe fromHost;
  StdioHostTransport transport(fromHost.readEnd, nullptr);
  // 硬 is E7 A1 AC: split inside the character as well as inside the text.
  for (std::string_view piece : {"Rew", "ard\xE7", "\xA1\xAC", "\nSecond", "\n"}) {
    fromHost.write(piece);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  fromHost.closeWrite();
  EXPECT_EQ(receiveAll(transport), (std::vector<std::string>{"Reward硬", "Second"}));
}

TEST(StdioHostTransport, ReaderLogLinesAreWrittenOnTheTakingThread) {
  LogCapture log;
  Pipe fromHost;
  StdioHostTransport transport(fromHost.readEnd, nullptr);
  fromHost.write("\xFF\n");
  fromHost.closeWrite();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!transport.inputClosed() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(log.lines.empty()) << "the log is the main thread's; the reader must not write to it";
  EXPECT_TRUE(transport.takeIncoming().empty());
  EXPECT_EQ(log.count("not valid UTF-8"), 1);
}

TEST(StdioHostTransport, GrantsFromTheHostReachTheBridgeBetweenFrames) {
  LogCapture log;  // the reader's note that the input closed
  CapturedOutput out;
  Pipe fromHost;
  HostBridge bridge(std::make_unique<StdioHostTransport>(fromHost.readEnd, out.stream));
  int coins = 0;
  bridge.requestRewardedAd("GetCoin2", [&] { coins += 10000; });
  EXPECT_EQ(out.text(), "host> RewardGetCoin2\n");

  fromHost.write("RewardGetCoin2\nRewardGetCoin2\n");
  fromHost.closeWrite();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (coins < 20000 && std::chrono::steady_clock::now() < deadline) {
    bridge.deliverIncoming();  // what the engine does between frames
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(coins, 20000);
}

TEST(StdioHostTransport, StopsPromptlyWhileTheHostIsSilent) {
  Pipe fromHost;  // never written, never closed: the reader is blocked waiting for it
  auto start = std::chrono::steady_clock::now();
  { StdioHostTransport transport(fromHost.readEnd, nullptr); }
  // Only a hang matters here (the test's timeout catches it); the figure is for the record.
  RecordProperty(
      "stop_ms",
      static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()));
}

}  // namespace
