#pragma once
// Source the script library (2.35.1) cannot compile safely: it asserts on
// names of 100 characters or more and on an assignment that stands directly
// as an element of an initialisation list (when its left side is no l-value),
// and dereferences null for an initialisation list on the left of an
// assignment. Sections holding any of these are refused before compiling.

#include "engine/core/script/angel_script.h"

#include <cstddef>

namespace Vek {

struct UnsafeScriptSource {
    // Byte offset of the first token of the construct.
    size_t m_At = 0;
    const char* m_What = nullptr;
};

// False when the text holds none of the constructs; tokens are those of the
// engine's own tokenizer, so comments and strings never count.
bool FindUnsafeScriptSource(asIScriptEngine* engine, const char* text, size_t length, UnsafeScriptSource& found);

}  // namespace Vek
