// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "manager/protocol/ResponseParser.h"
#include "manager/protocol/Responses.h"
#include "manager/protocol/SysExLink.h"
#include "manager/wire/CommandCodes.h"
#include "manager/wire/TestResponder.h"
#include "tests/manager/wire/LinkTestSupport.h"

namespace corvantide {
namespace {

using testkit::Bytes;

// One row per encoder: a label for the generated test name, the call on a fresh link and the exact
// payload it must queue.
struct EncoderCase {
  const char* name;
  std::function<int(SysExLink&)> encode;
  Bytes payload;
};

class Encoders : public ::testing::TestWithParam<EncoderCase> {};

const uint8_t kSlots[] = {3, 4, 9};
const uint8_t kData[] = {0xA0, 0xA1, 0xA2};
const uint16_t kFavourites[] = {0x0102, 0x0304};

// Each encoder returns 0 and leaves one record at the queue head whose payload matches byte for
// byte, with four sends left and a countdown of zero.
TEST_P(Encoders, QueueThePayload) {
  SysExLink link;
  ASSERT_EQ(GetParam().encode(link), 0);
  MessageRecord* record = link.queue().GetQueue();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(Bytes(record->payload(), record->payload() + record->length), GetParam().payload);
  EXPECT_EQ(record->sendsLeft, 4);
  EXPECT_EQ(record->countdown, 0);
}

// Payloads are the request code, a 0, then the arguments. SetFav writes the count and then each
// favourite low byte first (0x0102 gives 2, 1). Rename copies the name bytes without a terminator.
INSTANTIATE_TEST_SUITE_P(
    EveryRequest, Encoders,
    ::testing::Values(
        EncoderCase{"GetBankList", [](auto& q) { return q.EncodeGetBankList(); }, {0, 0}},
        EncoderCase{"GetPatchList", [](auto& q) { return q.EncodeGetPatchList(0x82); }, {2, 0, 0x82}},
        EncoderCase{"Upload", [](auto& q) { return q.EncodeUpload(9, 127); }, {4, 0, 9, 127}},
        EncoderCase{"Download",
                    [](auto& q) { return q.EncodeDownload(1, 5, kData, 3); },
                    {6, 0, 1, 5, 0xA0, 0xA1, 0xA2}},
        EncoderCase{"Rename",
                    [](auto& q) { return q.EncodeRename(0x81, 2, "Pad", 3); },
                    {8, 0, 0x81, 2, 'P', 'a', 'd'}},
        EncoderCase{"Cover",
                    [](auto& q) { return q.EncodeCoverPatch(2, 10, 1, kSlots, 3); },
                    {14, 0, 2, 10, 1, 3, 4, 9}},
        EncoderCase{
            "Insert", [](auto& q) { return q.EncodeInsertPatch(1, 0, kSlots, 3); }, {16, 0, 1, 0, 3, 4, 9}},
        EncoderCase{
            "Swap", [](auto& q) { return q.EncodeSwapPatch(1, 20, kSlots, 2); }, {18, 0, 1, 20, 3, 4}},
        EncoderCase{"Burn", [](auto& q) { return q.EncodeBurnPatch(); }, {20, 0}},
        EncoderCase{"KeepSlience", [](auto& q) { return q.EncodeKeepSilence(); }, {24, 0}},
        EncoderCase{"LeaveSlience", [](auto& q) { return q.EncodeLeaveSilence(); }, {26, 0}},
        EncoderCase{"GetFav", [](auto& q) { return q.EncodeGetFav(); }, {28, 0}},
        EncoderCase{"SetFav", [](auto& q) { return q.EncodeSetFav(kFavourites, 2); }, {30, 0, 2, 1, 4, 3}},
        EncoderCase{"GetMulti", [](auto& q) { return q.EncodeGetMultiPatch(4, 7); }, {32, 0, 4, 7}},
        EncoderCase{"SetMulti",
                    [](auto& q) { return q.EncodeSetMultiPatch(4, 7, kData, 2); },
                    {34, 0, 4, 7, 0xA0, 0xA1}},
        EncoderCase{"GetTuning", [](auto& q) { return q.EncodeGetMicroTuning(31); }, {36, 0, 31}},
        EncoderCase{
            "SetTuning", [](auto& q) { return q.EncodeSetMicroTuning(2, kData, 1); }, {38, 0, 2, 0xA0}},
        EncoderCase{"GetHardwareVer", [](auto& q) { return q.EncodeGetHardwareVer(); }, {40, 0}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// 2999 records fit, and the next encode returns -2, logs and frees its record. A download of 4
// header bytes plus 4093 (4097) returns -1, while 4092 (4096 in all) fits. With 3000 ten-byte
// records taken, an upload still queues but a 10-byte download gets -1.
TEST(EncoderResults, FullQueueNoRecordAndOversizedPayload) {
  testkit::ScratchLog log;
  SysExLink link;
  for (int i = 0; i < 2999; ++i) ASSERT_EQ(link.EncodeBurnPatch(), 0);
  EXPECT_EQ(link.EncodeBurnPatch(), -2);
  EXPECT_EQ(link.framer().recordsInUse(), 2999) << "the refused record is freed";
  EXPECT_TRUE(log.contains("SysExMessageQueue::PutQueue queue is full "));
  link.queue().ClearQueue();

  const Bytes patch(4093, 1);  // 4 + 4093 bytes: more than 32 slices carry
  EXPECT_EQ(link.EncodeDownload(0, 0, patch.data(), 4093), -1);
  EXPECT_EQ(link.EncodeDownload(0, 0, patch.data(), 4092), 0);
  link.queue().ClearQueue();

  for (int i = 0; i < 3000; ++i) link.framer().AllocRecord(patch.data(), 10);
  EXPECT_EQ(link.EncodeUpload(0, 0), 0) << "short payloads use the other pool";
  EXPECT_EQ(link.EncodeDownload(0, 0, patch.data(), 10), -1);
}

// Response codes sort into three groups, 0, 1 and 2. Even codes and codes outside the table give
// -1.
TEST(ResponseMatch, Table) {
  for (int code : {1, 11, 21, 25, 27, 29, 31, 41}) EXPECT_EQ(ResponseMatch(code), 0) << code;
  for (int code : {3, 37, 39}) EXPECT_EQ(ResponseMatch(code), 1) << code;
  for (int code : {5, 7, 9, 13, 15, 17, 19, 23, 33, 35}) EXPECT_EQ(ResponseMatch(code), 2) << code;
  for (int code : {43, 99, 0, 2}) EXPECT_EQ(ResponseMatch(code), -1) << code;
}

// Borrows the message and throws on a wrong class, so a mismatch fails the test instead of
// dereferencing null.
template <typename Msg>
const Msg& parsedAs(const ParsedResponse& parsed) {
  const auto* msg = dynamic_cast<const Msg*>(parsed.message.get());
  if (msg == nullptr) throw std::runtime_error("wrong response class");
  return *msg;
}

ParsedResponse parse(int code, const Bytes& args) {
  return ParseResponse(code, args.data(), static_cast<int>(args.size()));
}

// The type is checked before release, so when it throws, parsed still owns and frees the message.
template <typename Msg>
std::unique_ptr<Msg> parseAs(int code, const Bytes& args) {
  ParsedResponse parsed = parse(code, args);
  if (dynamic_cast<Msg*>(parsed.message.get()) == nullptr) throw std::runtime_error("wrong response class");
  return std::unique_ptr<Msg>(static_cast<Msg*>(parsed.message.release()));
}

// Bank names are colon-separated and end at a 0 byte. Without it the last name is dropped (five
// names give four), and empty or unterminated single-name input gives none. Bytes are read as
// Latin-1, so 0xE9 becomes U+00E9.
TEST(ResponseParser, BankList) {
  EXPECT_EQ(parseAs<RespGetBankListMsg>(1, {'A', ':', 'B', ':', 'C', ':', 'D', ':', 'E', 0})->names,
            juce::StringArray({"A", "B", "C", "D", "E"}));
  EXPECT_EQ(parseAs<RespGetBankListMsg>(1, {'A', ':', 'B', ':', 'C', ':', 'D', ':', 'E'})->names.size(), 4);
  EXPECT_EQ(parseAs<RespGetBankListMsg>(1, {})->names.size(), 0);
  EXPECT_EQ(parseAs<RespGetBankListMsg>(1, {'A', 'B'})->names.size(), 0);
  EXPECT_EQ(parseAs<RespGetBankListMsg>(1, {0xE9, 0})->names[0], juce::String::charToString(0xE9))
      << "read as Latin-1";
}

// After the bank code come 18-byte entries, each a name padded with zeros.
TEST(ResponseParser, PatchList) {
  Bytes args = {0x81};
  for (const char* name : {"Warm Pad", "SixteenCharsLong"}) {
    Bytes entry(18, 0);
    std::copy(name, name + std::strlen(name), entry.begin());
    args.insert(args.end(), entry.begin(), entry.end());
  }
  const auto list = parseAs<RespGetPatchListMsg>(3, args);
  EXPECT_EQ(list->bankCode, 0x81);
  EXPECT_EQ(list->names, juce::StringArray({"Warm Pad", "SixteenCharsLong"}));

  // Two bytes after the bank code are one short entry.
  EXPECT_EQ(parseAs<RespGetPatchListMsg>(3, {2, 'O', 'K'})->names, juce::StringArray({"OK"}));
  // A name without its terminator stops at 16 characters.
  Bytes unterminated(1 + 18, 'x');
  EXPECT_EQ(parseAs<RespGetPatchListMsg>(3, unterminated)->names[0].length(), 16);
}

// Multi data is capped at 256 of its 300 bytes and tuning at 1024 of 1100, while upload data keeps
// all 300. Favourites are two-byte entries: 66 bytes give 33, and 300 bytes are capped at 128,
// with entry 127 built from bytes 2, 2 as 0x0202.
TEST(ResponseParser, DataIsCutToTheRoomOfItsObject) {
  Bytes args = {3, 7};
  args.resize(2 + 300, 0x55);
  const auto multi = parseAs<RespGetMultiPatchMsg>(33, args);
  EXPECT_EQ(multi->bankCode, 3);
  EXPECT_EQ(multi->slot, 7);
  EXPECT_EQ(multi->dataLength, 256);

  const auto patch = parseAs<RespUploadMsg>(5, args);
  EXPECT_EQ(patch->dataLength, 300);
  EXPECT_EQ(patch->data[299], 0x55);

  Bytes table = {5};
  table.resize(1 + 1100, 1);
  const auto tuning = parseAs<RespGetMicroTuning>(37, table);
  EXPECT_EQ(tuning->index, 5);
  EXPECT_EQ(tuning->dataLength, 1024);

  EXPECT_EQ(parseAs<RespGetFavMsg>(29, Bytes(66, 1))->count, 33);
  const auto many = parseAs<RespGetFavMsg>(29, Bytes(300, 2));
  EXPECT_EQ(many->count, 128);
  EXPECT_EQ(many->favourites[127], 0x0202);
}

// A download needs two bytes; with only one, bank and slot both read 0. Codes 9, 15, 17, 19 and 35
// share RespSlotMsg but keep their own code. Codes 21, 25, 27 and 31 yield a message even with no
// arguments, and 13, 23 and 43 yield none.
TEST(ResponseParser, SlotConfirmations) {
  const auto download = parseAs<RespDownloadMsg>(7, {1, 5});
  EXPECT_EQ(download->bankCode, 1);
  EXPECT_EQ(download->slot, 5);
  const auto short1 = parseAs<RespDownloadMsg>(7, {1});
  EXPECT_EQ(short1->bankCode + short1->slot, 0) << "one byte is no bank and slot";
  // The queue retires a download on the first two bytes of a longer
  // confirmation: the engine must read the same bank and slot.
  const auto long1 = parseAs<RespDownloadMsg>(7, {1, 5, 0});
  EXPECT_EQ(long1->bankCode, 1);
  EXPECT_EQ(long1->slot, 5);

  for (int code : {9, 15, 17, 19, 35}) {
    const auto confirmation = parseAs<RespSlotMsg>(code, {0x82, 9});
    EXPECT_EQ(confirmation->code, code);
    EXPECT_EQ(confirmation->bankCode, 0x82);
    EXPECT_EQ(confirmation->slot, 9);
  }
  EXPECT_EQ(parseAs<RespSetMicroTuning>(39, {12})->index, 12);
  for (int code : {21, 25, 27, 31}) EXPECT_EQ(parse(code, {}).message->code, code);
  for (int code : {13, 23, 43}) EXPECT_EQ(parse(code, {1, 2}).message, nullptr);
}

// The version is the first two bytes low first: 0x1E + 0x07 × 256 = 1822. Edition 3 is accepted,
// while 0, 5 or a missing byte set badEdition and give no message.
TEST(ResponseParser, HardwareVersion) {
  const auto good = parse(41, {0x1E, 0x07, 3});
  EXPECT_FALSE(good.badEdition);
  EXPECT_EQ(parsedAs<RespGetHardwareVer>(good).version, 1822);
  EXPECT_EQ(parsedAs<RespGetHardwareVer>(good).edition, 3);
  for (const Bytes& bad : {Bytes{0x1E, 0x07, 0}, Bytes{0x1E, 0x07, 5}, Bytes{0x1E, 0x07}}) {
    const auto parsed = parse(41, bad);
    EXPECT_TRUE(parsed.badEdition);
    EXPECT_EQ(parsed.message, nullptr);
  }
}

// Code 11 never yields a message. Only argument 0xFF writes the malloc-fail log line.
TEST(ResponseParser, SetPatchContentTmpOnlyLogs) {
  testkit::ScratchLog log;
  EXPECT_EQ(parse(11, {0x00}).message, nullptr);
  EXPECT_FALSE(log.contains("malloc fail"));
  EXPECT_EQ(parse(11, {0xFF}).message, nullptr);
  EXPECT_TRUE(log.contains("SysExMessageQueue::recv_set_patch_content_tmp malloc fail"));
}

struct AnswerCase {
  Bytes request;
  Bytes answer;
};

class TestResponderAnswers : public ::testing::TestWithParam<AnswerCase> {};

// Appends the text together with its terminating 0, as the responder sends it.
Bytes withText(Bytes head, const char* text) {
  head.insert(head.end(), text, text + std::strlen(text) + 1);
  return head;
}

// Code 29, 0, then 32 two-byte entries i, 0.
Bytes favouriteAnswer() {
  Bytes answer = {29, 0};
  for (uint8_t i = 0; i < 32; ++i) answer.insert(answer.end(), {i, 0});
  return answer;
}

// The framer answers a known request at once through its output by way of TestResponder, with
// nothing queued and no record held.
TEST_P(TestResponderAnswers, SentAtOnceWithoutQueueing) {
  testkit::RecordingOutput output;
  SysExLink link;
  link.framer().setOutput(&output);
  link.framer().RecvSysEx(testkit::packetText(GetParam().request).c_str());
  ASSERT_EQ(output.frames.size(), 1u);
  EXPECT_EQ(output.payloads()[0], GetParam().answer);
  EXPECT_EQ(link.queue().queuedCount(), 0);
  EXPECT_EQ(link.framer().recordsInUse(), 0);
}

// Each answer code is the request code plus one. The download answer echoes only bank and slot,
// and the tuning answer only its index.
INSTANTIATE_TEST_SUITE_P(
    Table, TestResponderAnswers,
    ::testing::Values(AnswerCase{{0, 0}, withText({1, 0}, "A:B:C:D:E")},
                      AnswerCase{{2, 0, 7}, withText({3, 0, 7}, "name1:name2:name3:name128")},
                      AnswerCase{{4, 0, 1, 2}, withText({5, 0, 1, 2}, "test")},
                      AnswerCase{{6, 0, 1, 2, 3, 4}, {7, 0, 1, 2}}, AnswerCase{{18, 0, 9, 8}, {19, 0, 9, 8}},
                      AnswerCase{{20, 0}, {21, 0}}, AnswerCase{{40, 0}, {41, 0}},
                      AnswerCase{{28, 0}, favouriteAnswer()}, AnswerCase{{38, 0, 4, 1, 1}, {39, 0, 4}}));

// TestResponder returns the answer length, or 0 for codes outside its table. A patch-list request
// with no bank byte is still answered: code, 0 and bank 0, plus the 25-character list and its
// terminator, makes 29.
TEST(TestResponder, CodesOutsideTheTableAreNotAnswered) {
  uint8_t answer[kTestResponderRoom];
  for (int code : {22, 42, 100}) {
    const uint8_t request[2] = {static_cast<uint8_t>(code), 0};
    EXPECT_EQ(TestResponder(request, 2, answer), 0) << code;
  }
  EXPECT_EQ(TestResponder(std::array<uint8_t, 2>{2, 0}.data(), 2, answer), 29)
      << "a missing argument reads as 0";
}

}  // namespace
}  // namespace corvantide
