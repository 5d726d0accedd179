#ifndef TESSIL_TESSIL_H
#define TESSIL_TESSIL_H

// Every public header of the utility library.

#include <tessil/result/result.h>
#include <tessil/strings/strings.h>
#include <tessil/regex/regular_expression.h>
#include <tessil/memory/memory.h>
#include <tessil/system/system.h>
#include <tessil/xml/dom.h>
#include <tessil/xml/dom_view.h>
#include <tessil/filesystem/path.h>
#include <tessil/filesystem/filesystem.h>
#include <tessil/datetime/datetime.h>
#include <tessil/process/process.h>

#endif // TESSIL_TESSIL_H
