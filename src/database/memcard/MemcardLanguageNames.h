// The language part of the library's message-table name
// ("memcard/LOCALE_<NAME>.loc").
#pragma once

// "ENGLISH" for the English languages and for the two values past the
// list (the largest and the labels); otherwise the language's own name.
const char* MemcardLanguageFileName(int language);
