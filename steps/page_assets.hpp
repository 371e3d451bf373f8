// The step-by-step page's own script and style, which its policy allows by
// their hashes.
#pragma once

extern const char* const PageScript;
extern const char* const PageStyle;
