// The step-by-step page's markup, with {{slots}} for what each page holds
// (steps/page.html), its own script (the model, the engine's loader and the
// page's files) and style (steps/page.css), which its policy allows by
// their hashes, and the engine: the program built to WebAssembly, in
// base64, or empty where the build had no WebAssembly compiler. All are
// embedded at build time.
#pragma once

extern const char* const PageMarkup;
extern const char* const PageScript;
extern const char* const PageStyle;
extern const char* const PageEngine;
