// SPDX-License-Identifier: MIT
// Markup for the web page, written as it goes: every text and attribute value that comes from a
// level is escaped on its way in, so the module's words always stay words. The SVG's text is
// escaped the same way.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace sheet {

// The text with &, <, >, " and ' written as character references.
std::string escaped(std::string_view text);

struct Attribute {
    std::string_view name; // always the program's own
    std::string value;     // escaped when written
};

class Markup {
  public:
    // <tag name="value" ...>
    Markup& open(std::string_view tag, std::initializer_list<Attribute> attributes = {});
    Markup& close(std::string_view tag);
    // <tag ...>text</tag>
    Markup& element(std::string_view tag, std::initializer_list<Attribute> attributes,
                    std::string_view text);
    Markup& text(std::string_view text);
    // Markup the program made itself (a picture, the script).
    Markup& raw(std::string_view markup);

    const std::string& str() const { return out_; }
    std::string take() { return std::move(out_); }

  private:
    std::string out_;
};

} // namespace sheet
