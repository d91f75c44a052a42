// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/wire/CommandCodes.h"

namespace corvantide {

// Request codes are even, so they fall to the default and give -1. Negative codes and codes above
// 41 do too.
int ResponseMatch(int code) {
  switch (code) {
    case RESP_GET_BANK_LIST:
    case RESP_SET_PATCH_CONTENT_TMP:
    case RESP_BURN_PATCH:
    case RESP_KEEP_SLIENCE:
    case RESP_LEAVE_SLIENCE:
    case RESP_GET_FAV:
    case RESP_SET_FAV:
    case RESP_GET_HARDWARE_VER:
      return 0;
    // These responses match one leading argument byte. The group above matches none and the group
    // below matches two.
    case RESP_GET_PATCH_LIST:
    case RESP_GET_MICRO_TUNING:
    case RESP_SET_MICRO_TUNING:
      return 1;
    case RESP_GET_PATCH_CONTENT:
    case RESP_DOWNLOAD_PATCH:
    case RESP_SET_PATCH_NAME:
    case RESP_RESERVED_12:
    case RESP_COVER_PATCH:
    case RESP_INSERT_PATCH:
    case RESP_SWAP_PATCH:
    case RESP_DATA_SLICE:
    case RESP_GET_MULTI_PATCH:
    case RESP_SET_MULTI_PATCH:
      return 2;
    default:
      return -1;
  }
}

}  // namespace corvantide
