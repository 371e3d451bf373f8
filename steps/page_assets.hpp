// The step-by-step page's own script and style (steps/page.js and
// steps/page.css, embedded at build time), which its policy allows by their
// hashes.
#pragma once

extern const char* const PageScript;
extern const char* const PageStyle;
