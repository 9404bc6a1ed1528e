// The WAV header check every backend runs before a clip is accepted.
#include "platform/audio/wav_info.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/audio/wav_fixture.hpp"

using namespace engine;
using namespace audio_test;

namespace {

// Writes small WAV files into a scratch folder and checks what readWavInfo makes of them. The
// fixture's layout structs describe a file, wavBytes or imaWavBytes turns the layout into bytes,
// and writeBytes puts them on disk under a name that the next case reuses. Good files must give
// back the rate, channels, bits or frame count that went in; broken ones must fail with a message
// holding an expected phrase. The last test runs the same reader over the sounds in the content
// folder.
TEST(WavInfo, ReadsWellFormedVariants) {
  ScratchFolder dir("wav-good");
  struct Case {
    const char* what;
    WavLayout layout;
    int rate, channels, bits;
    std::uint64_t frames;
  };
  // 441 frames of 2 channels at 8 bits make 882 data bytes, so the reader must divide by 2 bytes a
  // frame to get 441 back.
  WavLayout stereo8;
  stereo8.channels = 2;
  stereo8.bits = 8;
  stereo8.rate = 22050;
  // Format 3 is IEEE float in the WAV standard; 441 frames of 4 bytes give 1764 data bytes.
  WavLayout floats;
  floats.format = 3;
  floats.bits = 32;
  // The extra chunk claims 3 bytes but takes 4 with its pad. A reader that steps by the claimed
  // size alone would land on the pad byte and miss the data chunk.
  WavLayout padded;
  padded.extraChunk = "LIST";
  const std::vector<Case> cases = {
      {"16-bit mono", WavLayout{}, 44100, 1, 16, 441},
      {"8-bit stereo", stereo8, 22050, 2, 8, 441},
      {"32-bit float", floats, 44100, 1, 32, 441},
      {"odd-sized chunk before data", padded, 44100, 1, 16, 441},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto path = dir.path() / "clip.wav";
    writeBytes(path, wavBytes(c.layout));
    auto info = readWavInfo(path);
    // An ASSERT leaves the test here, so the lines below never read through a failed result.
    ASSERT_TRUE(info.ok()) << info.error();
    EXPECT_EQ(info->sampleRate, c.rate);
    EXPECT_EQ(info->channels, c.channels);
    EXPECT_EQ(info->bitsPerSample, c.bits);
    EXPECT_EQ(info->frames, c.frames);
  }
}

// IMA ADPCM: whole blocks of (256 - 4) * 2 + 1 = 505 frames, a shorter last block, the fact chunk's
// count where it says fewer.
TEST(WavInfo, ReadsImaAdpcmFrameCounts) {
  ScratchFolder dir("wav-ima");
  struct Case {
    const char* what;
    ImaLayout layout;
    std::uint64_t frames;
  };
  ImaLayout shortLast;
  shortLast.lastBytes = 68;  // (68 - 4) * 2 + 1 frames
  // Copied from shortLast, so the blocks hold 3 * 505 + 129 = 1644 frames; the fact chunk's 1500
  // is lower and must win.
  ImaLayout trimmed = shortLast;
  trimmed.factFrames = 1500;
  ImaLayout stereo;
  stereo.channels = 2;  // (256 - 8) * 2 / 2 + 1 frames a block
  const std::vector<Case> cases = {
      {"whole blocks", ImaLayout{}, 3 * 505},
      {"a shorter last block", shortLast, 3 * 505 + 129},
      {"the fact chunk's count", trimmed, 1500},
      {"stereo", stereo, 3 * 249},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto path = dir.path() / "clip.wav";
    writeBytes(path, imaWavBytes(c.layout));
    auto info = readWavInfo(path);
    ASSERT_TRUE(info.ok()) << info.error();
    EXPECT_EQ(info->format, 0x11);
    EXPECT_EQ(info->bitsPerSample, 4);
    EXPECT_EQ(info->frames, c.frames);
  }
  // A mono block of 256 bytes holds 505 frames, so a header claiming 600 contradicts its own block
  // size.
  ImaLayout wrongCount;
  wrongCount.samplesPerBlock = 600;
  ImaLayout threeBits;
  threeBits.bits = 3;
  // The fixture still works out a matching count, (256 - 24) * 2 / 6 + 1 = 78 frames a block,
  // which leaves the channel count as the thing to refuse.
  ImaLayout surround;
  surround.channels = 6;
  for (const auto& [layout, expected] : std::vector<std::pair<ImaLayout, std::string>>{
           {wrongCount, "do not hold the 600 frames"}, {threeBits, "3-bit IMA ADPCM"}, {surround, "6 channels"}}) {
    writeBytes(dir.path() / "bad.wav", imaWavBytes(layout));
    auto info = readWavInfo(dir.path() / "bad.wav");
    ASSERT_FALSE(info.ok()) << expected;
    EXPECT_NE(info.error().find(expected), std::string::npos) << info.error();
  }
}

TEST(WavInfo, RejectsBrokenFilesSayingWhatIsWrong) {
  ScratchFolder dir("wav-bad");
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string expected;  // part of the message
  };
  // The data chunk claims 100000 bytes while only 882 follow; the RIFF size still matches the real
  // file.
  WavLayout truncated;
  truncated.declaredData = 100000;
  WavLayout adpcm;
  adpcm.format = 2;
  WavLayout twelveBit;
  twelveBit.bits = 12;
  // Zero channels also make the data chunk empty, so this case passes only if the channel count is
  // reported ahead of the missing samples.
  WavLayout noChannels;
  noChannels.channels = 0;
  WavLayout empty;
  empty.frames = 0;
  WavLayout dataFirst;
  dataFirst.fmtFirst = false;
  WavLayout slowRate;
  slowRate.rate = 10;
  // At 13 bytes this is longer than the 12-byte RIFF/WAVE header, so the reader must object to the
  // content and not to the length.
  std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'};
  std::vector<std::uint8_t> headerOnly = wavBytes(WavLayout{});
  // Keeps just "RIFF", the size and "WAVE", so the walk over the chunks finds nothing.
  headerOnly.resize(12);
  const std::vector<Case> cases = {
      {"not a WAV at all", text, "not a WAV file"},
      {"too short", {'R', 'I', 'F', 'F'}, "too short"},
      {"no chunks", headerOnly, "no fmt chunk"},
      {"truncated data", wavBytes(truncated), "truncated"},
      {"compressed encoding", wavBytes(adpcm), "encoding 2"},
      {"12-bit samples", wavBytes(twelveBit), "12-bit"},
      {"no channels", wavBytes(noChannels), "0 channels"},
      {"no samples", wavBytes(empty), "no samples"},
      {"data before fmt", wavBytes(dataFirst), "before the fmt chunk"},
      {"absurd rate", wavBytes(slowRate), "sample rate 10 Hz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto path = dir.path() / "clip.wav";
    writeBytes(path, c.bytes);
    auto info = readWavInfo(path);
    ASSERT_FALSE(info.ok());
    EXPECT_NE(info.error().find(c.expected), std::string::npos) << info.error();
  }
  EXPECT_NE(readWavInfo(dir.path() / "absent.wav").error().find("does not exist"), std::string::npos);
  // The scratch folder itself is passed here: a path that exists but is a directory gets its own
  // message.
  EXPECT_NE(readWavInfo(dir.path()).error().find("not a regular file"), std::string::npos);
}

TEST(WavInfo, EveryCommittedSoundIsReadable) {
  int count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(STICKDRIVE_CONTENT_DIR) / "sounds")) {
    if (entry.path().extension() != ".wav") continue;
    SCOPED_TRACE(entry.path().string());
    auto info = readWavInfo(entry.path());
    ASSERT_TRUE(info.ok()) << info.error();
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->bitsPerSample, 16);
    ++count;
  }
  // Without a lower bound, a folder with no .wav files would pass, since the loop would check
  // nothing.
  EXPECT_GE(count, 23);
}

}  // namespace
