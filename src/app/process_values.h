#pragma once

#include "core/bstring.h"
#include "core/text_buffer.h"
#include "platform/message.h"

namespace tess {

// Values start-up settles for the whole run.
struct ProcessValues {
    BString programDirectory; // with its trailing separator; the help file lies here
    BString windowsDirectory; // the folder holding the scratch folder temp/ and the error log
    TextBuffer browserName;   // the program that opens the homepage; the preferences may change it
    platform::WindowHandle mainWindow = platform::noWindow; // set once its creation returned
};

} // namespace tess
