// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Command codes of the manager protocol. Requests are even; the response to
// request c is c + 1.
namespace corvantide {

enum CommandCode : int {
  REQ_GET_BANK_LIST = 0,
  RESP_GET_BANK_LIST = 1,
  REQ_GET_PATCH_LIST = 2,
  RESP_GET_PATCH_LIST = 3,
  REQ_GET_PATCH_CONTENT = 4,
  RESP_GET_PATCH_CONTENT = 5,
  REQ_DOWNLOAD_PATCH = 6,
  RESP_DOWNLOAD_PATCH = 7,
  REQ_SET_PATCH_NAME = 8,
  RESP_SET_PATCH_NAME = 9,
  REQ_SET_PATCH_CONTENT_TMP = 10,
  RESP_SET_PATCH_CONTENT_TMP = 11,
  REQ_RESERVED_12 = 12,
  RESP_RESERVED_12 = 13,
  REQ_COVER_PATCH = 14,
  RESP_COVER_PATCH = 15,
  REQ_INSERT_PATCH = 16,
  RESP_INSERT_PATCH = 17,
  REQ_SWAP_PATCH = 18,
  RESP_SWAP_PATCH = 19,
  REQ_BURN_PATCH = 20,
  RESP_BURN_PATCH = 21,
  REQ_DATA_SLICE = 22,
  RESP_DATA_SLICE = 23,
  REQ_KEEP_SLIENCE = 24,
  RESP_KEEP_SLIENCE = 25,
  REQ_LEAVE_SLIENCE = 26,
  RESP_LEAVE_SLIENCE = 27,
  REQ_GET_FAV = 28,
  RESP_GET_FAV = 29,
  REQ_SET_FAV = 30,
  RESP_SET_FAV = 31,
  REQ_GET_MULTI_PATCH = 32,
  RESP_GET_MULTI_PATCH = 33,
  REQ_SET_MULTI_PATCH = 34,
  RESP_SET_MULTI_PATCH = 35,
  REQ_GET_MICRO_TUNING = 36,
  RESP_GET_MICRO_TUNING = 37,
  REQ_SET_MICRO_TUNING = 38,
  RESP_SET_MICRO_TUNING = 39,
  REQ_GET_HARDWARE_VER = 40,
  RESP_GET_HARDWARE_VER = 41,
};

// How many leading argument bytes of a response must equal those of the
// request at the head of the queue: 0, 1 or 2; -1 when the code is no
// response.
int ResponseMatch(int code);

}  // namespace corvantide
