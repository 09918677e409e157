// SPDX-License-Identifier: MIT
#include "sheet/out/html_text.hpp"

namespace sheet {

// Page markup is built by appending to one string, out_: open, text and close each add their part
// and return the object, so calls chain in document order. Attribute values and text go through
// escaped, while tags, attribute names and raw markup are appended as they come, and nothing
// checks that tags are closed in order.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each character is looked at once, so text already escaped is escaped again: &lt; becomes
    // &amp;lt;.
    for (char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

Markup& Markup::open(std::string_view tag, std::initializer_list<Attribute> attributes) {
    out_ += '<';
    out_ += tag;
    for (const Attribute& attribute : attributes) {
        out_ += ' ';
        out_ += attribute.name;
        out_ += "=\"";
        out_ += escaped(attribute.value);
        out_ += '"';
    }
    out_ += '>';
    return *this;
}

Markup& Markup::close(std::string_view tag) {
    out_ += "</";
    out_ += tag;
    out_ += '>';
    return *this;
}

Markup& Markup::element(std::string_view tag, std::initializer_list<Attribute> attributes,
                        std::string_view content) {
    return open(tag, attributes).text(content).close(tag);
}

Markup& Markup::text(std::string_view content) {
    out_ += escaped(content);
    return *this;
}

Markup& Markup::raw(std::string_view markup) {
    out_ += markup;
    return *this;
}

} // namespace sheet
