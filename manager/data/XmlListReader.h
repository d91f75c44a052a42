// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small reader for documents of the shape <root><child a="..."/>...</root>,
// used for archive entries that come from outside (the favourites). It walks
// the text once, without recursion, and never reads past its end; anything
// that is not a well-formed document gives no result.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvantide {

struct XmlChild {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // values with entities decoded

  // The value of the first attribute with that name, if any.
  std::optional<std::string> attribute(std::string_view attributeName) const;
};

// The elements directly inside the root element, in document order.
std::optional<std::vector<XmlChild>> readRootChildren(std::string_view text);

}  // namespace corvantide
