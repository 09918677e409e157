// SPDX-License-Identifier: MIT
#include "sheet/draw/text_sink.hpp"

namespace sheet {
namespace {

// Each thread has its own current sink; scopes nest, so they must end in reverse order.
thread_local TextSink* current = nullptr;

} // namespace

TextSink* text_sink() {
    return current;
}

TextSinkScope::TextSinkScope(TextSink& sink) : before_(current) {
    current = &sink;
}

TextSinkScope::~TextSinkScope() {
    current = before_;
}

} // namespace sheet
