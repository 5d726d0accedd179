#ifndef TESSIL_STRINGS_STRINGS_H
#define TESSIL_STRINGS_STRINGS_H

// Text functions and conversions between texts and numbers.

#include <tessil/strings/string_functions.h>
#include <tessil/strings/string_convert.h>

#endif // TESSIL_STRINGS_STRINGS_H
