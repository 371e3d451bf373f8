// The step-by-step page's markup, with {{slots}} for what each page holds,
// and its own script and style (steps/page.html, steps/page_model.js with
// steps/page.js, and steps/page.css, embedded at build time), which its
// policy allows by their hashes.
#pragma once

extern const char* const PageMarkup;
extern const char* const PageScript;
extern const char* const PageStyle;
