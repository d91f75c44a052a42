// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A driver interface class held in memory: members with their paths and
// instance texts, files that open unless told otherwise, and a record of
// every handle opened and closed.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/links/DriverInterfaceApi.h"

namespace corvantide::testkit {

class FakeDriverInterface final : public DriverInterfaceApi {
 public:
  struct Member {
    std::string devicePath;
    std::string instanceText;
  };

  std::vector<Member> members;
  std::set<int> missing;             // member indices the enumeration reports as absent
  std::set<std::string> unopenable;  // paths whose open fails
  std::vector<std::string> opened;   // every path opened, in order
  std::map<Handle, std::string> openFiles;
  std::vector<std::string> written;  // what reached the write pipe
  std::string reply;                 // what the read pipe gives
  int shortBy = 0;                   // bytes a transfer leaves out
  bool transfersFail = false;

  bool hasMember(int index) override { return index < int(members.size()) && !missing.count(index); }

  bool describeMember(int index, std::string& path, std::string& instance) override {
    if (!hasMember(index)) return false;
    path = members[index].devicePath;
    instance = members[index].instanceText;
    return true;
  }

  Handle openFile(const std::string& path) override {
    opened.push_back(path);
    if (unopenable.count(path)) return kInvalidHandle;
    openFiles[++lastHandle_] = path;
    return lastHandle_;
  }

  bool readFile(Handle file, uint8_t* buffer, int count, int& moved) override {
    moved = 0;
    if (transfersFail || !openFiles.count(file)) return false;
    moved = std::min<int>(count, int(reply.size())) - shortBy;
    std::copy_n(reply.begin(), moved, buffer);
    return true;
  }

  bool writeFile(Handle file, const uint8_t* data, int count, int& moved) override {
    moved = 0;
    if (transfersFail || !openFiles.count(file)) return false;
    moved = count - shortBy;
    written.emplace_back(data, data + moved);
    return true;
  }

  void closeFile(Handle file) override { openFiles.erase(file); }

 private:
  Handle lastHandle_ = 0;
};

}  // namespace corvantide::testkit
