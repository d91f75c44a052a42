// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's system-exclusive link: the framer and the request queue
// wired together, with the catalogue's encoders, one per request, and the
// dispatcher that turns the unit's responses into response objects for the
// recipient.
//
// Threads: requests are encoded on the message thread; responses are parsed
// on the MIDI input thread and the object they stand for (or the disconnect
// after a bad edition) is posted to the message thread, where the recipient
// is set and used, before the queue's head is retired.
#include <cstdint>
#include <initializer_list>

#include <juce_events/juce_events.h>

#include "manager/wire/MessageRecord.h"
#include "manager/wire/MessageThread.h"
#include "manager/wire/SysExFramer.h"
#include "manager/wire/SysExMessageQueue.h"

namespace corvantide {

// A hardware-version answer naming no edition there is ends the connection.
inline constexpr const char* kUnknownEditionText =
    "Connection to Corvantide closed: it reported an unknown edition.";

class SysExLink {
 public:
  explicit SysExLink(PostToMessageThread post = juceMessageThread());
  SysExLink(const SysExLink&) = delete;
  SysExLink& operator=(const SysExLink&) = delete;

  // The process-wide link, created on first use with its 100 ms timer that
  // ticks the queue (needs JUCE's message manager).
  static SysExLink& instance();

  SysExFramer& framer() { return framer_; }
  SysExMessageQueue& queue() { return queue_; }
  // Gets every response object; message thread only.
  void setRecipient(juce::MessageListener* recipient);

  // Encoders: 0, -1 when no record was free (or the payload cannot be sent),
  // -2 when the queue was full.
  int EncodeGetBankList();
  int EncodeGetPatchList(uint8_t bank);
  int EncodeUpload(uint8_t bank, uint8_t slot);
  int EncodeDownload(uint8_t bank, uint8_t slot, const uint8_t* patch, int length);
  int EncodeRename(uint8_t bank, uint8_t slot, const char* name, int length);
  int EncodeCoverPatch(uint8_t destBank, uint8_t destSlot, uint8_t sourceBank, const uint8_t* slots,
                       int count);
  int EncodeInsertPatch(uint8_t bank, uint8_t position, const uint8_t* slots, int count);
  int EncodeSwapPatch(uint8_t bank, uint8_t position, const uint8_t* slots, int count);
  int EncodeBurnPatch();
  int EncodeKeepSilence();
  int EncodeLeaveSilence();
  int EncodeGetFav();
  int EncodeSetFav(const uint16_t* favourites, int count);
  int EncodeGetMultiPatch(uint8_t bank, uint8_t slot);
  int EncodeSetMultiPatch(uint8_t bank, uint8_t slot, const uint8_t* record, int length);
  int EncodeGetMicroTuning(uint8_t index);
  int EncodeSetMicroTuning(uint8_t index, const uint8_t* table, int length);
  int EncodeGetHardwareVer();

 private:
  int encode(int code, std::initializer_list<uint8_t> head, const uint8_t* tail = nullptr,
             int tailLength = 0);
  // The framer's receiver: a response from the unit. The response object is
  // posted before the head is retired.
  void Dispatch(const MessageRecord* record);
  // On the message thread: hands a response to the recipient, or
  // disconnects after a bad edition.
  void deliver(const juce::Message::Ptr& response, bool badEdition);

  SysExFramer framer_;
  SysExMessageQueue queue_{framer_};
  // Message thread only.
  juce::MessageListener* recipient_ = nullptr;
  MessageThreadCalls<SysExLink> calls_;
};

}  // namespace corvantide
